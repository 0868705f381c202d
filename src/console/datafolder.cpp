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
#include <cstdio>

#ifndef ZV_TEMPLATE_FROM_BINDIR
#define ZV_TEMPLATE_FROM_BINDIR "../share/zivevediza/Data"
#endif

namespace {

const QString kAppFolder = QStringLiteral("zivevediza");
const QString kDataFolder = QStringLiteral("Data");
const QString kRequestedFolderMissing = QStringLiteral(
    "数据文件夹“%1”不存在。\r请检查 --data-dir 的路径，或去掉 --data-dir 以使用默认的数据文件夹。");
const QString kRequestedFolderEmpty = QStringLiteral(
    "数据文件夹“%1”中没有数据库文件 Data.dll。\r请指定含有 Data.dll 和 Config.ini 的文件夹，"
    "或去掉 --data-dir 以使用默认的数据文件夹。");
// The settings file holds the database key: for its owner only.
constexpr QFile::Permissions kConfigPermissions = QFile::ReadOwner | QFile::WriteOwner;

// Copies the template into a new folder beside `target` and renames it into place, so that two
// first starts at once never see half a folder. Empty on success, else why not.
QString makeFromTemplate(const QString& target, const QString& templateDir)
{
    const QDir source(templateDir);
    const QStringList files = source.entryList(QDir::Files);
    if (!source.exists() || !files.contains(vocab::kDatabaseFile))
        return QCoreApplication::translate(
                   "DataFolder", "%1 does not exist and there is no template database in %2")
            .arg(target, templateDir);
    const QString parent = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(parent))
        return QCoreApplication::translate("DataFolder", "cannot make the folder %1").arg(parent);
    QTemporaryDir staging(QDir(parent).filePath(QStringLiteral(".Data-XXXXXX")));
    if (!staging.isValid())
        return QCoreApplication::translate("DataFolder", "cannot make a folder in %1: %2")
            .arg(parent, staging.errorString());
    for (const QString& name : files) {
        const QString copy = QDir(staging.path()).filePath(name);
        if (!QFile::copy(source.filePath(name), copy))
            return QCoreApplication::translate("DataFolder", "cannot copy %1 to %2")
                .arg(source.filePath(name), copy);
        // The installed files are read-only to the user; the copies are theirs to change.
        QFile::setPermissions(copy,
                              QFile::permissions(copy) | QFile::ReadOwner | QFile::WriteOwner);
    }
    // Every installation ships the same key: the copy gets one of its own before anyone can
    // see it. Both the store and its key setting change inside the staging folder, so the
    // folder appears with the two matching or not at all.
    const QString config = QDir(staging.path()).filePath(vocab::kConfigFile);
    const QString templateKey =
        IniFile(config).readString(vocab::kSectionDatabase, vocab::kKeyDatabaseKey);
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
    if (!IniFile(config).writeString(vocab::kSectionDatabase, vocab::kKeyDatabaseKey, key))
        return QCoreApplication::translate("DataFolder", "cannot write %1").arg(config);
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
            return {{}, kRequestedFolderMissing.arg(folder)};
        if (!QFileInfo(QDir(folder).filePath(vocab::kDatabaseFile)).isFile())
            return {{}, kRequestedFolderEmpty.arg(folder)};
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
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    constexpr QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                           | QFile::ReadOther | QFile::WriteOther
                                           | QFile::ExeOther;
    const QFile::Permissions now = info.permissions();
    if (!(now & kOthers))
        return {};
    if (!QFile::setPermissions(path, now & ~kOthers))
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

std::unique_ptr<Database> openStore(const QString& dataDir, const StartReporter& report)
{
    if (const QString narrowed = narrowConfigPermissions(dataDir); !narrowed.isEmpty()) {
        if (report)
            report(narrowed);
        else
            std::fprintf(stderr, "zivevediza: %s\n", qPrintable(narrowed));
    }
    const QString configPath = QDir(dataDir).filePath(vocab::kConfigFile);
    return std::make_unique<Database>(QDir(dataDir).filePath(vocab::kDatabaseFile), [configPath] {
        const IniFile config(configPath);
        const QString key = config.readString(vocab::kSectionDatabase, vocab::kKeyDatabaseKey);
        if (key.isEmpty())
            throw StoreError(
                QStringLiteral("Database key missing: no \"%1\" in section [%2] of \"%3\"")
                    .arg(vocab::kKeyDatabaseKey, vocab::kSectionDatabase, config.path()));
        return key.toUtf8();
    });
}
