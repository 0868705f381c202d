#pragma once

#include "store/planrecord.h"

#include <QString>

// The checks of a row's texts that come from a file: whether each says what the store's texts
// say (a known plan type, a status a list shows, a play date, times and dates of their shapes).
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

// Whether the text is a Weekly plan's day text as the editor writes it: 周 and one or more
// weekday numerals, Monday first, joined by 、.
bool isWeekdayText(const QString& playDate);
// The day of a Monthly plan's text "每月 N 号", 1 to 31; 0 for any other text.
int monthlyDay(const QString& playDate);

} // namespace importchecks
