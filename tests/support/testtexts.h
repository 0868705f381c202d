#pragma once

#include <QDateTime>
#include <QString>

// The tests' own shorthand: a UTF-8 literal as a QString, and a local moment from its text.

inline QString t(const char* text)
{
    return QString::fromUtf8(text);
}

// "yyyy-MM-dd HH:mm:ss", with or without ".zzz".
inline QDateTime at(const char* stamp)
{
    const QString text = QString::fromLatin1(stamp);
    const QDateTime withMs = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return withMs.isValid() ? withMs : QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
