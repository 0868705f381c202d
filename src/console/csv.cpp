#include "console/csv.h"

#include <utility>

namespace csv {

namespace {

constexpr QChar kGuard = QLatin1Char('\'');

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

// Why the bytes are not text, and on which line (counted as parse counts them: LF, CR LF or a
// lone CR ends a line); an empty reason when they are. Every line is checked whole, so a wrong
// byte is refused instead of turning into U+FFFD, and a NUL never reaches the store.
std::pair<QString, int> notText(const QByteArray& bytes)
{
    int lineNo = 1;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start <= n) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        const QByteArrayView line(bytes.constData() + start, end - start);
        if (line.contains('\0'))
            return {QStringLiteral("a NUL byte"), lineNo};
        if (!line.isValidUtf8())
            return {QStringLiteral("not valid UTF-8"), lineNo};
        if (end >= n)
            break;
        start = end + (bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n' ? 2 : 1);
        ++lineNo;
    }
    return {};
}

} // namespace

Parsed parse(const QByteArray& bytes)
{
    Parsed parsed;
    if (const auto [why, lineNo] = notText(bytes); !why.isEmpty()) {
        parsed.error = why;
        parsed.errorLine = lineNo;
        return parsed;
    }
    QString text = QString::fromUtf8(bytes);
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
                        parsed.error = QStringLiteral("a quoted field is not closed");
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
                    parsed.error = QStringLiteral("text after a closing quote");
                    parsed.errorLine = lineNo;
                    return parsed;
                }
            } else {
                while (i < n && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\r') &&
                       text.at(i) != QLatin1Char('\n')) {
                    if (text.at(i) == QLatin1Char('"')) {
                        parsed.error = QStringLiteral("a quote inside an unquoted field");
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
