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
// Selects the first item whose text equals `text` exactly; otherwise the selection stays.
void selectComboItem(QComboBox* combo, const QString& text);
