/*
 * Renders a statement for error reports by putting each value's literal where its placeholder
 * stands.
 */
#include "store/statement.h"

namespace {

QString literal(const QVariant& value)
{
    if (!value.isValid())
        return QStringLiteral("NULL");
    if (value.typeId() == QMetaType::QString) {
        QString quoted = value.toString();
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + quoted + QLatin1Char('\'');
    }
    return value.toString();
}

} // namespace

QString Statement::text() const
{
    QString shown;
    shown.reserve(sql.size());
    qsizetype next = 0;
    bool inQuotes = false;
    // A ? inside single quotes is text, not a placeholder, and placeholders beyond the values stay
    // as ?. For example, where a=? and b='?' with the one value x reads where a='x' and b='?'.
    for (const QChar c : sql) {
        if (c == QLatin1Char('\''))
            inQuotes = !inQuotes;
        if (c == QLatin1Char('?') && !inQuotes && next < values.size())
            shown += literal(values.at(next++));
        else
            shown += c;
    }
    return shown;
}
