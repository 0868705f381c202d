/*
 * Edits one-time plans: one date edit, set to today by the model's clock, stands where the other
 * editors keep their day rule, and the limit range is unticked and disabled; composeDayRule and
 * loadDayRule carry that date between the control and the rule.
 */
#include "editors/onceeditor.h"

#include "core/clock.h"
#include "editors/editortexts.h"
#include "model/mainmodel.h"
#include "widgets/dateedits.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

OnceEditor::OnceEditor(MainModel& model, QWidget* parent)
    : PlanEditor(model, PlanType::Once, parent)
{
    m_date = makeDateEdit("deDate", datetext::kDateFormat, model.clock().now().date());
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(editortexts::playDate()));
    row->addWidget(m_date);
    row->addStretch(1);
    timeLayout()->addLayout(row);

    // A one-time plan plays on its date whatever the holidays or a limit range say.
    m_limitRange->setChecked(false);
    m_limitRange->setEnabled(false);
    m_limitBegin->setEnabled(false);
    m_limitEnd->setEnabled(false);
}

DayRule OnceEditor::composeDayRule() const
{
    return DayRule::onDate(m_date->date());
}

void OnceEditor::loadDayRule(const DayRule& rule)
{
    m_date->setDate(rule.date());
}

// An invalid stored date makes openForEdit report it and stay shut, since the date edit cannot
// show it.
bool OnceEditor::dayRuleReadable(const DayRule& rule) const
{
    return rule.date().isValid();
}
