#include "editors/onceeditor.h"

#include "app/clock.h"
#include "app/mainmodel.h"
#include "editors/dateedits.h"
#include "editors/editortexts.h"
#include "store/vocabulary.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

OnceEditor::OnceEditor(MainModel& model, QWidget* parent)
    : PlanEditor(model, vocab::kPlanTypeOnce, parent)
{
    m_deDate = makeDateEdit("deDate", model.formats().shortDateFormat(), model.clock().now().date());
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

bool OnceEditor::composePlayDate()
{
    m_pending.playDate = model().formats().dateToText(m_deDate->date());
    return true;
}

void OnceEditor::loadPlayDate(const QString& playDate)
{
    m_deDate->setDate(model().formats().textToDate(playDate));
}

bool OnceEditor::playDateReadable(const QString& playDate) const
{
    return model().formats().textToDate(playDate).isValid();
}
