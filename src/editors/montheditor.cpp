#include "editors/montheditor.h"

#include "core/texthelpers.h"
#include "editors/comboitems.h"
#include "editors/editortexts.h"
#include "store/vocabulary.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

MonthEditor::MonthEditor(MainModel& model, QWidget* parent)
    : PlanEditor(model, vocab::kPlanTypeMonthly, parent)
{
    m_cbbDay = new QComboBox;
    m_cbbDay->setObjectName(QStringLiteral("cbbDay"));
    fillDayCombo(m_cbbDay);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(editortexts::kPlayDateMonthHead));
    row->addWidget(m_cbbDay);
    row->addWidget(new QLabel(editortexts::kPlayDateMonthTail));
    row->addStretch(1);
    timeLayout()->addLayout(row);
}

DayRule MonthEditor::composeDayRule() const
{
    MonthDays days;
    const int day = m_cbbDay->currentText().toInt();
    if (day >= 1 && day <= static_cast<int>(days.size()))
        days.set(static_cast<size_t>(day - 1));
    return DayRule::onMonthDays(days);
}

void MonthEditor::loadDayRule(const DayRule& rule)
{
    // The first day the rule names; a rule of none leaves the box as it was.
    const MonthDays days = rule.monthDays();
    for (size_t i = 0; i < days.size(); ++i) {
        if (days.test(i)) {
            selectComboItem(m_cbbDay, QString::number(i + 1));
            return;
        }
    }
}
