/*
 * Parses a whole multipart/form-data body held in memory. boundaryOf() takes the boundary from a
 * Content-Type header, and parse() walks the body from one delimiter to the next, reading each
 * part's Content-Disposition name and filename and cutting out its data. Any departure from the
 * expected layout makes parse() return nullopt rather than a partial list.
 */
#include "web/multipart.h"


namespace multipart {

namespace {

// The value of `key="…"` or `key=…` in a header's parameters.
std::optional<QByteArray> parameter(const QByteArray& header, const QByteArray& key)
{
    const QList<QByteArray> items = header.split(';');
    // Starts after the first item, which is the header's value itself. The key must be given in
    // lower case, because the item's name is lowered before the comparison. For example,
    // `form-data; name="a"` gives a for name.
    for (qsizetype i = 1; i < items.size(); ++i) {
        const QByteArray item = items.at(i).trimmed();
        const qsizetype eq = item.indexOf('=');
        if (eq < 0 || item.left(eq).trimmed().toLower() != key)
            continue;
        QByteArray value = item.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

} // namespace

QByteArray boundaryOf(const QByteArray& contentType)
{
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data"))
        return {};
    // A missing boundary parameter gives an empty boundary, which parse() refuses.
    const QByteArray boundary = parameter(contentType, "boundary").value_or(QByteArray());
    // RFC 2046: 1 to 70 characters.
    return boundary.size() <= 70 ? boundary : QByteArray();
}

std::optional<QList<Part>> parse(const QByteArray& body, const QByteArray& boundary)
{
    if (boundary.isEmpty())
        return std::nullopt;
    const QByteArray delimiter = "--" + boundary;
    const QByteArray nextDelimiter = "\r\n" + delimiter;
    if (!body.startsWith(delimiter))
        return std::nullopt;
    QList<Part> parts;
    qsizetype at = delimiter.size();
    for (;;) {
        // After each delimiter, "--" closes the body and CRLF opens a part; anything else is
        // malformed. Bytes after the closing delimiter are ignored.
        if (body.mid(at, 2) == "--")
            return parts; // the closing delimiter
        if (body.mid(at, 2) != "\r\n")
            return std::nullopt;
        at += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
        if (headersEnd < 0)
            return std::nullopt;
        Part part;
        bool named = false;
        // Splits on LF and trims, which also drops the CR at each line's end.
        for (const QByteArray& line : body.mid(at, headersEnd - at).split('\n')) {
            const QByteArray header = line.trimmed();
            if (!header.toLower().startsWith("content-disposition:"))
                continue;
            const QByteArray value = header.mid(header.indexOf(':') + 1);
            if (const auto name = parameter(value, "name")) {
                part.name = QString::fromUtf8(*name);
                named = true;
            }
            if (const auto fileName = parameter(value, "filename"))
                part.fileName = QString::fromUtf8(*fileName);
        }
        const qsizetype dataStart = headersEnd + 4;
        // The data ends at the CRLF before the next delimiter, so that CRLF belongs to the
        // delimiter. For example, "--b\r\nContent-Disposition: form-data;
        // name=\"x\"\r\n\r\nhi\r\n--b--" gives one part, x, with data "hi".
        const qsizetype dataEnd = body.indexOf(nextDelimiter, dataStart);
        if (!named || dataEnd < 0)
            return std::nullopt;
        part.data = body.mid(dataStart, dataEnd - dataStart);
        parts << part;
        at = dataEnd + nextDelimiter.size();
    }
}

} // namespace multipart
