#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The web console's line to the scheduler running on its Data folder: one request, one answer,
// each bounded in time, so a busy or absent scheduler only makes the console say so.
class SchedulerLink {
public:
    static constexpr int kTimeoutMs = 1500;
    static constexpr qint64 kMaxAnswerBytes = 256 * 1024;

    explicit SchedulerLink(QString socketPath) : m_socketPath(std::move(socketPath)) {}

    // The scheduler's answer; nullopt when none answers in time.
    std::optional<QJsonObject> ask(const QJsonObject& request) const;

private:
    QString m_socketPath;
};
