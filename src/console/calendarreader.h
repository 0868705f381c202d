#pragma once

#include "domain/plan.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The all-day events of an iCalendar file (RFC 5545), read through libical: folded lines,
// escaped texts, DTSTART with DTEND (exclusive) or DURATION. Each event comes with the line of
// its BEGIN:VEVENT and, when it cannot be a span of whole days, why.
namespace calendarreader {

struct Event {
    int line = 0;    // the line of its BEGIN:VEVENT, from 1
    QString name;    // SUMMARY as written, its escapes undone; empty when there is none
    DateRange days;  // first to last day, both included
    QString problem; // why it is no span of whole days; empty when it is
};

struct Read {
    std::vector<Event> events; // the events of the file's calendars, in the file's order
    // Why the file as a whole cannot be read, and where; empty when it could.
    QString problem;
    int problemLine = 0;
};

// The longest content line read (after unfolding): far more than any real property needs.
inline constexpr qsizetype kMaxLineBytes = 1024 * 1024;
// The most components (events, alarms, zones, …) a file may hold, and how deep they may nest: a
// school's calendar holds hundreds, nested three deep.
inline constexpr int kMaxComponents = 100000;
inline constexpr int kMaxNesting = 16;

Read read(const QByteArray& bytes);

} // namespace calendarreader
