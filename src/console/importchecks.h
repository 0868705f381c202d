#pragma once

#include "store/planrecord.h"

#include <QString>

// The checks the plan and holiday editors make before they store a row, for rows that come from
// a file instead: each answers why the row cannot be stored, or an empty text when it can. Name
// uniqueness needs the store and the rest of the file, so the importer checks it.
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
