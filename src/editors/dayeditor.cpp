#include "editors/dayeditor.h"

#include "editors/editortexts.h"
#include "store/vocabulary.h"

#include <QLabel>
#include <QVBoxLayout>

DayEditor::DayEditor(MainModel& model, QWidget* parent)
    : PlanEditor(model, vocab::kPlanTypeDaily, parent)
{
    timeLayout()->addWidget(new QLabel(editortexts::kPlayDateDaily));
}

DayRule DayEditor::composeDayRule() const
{
    return DayRule::everyDay();
}
