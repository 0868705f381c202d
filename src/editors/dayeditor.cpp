/*
 * Daily-plan editor: it shows a fixed every-day label beside the times and always composes the
 * every-day rule.
 */
#include "editors/dayeditor.h"

#include "editors/editortexts.h"

#include <QLabel>
#include <QVBoxLayout>

DayEditor::DayEditor(MainModel& model, QWidget* parent)
    : PlanEditor(model, PlanType::Daily, parent)
{
    timeLayout()->addWidget(new QLabel(editortexts::playDateDaily()));
}

DayRule DayEditor::composeDayRule() const
{
    return DayRule::everyDay();
}
