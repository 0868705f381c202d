#pragma once

#include "store/planrecord.h"

#include <QString>

// The checks of a row's texts that come from a file: whether each says what the store's texts
// say (a known plan type, a status a list shows, a play date the scheduler reads as some day,
// times and dates of their shapes).
// Each answers why the row cannot be read, or an empty text when it can. What the editors check
// of a readable plan or holiday is the plan service's, and name uniqueness needs the store and
// the rest of the file: the importer asks those.
namespace importchecks {

QString checkPlan(const PlanRecord& plan);

struct Holiday {
    QString name;
    QString status;
    QString beginDate;
    QString endDate;
};
QString checkHoliday(const Holiday& holiday);

} // namespace importchecks
