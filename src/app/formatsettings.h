#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The date and time formats of this process. Read at start from the system locale and forced to
// "yyyy-MM-dd" and "HH:mm:ss" where they differ, so that every stored text round-trips. The
// desktop's own locale settings are never changed.
class FormatSettings {
public:
    FormatSettings(QString shortDateFormat, QString timeFormat);
    static FormatSettings fromSystemLocale();

    const QString& shortDateFormat() const { return m_shortDateFormat; }
    const QString& timeFormat() const { return m_timeFormat; }
    // Whether the formats read at start differed and were replaced.
    bool wasForced() const { return m_forced; }

    QString dateToText(const QDate& date) const { return date.toString(m_shortDateFormat); }
    QDate textToDate(const QString& text) const { return QDate::fromString(text, m_shortDateFormat); }
    QString timeToText(const QTime& time) const { return time.toString(m_timeFormat); }
    QTime textToTime(const QString& text) const { return QTime::fromString(text, m_timeFormat); }

private:
    QString m_shortDateFormat;
    QString m_timeFormat;
    bool m_forced = false;
};
