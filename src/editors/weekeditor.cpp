/*
 * Builds the weekday row of the weekly plan editor and converts between its seven check boxes and
 * a DayRule's weekday set. Box i stands for bit i of that set, so composeDayRule and loadDayRule
 * are exact inverses, and clearInput also unticks every box.
 */
#include "editors/weekeditor.h"

#include "editors/editortexts.h"
#include "store/storedtexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

WeekEditor::WeekEditor(MainModel& model, QWidget* parent)
    : PlanEditor(model, PlanType::Weekly, parent)
{
    // The label and the seven boxes go in one horizontal row, which is added under the base
    // editor's time layout.
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(editortexts::playDate()));
    for (size_t i = 0; i < m_days.size(); ++i) {
        // The weekday words as plans store them, chk1 (Monday) to chk7 (Sunday).
        m_days[i] = new QCheckBox(storedtexts::followsText(int(i) + 1));
        m_days[i]->setObjectName(QStringLiteral("chk%1").arg(i + 1));
        row->addWidget(m_days[i]);
    }
    row->addStretch(1);
    timeLayout()->addLayout(row);
}

// Box i sets bit i, so bit 0 is Monday. With no box ticked the rule still gets built, from an
// empty weekday set.
DayRule WeekEditor::composeDayRule() const
{
    Weekdays days;
    for (size_t i = 0; i < m_days.size(); ++i)
        days.set(i, m_days[i]->isChecked());
    return DayRule::onWeekdays(days);
}

// Reads bits 0 to 6 of the rule back into the boxes; any bit past the seventh is ignored.
void WeekEditor::loadDayRule(const DayRule& rule)
{
    for (size_t i = 0; i < m_days.size(); ++i)
        m_days[i]->setChecked(rule.weekdays().test(i));
}

void WeekEditor::clearInput()
{
    // The base editor's fields are cleared first, then the weekday boxes.
    PlanEditor::clearInput();
    for (QCheckBox* day : m_days)
        day->setChecked(false);
}
