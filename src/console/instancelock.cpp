#include "console/instancelock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::InstanceLock(QString dataDir) : m_dataDir(std::move(dataDir)) {}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

InstanceLock::Result InstanceLock::tryLock()
{
    if (m_fd >= 0)
        return Result::Acquired;
    m_error.clear();
    // The folder itself carries the lock: every start can open it, writable or not, and no file
    // left in it can stand in the way. Close-on-exec, so that a program we start (the shutdown
    // command) never keeps the lock after we are gone.
    const int fd =
        ::open(QFile::encodeName(m_dataDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        m_error =
            QStringLiteral("%1: %2").arg(m_dataDir, QString::fromLocal8Bit(std::strerror(errno)));
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_fd = fd;
        return Result::Acquired;
    }
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
        return Result::Busy;
    m_error = QStringLiteral("%1: %2").arg(m_dataDir, QString::fromLocal8Bit(std::strerror(error)));
    return Result::Unavailable;
}
