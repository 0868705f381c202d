#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class Clock;

// Who is logged in to the web console, which addresses guessed wrong too often, and how many
// passwords were checked in the last second. Sessions
// live in memory only: a restart logs everyone out. Times come from the clock, so tests move
// hours on without waiting.
class WebSessions {
public:
    static constexpr qint64 kIdleLimitMs = 12LL * 60 * 60 * 1000;
    // More than this many wrong passwords from one address within the window block it.
    static constexpr int kMaxFailures = 5;
    static constexpr qint64 kFailureWindowMs = 60 * 1000;
    static constexpr qint64 kBlockMs = 60 * 1000;
    // Password checks in all, whatever the address: each costs a core for a tenth of a second.
    static constexpr int kMaxChecksPerSecond = 3;

    explicit WebSessions(const Clock& clock);

    struct Session {
        QByteArray token; // the cookie's value
        QByteArray csrf;  // what every changing request must carry in X-CSRF-Token
    };
    // A new session.
    Session open();
    // The session of a cookie's token while it has not sat idle too long; each find counts as use.
    std::optional<Session> find(const QByteArray& token);
    void close(const QByteArray& token);

    // Whether logins from the address are refused for now.
    bool blocked(const QString& address);
    // A wrong password from the address; true when it is blocked from now on.
    bool failed(const QString& address);
    // Whether a password may be checked now; each true counts against the shared limit.
    bool takePasswordCheck();

private:
    struct Entry {
        QByteArray csrf;
        qint64 lastUsedMs = 0;
    };
    struct Failures {
        QList<qint64> atMs;
        qint64 blockedUntilMs = 0;
    };
    void forgetExpired(qint64 nowMs);

    const Clock& m_clock;
    QHash<QByteArray, Entry> m_sessions;
    QHash<QString, Failures> m_failures;
    QList<qint64> m_checksAtMs;
};
