#pragma once

#include "console/planexchange.h"

#include <QByteArray>
#include <QString>

class Database;
class PlanService;

// Holidays from an iCalendar file: each all-day event becomes an Enabled holiday named by its
// SUMMARY, from its DTSTART to the day before its DTEND.
namespace calendarimport {

// Checks every event as the holiday editor would and stores all of them through `service` in
// one transaction, or none: each event that cannot be a holiday is a problem "FILE:LINE: reason"
// (LINE its BEGIN:VEVENT), and so is a name the store or the file holds with other dates. An
// event whose name and dates are stored already, or came earlier in the file, is skipped and
// said so. Throws StoreError when the store fails.
planexchange::ImportResult importCalendar(PlanService& service, Database& db,
                                          const QByteArray& bytes, const QString& fileName);

} // namespace calendarimport
