#pragma once

#include "loopbackclient.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// What a web client may do to the console on 127.0.0.1: each attack runs its clients, each a
// thread of the bench, from start() to stop(), and tallies what the server answered. Their
// number is fixed and each wait is cut short by stop(), so an attack is bounded in count and time.
class Attack {
public:
    struct Target {
        quint16 port = 0;
        QByteArray password;
    };

    explicit Attack(Target target) : m_target(std::move(target)) {}
    virtual ~Attack();
    Attack(const Attack&) = delete;
    Attack& operator=(const Attack&) = delete;

    virtual QString name() const = 0;
    void start();
    void stop();
    // The answers by status, and the attack's own counts, in one line.
    QString tally() const;

protected:
    struct Session {
        QByteArray cookie; // "zvsession=..."
        QByteArray csrf;
    };

    virtual int clients() const = 0;
    virtual void run(int client) = 0;

    bool stopping() const { return m_stop.load(std::memory_order_relaxed); }
    // What the client's waits watch.
    const std::atomic_bool& stopFlag() const { return m_stop; }
    // Waits `ms` or until stop().
    void pause(int ms) const;
    // Counts a response by its status, or as unanswered.
    void count(const std::optional<LoopbackClient::Response>& response);
    void count(const QString& what, long n = 1);
    // Logs in with the real password from 127.0.0.1; nothing once stopped.
    std::optional<Session> login();
    // Sends a request on `client` (connecting first when it is closed) and reads its answer.
    std::optional<LoopbackClient::Response> exchange(LoopbackClient& client, const QByteArray& request);
    static LoopbackClient::Clock::time_point deadlineIn(int ms);

    const Target m_target;

private:
    std::atomic_bool m_stop{false};
    std::vector<std::thread> m_threads;
    mutable std::mutex m_mutex;
    std::map<QString, long> m_tally;
};

// Idle connections held open, more than the program's descriptor limit of 1,024; one the server
// closes is opened again.
class IdleConnections : public Attack {
public:
    IdleConnections(Target target, int count) : Attack(std::move(target)), m_count(count) {}
    QString name() const override;

protected:
    int clients() const override { return 1; }
    void run(int client) override;

private:
    int m_count;
};

// Without a cookie: bodies declared as 2,000,000,000 bytes and sent slowly, and JSON bodies of the
// largest allowed size sent but for their last byte and held.
class OversizedBodies : public Attack {
public:
    using Attack::Attack;
    QString name() const override;
    static constexpr int kTricklers = 4;
    static constexpr int kOneShort = 8;
    static constexpr qint64 kDeclared = 2000000000;
    static constexpr qint64 kHeldBody = 1024 * 1024;
    static constexpr int kTrickleBytes = 64 * 1024; // every kTrickleMs
    static constexpr int kTrickleMs = 100;

protected:
    int clients() const override { return kTricklers + kOneShort; }
    void run(int client) override;

private:
    void trickle();
    void holdOneShort();
};

// Wrong passwords as fast as they go, each connection from another 127.0.0.0/8 address.
class PasswordGuesses : public Attack {
public:
    using Attack::Attack;
    QString name() const override;

protected:
    int clients() const override { return 8; }
    void run(int client) override;
};

// Logged-in clients asking for the state and the plan list in a loop.
class StatePolling : public Attack {
public:
    using Attack::Attack;
    QString name() const override;

protected:
    int clients() const override { return 4; }
    void run(int client) override;
};

// A logged-in upload of a big MP3, over and over (replacing the same file).
class BigUploads : public Attack {
public:
    BigUploads(Target target, QByteArray mp3) : Attack(std::move(target)), m_mp3(std::move(mp3)) {}
    QString name() const override;

protected:
    int clients() const override { return 1; }
    void run(int client) override;

private:
    QByteArray m_mp3;
};

// Logged-in clients asking for the whole log, over and over.
class WholeLogReads : public Attack {
public:
    using Attack::Attack;
    QString name() const override;

protected:
    int clients() const override { return 2; }
    void run(int client) override;
};
