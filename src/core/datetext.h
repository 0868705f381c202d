#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The one shape of every date and time text the system stores and shows, whatever the
// desktop's locale: fixed width, so text order is time order.
namespace datetext {

inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
inline const QString kTimeFormat = QStringLiteral("HH:mm:ss");
inline const QString kStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

inline QString dateToText(const QDate& date) { return date.toString(kDateFormat); }
inline QDate textToDate(const QString& text) { return QDate::fromString(text, kDateFormat); }
inline QString timeToText(const QTime& time) { return time.toString(kTimeFormat); }
inline QTime textToTime(const QString& text) { return QTime::fromString(text, kTimeFormat); }
// A length of time as "HH:mm:ss", whole seconds, the hours growing past 99 rather than wrapping.
inline QString durationText(qint64 ms)
{
    const qint64 hours = ms / 3600000;
    const qint64 minutes = (ms / 60000) % 60;
    const qint64 seconds = (ms / 1000) % 60;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

} // namespace datetext
