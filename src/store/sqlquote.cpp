/*
 * Helpers for building SQL text by hand: quoting a value, checking that a key is digits, and
 * joining lines.
 */
#include "store/sqlquote.h"

#include "store/storeerror.h"

QString sqlQuote(const QString& value)
{
    // Each single quote is doubled, then the whole text is wrapped in quotes: it's becomes
    // 'it''s'.
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString sqlId(const QString& id)
{
    // An empty text fails here, since all_of over nothing would be true.
    const bool digitsOnly = !id.isEmpty() && std::all_of(id.begin(), id.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!digitsOnly)
        throw StoreError(QStringLiteral("Invalid record ID \"%1\": an ID must be digits only").arg(id));
    return id;
}

QString sqlLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}
