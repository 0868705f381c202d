/*
 * Serves the music folder: lists its MP3 files, and turns a staged upload into a named file there
 * once its name is cleaned and it decodes as MP3. The folder is the [Web] MusicFolder setting, or
 * else the standard music location. The final step is a link or rename from the staged path to the
 * target path.
 */
#include "web/webapi.h"

#include "schedule/mp3probe.h"
#include "service/planmessages.h"
#include "settings/inifile.h"
#include "web/webjson.h"
#include "web/websettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <unistd.h>

// The music folder: its MP3 files listed, and uploads checked and given their names.

using namespace webjson;

QString WebApi::musicFolder() const
{
    const QString configured = m_parts.config.readString(websettings::kSection, websettings::kMusicFolder).trimmed();
    if (!configured.isEmpty())
        return configured;
    // Used when the setting is empty or only blanks.
    return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
}

WebResponse WebApi::music() const
{
    const QString folder = musicFolder();
    QDir dir(folder);
    // Only files directly in the folder are listed, sorted by name; subfolders are not searched.
    dir.setNameFilters({QStringLiteral("*.mp3")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name);
    QJsonArray files;
    for (const QFileInfo& file : dir.entryInfoList())
        files << QJsonObject{{QStringLiteral("name"), file.fileName()},
                             {QStringLiteral("path"), file.absoluteFilePath()},
                             {QStringLiteral("size"), file.size()}};
    return json(QJsonObject{{QStringLiteral("folder"), folder}, {QStringLiteral("files"), files}});
}

QString WebApi::cleanFileName(const QString& sent)
{
    QString name = sent;
    // Backslashes count as separators too, so "C:\Music\bell.mp3" and "a/b/bell.mp3" both keep
    // "bell.mp3".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    name = name.trimmed();
    // Example: " .bell.MP3" trims to ".bell.MP3", loses the dot to become "bell.MP3", drops its
    // suffix to "bell", and returns "bell.mp3"; ".mp3" alone becomes "mp3.mp3".
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    const QString suffix = QStringLiteral(".mp3");
    // Any case of the suffix is dropped and ".mp3" in lower case is added back, so "BELL.MP3"
    // becomes "BELL.mp3".
    if (name.endsWith(suffix, Qt::CaseInsensitive))
        name.chop(suffix.size());
    name = name.trimmed();
    // A file name has at most 255 bytes; whole characters are taken off the end.
    while (!name.isEmpty() && (name + suffix).toUtf8().size() > 255)
        name.chop(name.back().isLowSurrogate() && name.size() > 1 ? 2 : 1);
    name = name.trimmed();
    if (name.isEmpty())
        return {};
    return name + suffix;
}

WebResponse WebApi::upload(const WebRequest& request)
{
    if (!request.upload || request.upload->stagedPath.isEmpty())
        return failure(kBadRequest, QStringLiteral("the form has no field \"file\""));
    const WebUpload& file = *request.upload;
    // Replacing is asked for by replace=1 in the query or by a form field replace with the value
    // "1"; any other value means no.
    const bool replace = request.query.queryItemValue(QStringLiteral("replace")) == QStringLiteral("1")
                         || file.fields.value(QStringLiteral("replace")) == "1";
    const QString name = cleanFileName(file.sentName);
    if (name.isEmpty())
        return failure(kBadRequest, QStringLiteral("the file has no usable name"));

    const QString target = QDir(musicFolder()).filePath(name);
    const auto exists = [&] {
        return json(QJsonObject{{QStringLiteral("error"), QCoreApplication::translate("WebApi", "The file exists already: ") + name},
                                {QStringLiteral("exists"), true}},
                    kConflict);
    };
    // The name is checked before the costlier decode, so an existing name answers 409 with
    // "exists": true, which lets the client ask again with replace.
    if (QFileInfo::exists(target) && !replace)
        return exists();
    // The server wrote it beside its place under a hidden name; it is checked there, then given
    // its name at once.
    if (!mp3probe::decodesAsMp3(file.stagedPath))
        return failure(kBadRequest, QCoreApplication::translate("WebApi", "The music file %1: %2")
                                             .arg(planmessages::musicFileNotMp3(), name));
    // The staged file gets read and write for its owner and read for everyone else before it takes
    // its name.
    QFile::setPermissions(file.stagedPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray from = QFile::encodeName(file.stagedPath);
    const QByteArray to = QFile::encodeName(target);
    // link() never replaces a file; rename() replaces it in one step when that was asked for.
    if (replace ? ::rename(from.constData(), to.constData()) != 0
                : ::link(from.constData(), to.constData()) != 0) {
        // link() gives EEXIST when a file took the name after the earlier check, and that answers
        // the same 409.
        if (errno == EEXIST)
            return exists();
        return failure(kServerError, QStringLiteral("cannot store %1: %2").arg(target, QString::fromLocal8Bit(strerror(errno))));
    }
    // The answer carries the cleaned name, which may differ from the one sent, and its full path.
    return json(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("path"), target}});
}
