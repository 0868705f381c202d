#pragma once

#include <QString>

// One scheduler per Data folder: two on one folder would ring every bell twice. The lock is the
// kernel's, held on an open file, so a crashed or killed holder never leaves it behind.
class InstanceLock {
public:
    enum class Result {
        Acquired,   // this object holds the lock until it is destroyed
        Busy,       // another scheduler holds it
        Unavailable // the folder cannot be locked at all (missing, or a file system without locks)
    };

    explicit InstanceLock(QString dataDir);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Result tryLock();
    // Why the last tryLock() gave Unavailable.
    QString errorText() const { return m_error; }

private:
    QString m_dataDir;
    QString m_error;
    int m_fd = -1;
};
