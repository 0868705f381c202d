#include "console/csv.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <algorithm>
#include <utility>

namespace csv {

namespace {

constexpr QChar kGuard = QLatin1Char('\'');
constexpr char kGb18030[] = "GB18030";

bool startsFormula(const QString& text, qsizetype from)
{
    return from < text.size() && QStringView(u"=+-@\t\r").contains(text.at(from));
}

// Whether `text` is guards (at least `least` of them) followed by what starts a formula.
bool guardsBeforeFormula(const QString& text, qsizetype least)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == kGuard)
        ++i;
    return i >= least && startsFormula(text, i);
}

} // namespace

QString guardFormula(const QString& field)
{
    return guardsBeforeFormula(field, 0) ? kGuard + field : field;
}

QString unguardFormula(const QString& field)
{
    return guardsBeforeFormula(field, 1) ? field.mid(1) : field;
}

QString line(const QStringList& fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString& unguarded : fields) {
        const QString field = guardFormula(unguarded);
        const bool quote = field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
                           field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n'));
        if (!quote) {
            out << field;
            continue;
        }
        QString doubled = field;
        doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        out << QLatin1Char('"') + doubled + QLatin1Char('"');
    }
    return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

namespace {

// The lines of the bytes as parse counts them: LF, CR LF or a lone CR ends a line. Neither
// encoding read here has a CR or LF byte inside a character, so a line is whole text or none.
template <typename Visit> void forEachLine(const QByteArray& bytes, Visit visit)
{
    int lineNo = 1;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start <= n) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        if (!visit(QByteArrayView(bytes.constData() + start, end - start), lineNo) || end >= n)
            return;
        start = end + (bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n' ? 2 : 1);
        ++lineNo;
    }
}

// The first line on which `isText` fails; 0 when every line is text.
template <typename IsText> int firstLineNot(const QByteArray& bytes, IsText isText)
{
    int found = 0;
    forEachLine(bytes, [&](QByteArrayView line, int lineNo) {
        if (isText(line))
            return true;
        found = lineNo;
        return false;
    });
    return found;
}

bool isGb18030(QByteArrayView line)
{
    QStringDecoder decoder(kGb18030);
    [[maybe_unused]] const QString text = decoder.decode(line); // decoding sets hasError()
    return decoder.isValid() && !decoder.hasError();
}

struct Decoded {
    QString text;
    bool gb18030 = false;
    int firstNotUtf8 = 0;
    QString error; // empty when `text` holds all of the bytes
    int errorLine = 0;
};

// The bytes as text: UTF-8, else GB18030 as spreadsheets save CSV on Chinese Windows, when no
// line is UTF-8 beyond ASCII. Every line
// is checked whole, so a wrong byte is refused instead of turning into U+FFFD, and a NUL never
// reaches the store.
Decoded decode(const QByteArray& bytes)
{
    Decoded decoded;
    if (const int lineNo =
            firstLineNot(bytes, [](QByteArrayView line) { return !line.contains('\0'); })) {
        decoded.error = QCoreApplication::translate("Import", "a NUL byte");
        decoded.errorLine = lineNo;
        return decoded;
    }
    decoded.firstNotUtf8 =
        firstLineNot(bytes, [](QByteArrayView line) { return line.isValidUtf8(); });
    if (decoded.firstNotUtf8 == 0) {
        decoded.text = QString::fromUtf8(bytes);
        return decoded;
    }
    // A UTF-8 file with a damaged line is not read as GB18030: its other lines would turn into
    // nonsense that still passes for names.
    const bool someUtf8BeyondAscii = firstLineNot(bytes, [](QByteArrayView line) {
        return !(line.isValidUtf8() && std::any_of(line.begin(), line.end(), [](char c) {
                     return static_cast<unsigned char>(c) >= 0x80;
                 }));
    });
    if (someUtf8BeyondAscii) {
        decoded.error = QCoreApplication::translate("Import", "not valid UTF-8");
        decoded.errorLine = decoded.firstNotUtf8;
        return decoded;
    }
    if (const int lineNo = firstLineNot(bytes, isGb18030)) {
        decoded.error = QCoreApplication::translate("Import", "neither UTF-8 nor GB18030 text");
        decoded.errorLine = lineNo;
        return decoded;
    }
    decoded.text = QStringDecoder(kGb18030).decode(bytes);
    decoded.gb18030 = true;
    return decoded;
}

} // namespace

Parsed parse(const QByteArray& bytes)
{
    Parsed parsed;
    Decoded decoded = decode(bytes);
    if (!decoded.error.isEmpty()) {
        parsed.error = decoded.error;
        parsed.errorLine = decoded.errorLine;
        return parsed;
    }
    parsed.gb18030Line = decoded.gb18030 ? decoded.firstNotUtf8 : 0;
    QString text = std::move(decoded.text);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    int lineNo = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        // A blank line is no record.
        if (text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n')) {
            if (text.at(i) == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++i;
            ++lineNo;
            continue;
        }
        Record record;
        record.line = lineNo;
        QString field;
        bool recordDone = false;
        while (!recordDone) {
            if (i < n && text.at(i) == QLatin1Char('"')) {
                const int quoteLine = lineNo;
                ++i;
                for (;;) {
                    if (i >= n) {
                        parsed.error =
                            QCoreApplication::translate("Import", "a quoted field is not closed");
                        parsed.errorLine = quoteLine;
                        return parsed;
                    }
                    const QChar c = text.at(i);
                    if (c == QLatin1Char('"')) {
                        if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                            field += c;
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (c == QLatin1Char('\n'))
                        ++lineNo;
                    else if (c == QLatin1Char('\r') &&
                             !(i + 1 < n && text.at(i + 1) == QLatin1Char('\n')))
                        ++lineNo;
                    field += c;
                    ++i;
                }
                if (i < n && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\r') &&
                    text.at(i) != QLatin1Char('\n')) {
                    parsed.error =
                        QCoreApplication::translate("Import", "text after a closing quote");
                    parsed.errorLine = lineNo;
                    return parsed;
                }
            } else {
                while (i < n && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\r') &&
                       text.at(i) != QLatin1Char('\n')) {
                    if (text.at(i) == QLatin1Char('"')) {
                        parsed.error = QCoreApplication::translate(
                            "Import", "a quote inside an unquoted field");
                        parsed.errorLine = lineNo;
                        return parsed;
                    }
                    field += text.at(i++);
                }
            }
            record.fields << unguardFormula(field);
            field.clear();
            if (i < n && text.at(i) == QLatin1Char(',')) {
                ++i;
                continue;
            }
            // End of the line or of the text ends the record.
            if (i < n) {
                if (text.at(i) == QLatin1Char('\r') && i + 1 < n &&
                    text.at(i + 1) == QLatin1Char('\n'))
                    ++i;
                ++i;
                ++lineNo;
            }
            recordDone = true;
        }
        parsed.records.push_back(std::move(record));
    }
    return parsed;
}

} // namespace csv
