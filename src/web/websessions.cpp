/*
 * Keeps login sessions, counts of wrong passwords per address, and the shared rate of password
 * checks, all in memory and all timed by the Clock. open and find first drop sessions that have
 * been idle past kIdleLimitMs. They also drop failure records that are neither blocking nor
 * recent.
 */
#include "web/websessions.h"

#include "core/clock.h"
#include "web/passwordhash.h"

WebSessions::WebSessions(const Clock& clock) : m_clock(clock) {}

WebSessions::Session WebSessions::open()
{
    const qint64 now = m_clock.msecsSinceEpoch();
    forgetExpired(now);
    Session session{passwordhash::randomToken(), passwordhash::randomToken()};
    m_sessions.insert(session.token, {session.csrf, now});
    return session;
}

std::optional<WebSessions::Session> WebSessions::find(const QByteArray& token)
{
    const qint64 now = m_clock.msecsSinceEpoch();
    forgetExpired(now);
    const auto it = m_sessions.find(token);
    // An empty token never yields a session.
    if (token.isEmpty() || it == m_sessions.end())
        return std::nullopt;
    // Each successful find restarts the session's idle time.
    it->lastUsedMs = now;
    return Session{token, it->csrf};
}

void WebSessions::close(const QByteArray& token)
{
    m_sessions.remove(token);
}

bool WebSessions::blocked(const QString& address)
{
    const auto it = m_failures.constFind(address);
    return it != m_failures.constEnd() && m_clock.msecsSinceEpoch() < it->blockedUntilMs;
}

bool WebSessions::failed(const QString& address)
{
    const qint64 now = m_clock.msecsSinceEpoch();
    Failures& failures = m_failures[address];
    // Only failures within the last kFailureWindowMs count. The sixth one inside the window
    // exceeds kMaxFailures of 5 and blocks the address for kBlockMs. The list is then cleared, so
    // counting starts again after the block.
    failures.atMs.removeIf([now](qint64 at) { return now - at >= kFailureWindowMs; });
    failures.atMs << now;
    if (failures.atMs.size() <= kMaxFailures)
        return false;
    failures.blockedUntilMs = now + kBlockMs;
    failures.atMs.clear();
    return true;
}

bool WebSessions::takePasswordCheck()
{
    const qint64 now = m_clock.msecsSinceEpoch();
    // Stamps later than now, which appear after the clock is set back, are dropped too, so they
    // cannot hold the limit shut.
    m_checksAtMs.removeIf([now](qint64 at) { return now - at >= 1000 || at > now; });
    if (m_checksAtMs.size() >= kMaxChecksPerSecond)
        return false;
    m_checksAtMs << now;
    return true;
}

void WebSessions::forgetExpired(qint64 nowMs)
{
    m_sessions.removeIf([nowMs](const auto& it) { return nowMs - it.value().lastUsedMs >= kIdleLimitMs; });
    m_failures.removeIf([nowMs](const auto& it) {
        // A record is dropped only once its block has ended and its last failure is a full window
        // old.
        return it.value().blockedUntilMs <= nowMs
               && (it.value().atMs.isEmpty() || nowMs - it.value().atMs.last() >= kFailureWindowMs);
    });
}
