#include "editors/comboitems.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QString>
#include <QStringList>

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

void makeTypeable(QComboBox* combo, int max)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Inline completion would turn a typed "1" into "10" before the second digit comes.
    combo->setCompleter(nullptr);
    // Room for the typing field's frame and cursor besides the two digits.
    combo->setMinimumContentsLength(4);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Empty is accepted too, so that leaving an emptied box still ends the edit (and restores
    // the box's item) instead of keeping the box in an unfinished state.
    QStringList numbers{QString()};
    for (int n = 0; n <= max; ++n)
        numbers << QString::number(n) << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    numbers.removeDuplicates();
    combo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(?:%1)").arg(numbers.join(QLatin1Char('|')))), combo));
    QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, combo, [combo] {
        const int index = combo->findText(typedNumberText(combo));
        if (index >= 0 && index != combo->currentIndex())
            combo->setCurrentIndex(index);
        else
            combo->setEditText(combo->itemText(combo->currentIndex()));
    });
}

QString typedNumberText(const QComboBox* combo)
{
    bool ok = false;
    const int n = combo->currentText().toInt(&ok);
    const QString text = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return ok && combo->findText(text) >= 0 ? text : combo->itemText(combo->currentIndex());
}

void selectComboItem(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->setCurrentIndex(index);
}
