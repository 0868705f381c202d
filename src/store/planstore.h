#pragma once

#include "domain/plan.h"

#include <QList>

class Database;
class ResultTable;

// Reads plans and holidays out of the store as typed rows, in the store's order. Each call is
// one query; it throws StoreError.
namespace planstore {

// The Enabled and Disabled plans of a type, by begin time.
QList<Plan> plans(Database& db, PlanType type);
// The Once plans queued (Waiting or Playing) when the program last stopped, by begin time.
QList<Plan> queuedOncePlans(Database& db);
// The Once plans of the date that have left their list (queued, playing or ended), by begin time:
// the bells of that day that have rung.
QList<Plan> oncePlansGoneOn(Database& db, const QDate& date);
// Every holiday, by begin date.
QList<Holiday> holidays(Database& db);
// Every make-up working day, by date; none in a store without their table.
QList<Workday> workdays(Database& db);

} // namespace planstore
