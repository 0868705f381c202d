#include "editors/onceeditor.h"

#include "core/clock.h"
#include "editors/editortexts.h"
#include "model/mainmodel.h"
#include "store/vocabulary.h"
#include "widgets/dateedits.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

OnceEditor::OnceEditor(MainModel& model, QWidget* parent)
    : PlanEditor(model, vocab::kPlanTypeOnce, parent)
{
    m_deDate = makeDateEdit("deDate", datetext::kDateFormat, model.clock().now().date());
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(editortexts::kPlayDate));
    row->addWidget(m_deDate);
    row->addStretch(1);
    timeLayout()->addLayout(row);

    // A one-time plan plays on its date whatever the holidays or a limit range say.
    m_chkLimitDate->setChecked(false);
    m_chkLimitDate->setEnabled(false);
    m_deLimitBeginDate->setEnabled(false);
    m_deLimitEndDate->setEnabled(false);
}

DayRule OnceEditor::composeDayRule() const
{
    return DayRule::onDate(m_deDate->date());
}

void OnceEditor::loadDayRule(const DayRule& rule)
{
    m_deDate->setDate(rule.date());
}

bool OnceEditor::dayRuleReadable(const DayRule& rule) const
{
    return rule.date().isValid();
}
