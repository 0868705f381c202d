#include "console/datafolder.h"

#include "settings/inifile.h"
#include "store/database.h"
#include "store/databasemaker.h"
#include "store/storeerror.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#ifndef ZV_TEMPLATE_FROM_BINDIR
#define ZV_TEMPLATE_FROM_BINDIR "../share/zivevediza/Data"
#endif

namespace {

const QString kAppFolder = QStringLiteral("zivevediza");
const QString kDataFolder = QStringLiteral("Data");
QString requestedFolderMissing()
{
    return QCoreApplication::translate(
        "DataFolder", "The Data folder \"%1\" does not exist.\rCheck the path of --data-dir, or leave "
                      "--data-dir out to use the default Data folder.");
}
QString requestedFolderEmpty()
{
    return QCoreApplication::translate(
        "DataFolder", "The Data folder \"%1\" holds no database file Data.dll.\rName a folder "
                      "that holds Data.dll and Config.ini, or leave --data-dir out to use the "
                      "default Data folder.");
}
// The settings file holds the database key: for its owner only.
constexpr QFile::Permissions kConfigPermissions = QFile::ReadOwner | QFile::WriteOwner;

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Closes a descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Copies a regular file (never waiting on a FIFO put in its place) into a new file, written
// through to the disk. Empty on success, else what failed and the system's reason.
QString copyFile(const QString& from, const QString& to)
{
    const auto cannotRead = [&](int error) {
        return QCoreApplication::translate("DataFolder", "cannot read %1: %2")
            .arg(from, systemText(error));
    };
    const auto cannotWrite = [&](int error) {
        return QCoreApplication::translate("DataFolder", "cannot write %1: %2")
            .arg(to, systemText(error));
    };
    const QString notRegular =
        QCoreApplication::translate("DataFolder", "cannot read %1: it is not a regular file")
            .arg(from);
    struct stat info {};
    if (::stat(QFile::encodeName(from).constData(), &info) != 0)
        return cannotRead(errno);
    if (!S_ISREG(info.st_mode))
        return notRegular;
    Descriptor in{::open(QFile::encodeName(from).constData(),
                         O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (in.fd < 0)
        return cannotRead(errno);
    if (::fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return notRegular;
    // The installed files are read-only to the user; the copies are theirs to change.
    Descriptor out{::open(QFile::encodeName(to).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, (info.st_mode & 0777) | 0600)};
    if (out.fd < 0)
        return cannotWrite(errno);
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return cannotRead(errno);
        if (got == 0)
            break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out.fd, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return cannotWrite(errno);
            done += put;
        }
    }
    // A full disk may show only now.
    if (::fsync(out.fd) != 0)
        return cannotWrite(errno);
    const int fd = std::exchange(out.fd, -1);
    if (::close(fd) != 0)
        return cannotWrite(errno);
    return {};
}

// Copies the template into a new folder beside `target` and renames it into place, so that two
// first starts at once never see half a folder, and a start that fails (a full disk) leaves
// none. Empty on success, else what failed and why.
QString makeFromTemplate(const QString& target, const QString& templateDir)
{
    const QDir source(templateDir);
    // Special files too: a FIFO in place of a file is refused by name, never read.
    const QStringList files = source.entryList(QDir::Files | QDir::System);
    if (!source.exists() || !files.contains(vocab::kDatabaseFile))
        return QCoreApplication::translate(
                   "DataFolder", "%1 does not exist and there is no template database in %2")
            .arg(target, templateDir);
    const QString parent = QFileInfo(target).absolutePath();
    std::error_code madeParent;
    std::filesystem::create_directories(QFile::encodeName(parent).toStdString(), madeParent);
    if (madeParent)
        return QCoreApplication::translate("DataFolder", "cannot make the folder %1: %2")
            .arg(parent, QString::fromLocal8Bit(madeParent.message()));
    QTemporaryDir staging(QDir(parent).filePath(QStringLiteral(".Data-XXXXXX")));
    if (!staging.isValid())
        return QCoreApplication::translate("DataFolder", "cannot make a folder in %1: %2")
            .arg(parent, staging.errorString());
    for (const QString& name : files) {
        if (const QString failed = copyFile(source.filePath(name),
                                            QDir(staging.path()).filePath(name));
            !failed.isEmpty())
            return failed;
    }
    // Every installation ships the same key: the copy gets one of its own before anyone can
    // see it. Both the store and its key setting change inside the staging folder, so the
    // folder appears with the two matching or not at all.
    const QString config = QDir(staging.path()).filePath(vocab::kConfigFile);
    const IniFile settings(config);
    const QString templateKey =
        settings.readString(vocab::kSectionDatabase, vocab::kKeyDatabaseKey);
    if (templateKey.isEmpty())
        return QCoreApplication::translate("DataFolder",
                                           "the template in %1 has no database key setting")
            .arg(templateDir);
    QFile::setPermissions(config, kConfigPermissions);
    const QString key = newDatabaseKey();
    const QString rekeyed = rekeyDatabase(QDir(staging.path()).filePath(vocab::kDatabaseFile),
                                          templateKey.toUtf8(), key.toUtf8());
    if (!rekeyed.isEmpty())
        return QCoreApplication::translate("DataFolder",
                                           "cannot give the copy of %1 a key of its own: %2")
            .arg(source.filePath(vocab::kDatabaseFile), rekeyed);
    if (!settings.writeString(vocab::kSectionDatabase, vocab::kKeyDatabaseKey, key))
        return settings.writeError();
    if (QDir().rename(staging.path(), target)) {
        staging.setAutoRemove(false);
        return {};
    }
    // Another start made it meanwhile: use theirs.
    return QFileInfo(target).isDir()
               ? QString()
               : QCoreApplication::translate("DataFolder", "cannot make %1").arg(target);
}

} // namespace

QString DataFolder::templateDir(const QString& exeDir)
{
    return QDir::cleanPath(QDir(exeDir).filePath(QStringLiteral(ZV_TEMPLATE_FROM_BINDIR)));
}

DataFolder DataFolder::resolve(const Places& places)
{
    if (!places.requested.isEmpty()) {
        // A folder asked for by name is never made or filled: a typing error must not start an
        // empty scheduler that silently rings nothing.
        const QString folder = QDir(places.requested).absolutePath();
        if (!QFileInfo(folder).isDir())
            return {{}, requestedFolderMissing().arg(folder)};
        if (!QFileInfo(QDir(folder).filePath(vocab::kDatabaseFile)).isFile())
            return {{}, requestedFolderEmpty().arg(folder)};
        return {folder, {}};
    }
    const QString beside = QDir(places.exeDir).filePath(kDataFolder);
    if (QFileInfo(beside).isDir())
        return {beside, {}};
    const QString dataHome =
        !places.xdgDataHome.isEmpty() && QDir::isAbsolutePath(places.xdgDataHome)
            ? places.xdgDataHome
            : QDir(places.home).filePath(QStringLiteral(".local/share"));
    const QString own =
        QDir::cleanPath(QDir(dataHome).filePath(kAppFolder + QLatin1Char('/') + kDataFolder));
    // Made once; a folder that exists is the user's, whatever it holds.
    if (QFileInfo(own).isDir())
        return {own, {}};
    return {own, makeFromTemplate(own, templateDir(places.exeDir))};
}

DataFolder::Places DataFolder::processPlaces(const QString& requested)
{
    return {requested, QCoreApplication::applicationDirPath(),
            qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath()};
}

QString narrowConfigPermissions(const QString& dataDir)
{
    const QString path = QDir(dataDir).filePath(vocab::kConfigFile);
    const QByteArray name = QFile::encodeName(path);
    constexpr mode_t kOthers = S_IRWXG | S_IRWXO;
    struct stat found {};
    if (::lstat(name.constData(), &found) != 0)
        return {};
    // Only a regular file of our own is changed, and never through a link: run by the superuser
    // on a link to a system file, a change would land on that file.
    QString leftBecause;
    if (S_ISLNK(found.st_mode)) {
        struct stat target {};
        if (::stat(name.constData(), &target) != 0 || !(target.st_mode & kOthers))
            return {};
        leftBecause = QCoreApplication::translate("DataFolder", "it is a symbolic link");
    } else if (!(found.st_mode & kOthers)) {
        return {};
    } else if (!S_ISREG(found.st_mode)) {
        leftBecause = QCoreApplication::translate("DataFolder", "it is not a regular file");
    } else if (found.st_uid != ::geteuid()) {
        leftBecause = QCoreApplication::translate("DataFolder", "it belongs to another user");
    }
    if (!leftBecause.isEmpty())
        return QCoreApplication::translate(
                   "DataFolder", "%1 holds the database key and can be read by other users; it "
                                 "was left as it is because %2: make it readable by its owner only")
            .arg(path, leftBecause);
    const Descriptor file{
        ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    struct stat opened {};
    // The file looked at above, not one put in its place since.
    const bool same = file.fd >= 0 && ::fstat(file.fd, &opened) == 0 && S_ISREG(opened.st_mode)
                      && opened.st_dev == found.st_dev && opened.st_ino == found.st_ino;
    if (!same || ::fchmod(file.fd, opened.st_mode & 07777 & ~kOthers) != 0)
        return QCoreApplication::translate(
                   "DataFolder", "%1 holds the database key and can be read by other users; it "
                                 "could not be made private: make it readable by its owner only")
            .arg(path);
    return QCoreApplication::translate(
               "DataFolder",
               "%1 holds the database key and could be read by other users: it is now "
               "readable by its owner only")
        .arg(path);
}

Database::KeySource keyFromSettings(const QString& dataDir)
{
    const QString configPath = QDir(dataDir).filePath(vocab::kConfigFile);
    return [configPath] {
        const IniFile config(configPath);
        const QString key = config.readString(vocab::kSectionDatabase, vocab::kKeyDatabaseKey);
        if (!key.isEmpty())
            return key.toUtf8();
        // Unreadable for a moment (the folder's permissions taken away, the file being
        // replaced) is no missing key: what waits for the store waits for it too.
        if (const QString unreadable = config.readError(); !unreadable.isEmpty())
            throw StoreError::temporary(
                QCoreApplication::translate("DataFolder",
                                            "The database key cannot be read for now: %1")
                    .arg(unreadable));
        throw StoreError(
            QStringLiteral("Database key missing: no \"%1\" in section [%2] of \"%3\"")
                .arg(vocab::kKeyDatabaseKey, vocab::kSectionDatabase, config.path()));
    };
}

std::unique_ptr<Database> openStore(const QString& dataDir, const StartReporter& report)
{
    if (const QString narrowed = narrowConfigPermissions(dataDir); !narrowed.isEmpty()) {
        if (report)
            report(narrowed);
        else
            std::fprintf(stderr, "zivevediza: %s\n", qPrintable(narrowed));
    }
    return std::make_unique<Database>(QDir(dataDir).filePath(vocab::kDatabaseFile),
                                      keyFromSettings(dataDir));
}
