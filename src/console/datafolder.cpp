#include "console/datafolder.h"

#include "settings/inifile.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#ifndef ZV_TEMPLATE_FROM_BINDIR
#define ZV_TEMPLATE_FROM_BINDIR "../share/zivevediza/Data"
#endif

namespace {

const QString kAppFolder = QStringLiteral("zivevediza");
const QString kDataFolder = QStringLiteral("Data");

// Copies the template into a new folder beside `target` and renames it into place, so that two
// first starts at once never see half a folder. Empty on success, else why not.
QString makeFromTemplate(const QString& target, const QString& templateDir)
{
    const QDir source(templateDir);
    const QStringList files = source.entryList(QDir::Files);
    if (!source.exists() || !files.contains(vocab::kDatabaseFile))
        return QStringLiteral("%1 does not exist and there is no template database in %2")
            .arg(target, templateDir);
    const QString parent = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(parent))
        return QStringLiteral("cannot make the folder %1").arg(parent);
    QTemporaryDir staging(QDir(parent).filePath(QStringLiteral(".Data-XXXXXX")));
    if (!staging.isValid())
        return QStringLiteral("cannot make a folder in %1: %2").arg(parent, staging.errorString());
    for (const QString& name : files) {
        const QString copy = QDir(staging.path()).filePath(name);
        if (!QFile::copy(source.filePath(name), copy))
            return QStringLiteral("cannot copy %1 to %2").arg(source.filePath(name), copy);
        // The installed files are read-only to the user; the copies are theirs to change.
        QFile::setPermissions(copy,
                              QFile::permissions(copy) | QFile::ReadOwner | QFile::WriteOwner);
    }
    if (QDir().rename(staging.path(), target)) {
        staging.setAutoRemove(false);
        return {};
    }
    // Another start made it meanwhile: use theirs.
    return QFileInfo(target).isDir() ? QString() : QStringLiteral("cannot make %1").arg(target);
}

} // namespace

QString DataFolder::templateDir(const QString& exeDir)
{
    return QDir::cleanPath(QDir(exeDir).filePath(QStringLiteral(ZV_TEMPLATE_FROM_BINDIR)));
}

DataFolder DataFolder::resolve(const Places& places)
{
    if (!places.requested.isEmpty())
        return {QDir(places.requested).absolutePath(), {}};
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

std::unique_ptr<Database> openStore(const QString& dataDir)
{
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
