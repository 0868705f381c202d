#include "console/instancelock.h"
#include "console/showrequests.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <future>
#include <memory>
#include <optional>

using Result = InstanceLock::Result;

// Found by argument-dependent lookup, so outside the anonymous namespace.
void PrintTo(Result result, std::ostream* os)
{
    *os << (result == Result::Acquired ? "Acquired"
            : result == Result::Busy   ? "Busy"
                                       : "Unavailable");
}

namespace {

const QString kOldLockFile = QStringLiteral(".zivevediza.lock");

bool canCreateFileIn(const QString& dir)
{
    QFile probe(QDir(dir).filePath(QStringLiteral("probe")));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.remove();
    return true;
}

// Takes the write permission of a folder away for as long as it lives. The superuser ignores
// permission bits, so where they are not enough the folder is also made immutable.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString dir) : m_dir(std::move(dir))
    {
        QFile::setPermissions(m_dir, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        if (canCreateFileIn(m_dir))
            m_immutable = setImmutable(true);
    }
    ~ReadOnlyFolder()
    {
        if (m_immutable)
            setImmutable(false);
        QFile::setPermissions(m_dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool isReadOnly() const { return !canCreateFileIn(m_dir); }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(m_dir).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    QString m_dir;
    bool m_immutable = false;
};

// A Data folder as it may be found at start-up: a lock file left behind, and perhaps no write
// permission.
struct FolderCase {
    const char* name;
    std::optional<QByteArray> oldLockFile;
    bool readOnly;
};

void PrintTo(const FolderCase& folder, std::ostream* os)
{
    *os << folder.name;
}

QByteArray ownPidLockFile()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + "\nzv\nhost\n";
}

class InstanceLockFolders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(InstanceLockFolders, ExactlyOneOfTwoStartsRunsAndTheNextRunsOnceItEnded)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    if (GetParam().oldLockFile) {
        QFile file(QDir(data.path()).filePath(kOldLockFile));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*GetParam().oldLockFile);
    }
    std::unique_ptr<ReadOnlyFolder> readOnly;
    if (GetParam().readOnly) {
        readOnly = std::make_unique<ReadOnlyFolder>(data.path());
        if (!readOnly->isReadOnly())
            GTEST_SKIP() << "cannot make a read-only folder here";
    }

    auto first = std::make_unique<InstanceLock>(data.path());
    InstanceLock second(data.path());
    EXPECT_EQ(first->tryLock(), Result::Acquired);
    EXPECT_EQ(second.tryLock(), Result::Busy);
    EXPECT_EQ(second.tryLock(), Result::Busy) << "asking again changes nothing";

    first.reset();
    EXPECT_EQ(second.tryLock(), Result::Acquired);
    EXPECT_EQ(InstanceLock(data.path()).tryLock(), Result::Busy);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, InstanceLockFolders,
    ::testing::Values(FolderCase{"Fresh", std::nullopt, false},
                      FolderCase{"EmptyLockFile", QByteArray(), false},
                      FolderCase{"GarbageLockFile", QByteArray("\x01\xff garbage\n"), false},
                      FolderCase{"LockFileNamingOurOwnPid", ownPidLockFile(), false},
                      FolderCase{"ReadOnly", std::nullopt, true},
                      FolderCase{"ReadOnlyWithAnEmptyLockFile", QByteArray(), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Another process that takes the lock of `dir`; its answer is read as it arrives.
class LockHolder {
public:
    explicit LockHolder(const QString& dir)
    {
        m_process.start(QStringLiteral(ZV_LOCKHOLDER), {dir});
    }
    ~LockHolder()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    QString answer()
    {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
        }
        return QString::fromLatin1(m_process.readLine()).trimmed();
    }
    // Dies the hard way, with no chance to let anything go.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

TEST(InstanceLock, AProcessThatDiesReleasesItsLock)
{
    QTemporaryDir data;
    LockHolder holder(data.path());
    ASSERT_EQ(holder.answer(), QStringLiteral("Acquired"));
    EXPECT_EQ(InstanceLock(data.path()).tryLock(), Result::Busy);
    EXPECT_EQ(LockHolder(data.path()).answer(), QStringLiteral("Busy"));

    holder.kill();
    EXPECT_EQ(InstanceLock(data.path()).tryLock(), Result::Acquired);
}

TEST(InstanceLock, AProgramStartedByTheHolderDoesNotKeepTheLock)
{
    QTemporaryDir data;
    auto lock = std::make_unique<InstanceLock>(data.path());
    ASSERT_EQ(lock->tryLock(), Result::Acquired);
    // Like the shutdown command, which the scheduler starts and which may outlive it.
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(child.waitForStarted());
    lock.reset();
    EXPECT_EQ(InstanceLock(data.path()).tryLock(), Result::Acquired);
    child.kill();
    child.waitForFinished();
}

TEST(InstanceLock, AMissingFolderCannotBeLocked)
{
    QTemporaryDir data;
    InstanceLock lock(QDir(data.path()).filePath(QStringLiteral("missing")));
    EXPECT_EQ(lock.tryLock(), Result::Unavailable);
    EXPECT_FALSE(lock.errorText().isEmpty());
}

// Asks from another thread, as a second start would from its own process, while this thread's
// event loop serves the running window's side.
bool askWhileServing(const QString& dataDir)
{
    std::future<bool> asked = std::async(std::launch::async, [dataDir] {
        return ShowRequests::askToShow(dataDir, std::chrono::milliseconds(5000));
    });
    while (asked.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return asked.get();
}

TEST(ShowRequests, ASecondStartBringsTheWindowOfItsOwnFolderOnly)
{
    QTemporaryDir data, other;
    ShowRequests window(data.path());
    ASSERT_TRUE(window.listen()) << window.errorText().toStdString();
    QSignalSpy shown(&window, &ShowRequests::showRequested);

    // The folder named another way is the same folder.
    EXPECT_TRUE(askWhileServing(data.path() + QStringLiteral("/./")));
    EXPECT_EQ(shown.count(), 1);
    EXPECT_FALSE(askWhileServing(other.path())) << "a window of another folder answered";
    EXPECT_EQ(shown.count(), 1);
}

TEST(ShowRequests, NoWindowMeansNoAnswerAndALeftOverSocketIsReplaced)
{
    QTemporaryDir data;
    // A headless scheduler does not listen: the second start hears nothing.
    EXPECT_FALSE(ShowRequests::askToShow(data.path(), std::chrono::milliseconds(2000)));

    // What a window that was killed leaves behind does not keep the next one from listening.
    QFile leftOver(ShowRequests::socketPath(data.path()));
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();
    EXPECT_FALSE(ShowRequests::askToShow(data.path(), std::chrono::milliseconds(2000)));
    ShowRequests window(data.path());
    ASSERT_TRUE(window.listen()) << window.errorText().toStdString();
    EXPECT_TRUE(askWhileServing(data.path()));
    // Only its user may ask it.
    const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup
                                            | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFileInfo(ShowRequests::socketPath(data.path())).permissions() & others,
              QFileDevice::Permissions());
}

} // namespace
