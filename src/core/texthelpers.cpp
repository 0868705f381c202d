/*
 * Small text helpers: line breaks turned into \n for display, tooltips kept literal, quotes
 * dropped, and the text between two markers.
 */
#include "core/texthelpers.h"

#include <QTextDocument>

namespace texthelpers {

QString displayText(QString text)
{
    // "\r\n" goes first, or its \r would become a second break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString plainToolTip(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

QString withoutQuotes(QString text) { return text.remove(QLatin1Char('\'')); }

QString textBetween(const QString& text, const QString& left, const QString& right)
{
    // Positions count from 1; an absent marker stands at position 0.
    const qsizetype leftAt = text.indexOf(left) + 1;
    const qsizetype rightAt = text.indexOf(right) + 1;
    const qsizetype start = leftAt + left.size();
    // For "a[bc]d" with "[" and "]": leftAt is 2, rightAt 5, start 3, count 2, and mid(2, 2) gives
    // "bc". A right marker before the left one gives count <= 0.
    const qsizetype count = rightAt - start;
    if (count <= 0 || start < 1)
        return {};
    return text.mid(start - 1, count);
}

} // namespace texthelpers
