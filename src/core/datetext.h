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

} // namespace datetext
