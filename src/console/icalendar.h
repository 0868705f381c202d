#pragma once

#include "console/comingbells.h"

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QTimeZone>

// The coming bells as an iCalendar file, so that any calendar program can show the schedule:
// one event per bell from its begin to its end time, in local time with the time zone described.
// Written through libical, which escapes the texts, quotes parameters where needed and folds the
// lines.
namespace icalendar {

// `stamp` is when the file is made. An invalid zone writes the times in UTC instead.
QByteArray calendar(const QList<ComingBells::Bell>& bells, const QTimeZone& zone,
                    const QDateTime& stamp);

// The same calendar over the bells between two moments, written to `out` as they are found day
// by day (ComingBells::visit), so a long range is never held whole. False when `out` refuses a
// write.
bool writeCalendar(QIODevice& out, ComingBells& bells, const QDateTime& from,
                   const QDateTime& until, const QTimeZone& zone, const QDateTime& stamp);

// A text as a TEXT value may hold it: each line break one LF, the other control characters but
// the tab left out (a reader may refuse the whole file over one).
QString plainText(const QString& text);

} // namespace icalendar
