#include "editors/comboitems.h"

#include <QComboBox>
#include <QString>

namespace {

void fillNumbers(QComboBox* combo, int first, int last, int width)
{
    combo->clear();
    for (int n = first; n <= last; ++n)
        combo->addItem(QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')));
    combo->setCurrentIndex(0);
}

} // namespace

void fillHourCombo(QComboBox* combo) { fillNumbers(combo, 0, 23, 2); }
void fillMinuteCombo(QComboBox* combo) { fillNumbers(combo, 0, 59, 2); }
void fillSecondCombo(QComboBox* combo) { fillMinuteCombo(combo); }
void fillDayCombo(QComboBox* combo) { fillNumbers(combo, 1, 31, 0); }

void selectComboItem(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->setCurrentIndex(index);
}
