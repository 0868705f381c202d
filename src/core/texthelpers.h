#pragma once

#include <QString>

// Small text operations shared by the layers.
namespace texthelpers {

// Stored texts break lines with "\r\n" or a lone "\r"; Qt's labels and boxes break them on "\n".
QString displayText(QString text);
// A tooltip that shows `text` as it is: Qt takes a tooltip whose first line looks like markup for
// rich text (a name "<img src=...>" would load a file), so such a text is handed over as the
// markup that shows it literally.
QString plainToolTip(const QString& text);
// A name as the hint lines show it: single quotes left out.
QString withoutQuotes(QString text);
// The text after the first `left` up to the first `right`, blanks kept: "每月 5 号" between
// "每月" and "号" gives " 5 ". Without `left` it starts after the first left.size() - 1
// characters ("X 5 号" gives " 5 " too); empty without `right` or when `right` comes before
// that start.
QString textBetween(const QString& text, const QString& left, const QString& right);

} // namespace texthelpers
