#pragma once

class QComboBox;
class QString;

// Filling and selecting the items of the editors' drop-down lists.

// Empties the box, adds "00" … "23" and selects the first item.
void fillHourCombo(QComboBox* combo);
// Empties the box, adds "00" … "59" and selects the first item.
void fillMinuteCombo(QComboBox* combo);
void fillSecondCombo(QComboBox* combo);
// Empties the box, adds "1" … "31" (no leading zero) and selects the first item.
void fillDayCombo(QComboBox* combo);
// Lets the operator type the number of a two-digit box (0 … max) instead of scrolling its list:
// only digits within the range are accepted, and leaving the box or pressing Enter selects the
// item of the typed number ("7" selects "07"); an empty box goes back to its item.
void makeTypeable(QComboBox* combo, int max);
// The item text of the number typed into such a box ("7" gives "07"), or the selected item's
// text while the box holds no number of its list.
QString typedNumberText(const QComboBox* combo);
// Selects the first item whose text equals `text` exactly; otherwise the selection stays.
void selectComboItem(QComboBox* combo, const QString& text);
