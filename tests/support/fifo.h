#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A named pipe at a path for as long as it lives, that never keeps a test waiting: whatever
// opens it to read is let go at once (it reads it empty), and opened() tells that it happened.
class Fifo {
public:
    explicit Fifo(QString path) : m_path(std::move(path))
    {
        m_made = ::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0;
        if (m_made)
            m_watch = std::thread([this] { watch(); });
    }
    ~Fifo()
    {
        if (!m_made)
            return;
        m_stop = true;
        m_watch.join();
        ::unlink(QFile::encodeName(m_path).constData());
    }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    bool made() const { return m_made; }
    // Whether anything opened it to read.
    bool opened() const { return m_opened; }

private:
    void watch()
    {
        const QByteArray name = QFile::encodeName(m_path);
        while (!m_stop) {
            // A writer can open it without waiting only while a reader has it open (or waits in
            // its open); its close lets the reader go with an end of file.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    QString m_path;
    bool m_made = false;
    std::atomic<bool> m_opened{false};
    std::atomic<bool> m_stop{false};
    std::thread m_watch;
};
