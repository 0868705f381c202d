/*
 * Registers the program to start at login by writing a desktop entry under <configHome>/autostart.
 * enable builds the Exec value with execValue, writes the entry atomically and then removes the
 * entry kept under the former file name; disable removes both. startArguments decides whether the
 * entry must name the data folder.
 */
#include "settings/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString kAutostartFolder = QStringLiteral("autostart");
const QString kEntryName = QStringLiteral("zivevediza");

} // namespace

XdgAutostart::XdgAutostart(QString configHome) : m_configHome(std::move(configHome)) {}

QString XdgAutostart::defaultConfigHome()
{
    // Qt already applies the XDG rule: $XDG_CONFIG_HOME when set, else ~/.config.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString XdgAutostart::entryPath() const
{
    return QDir(m_configHome).filePath(kAutostartFolder + QLatin1Char('/') + kEntryFileName);
}

QString XdgAutostart::formerEntryPath() const
{
    return QDir(m_configHome).filePath(kAutostartFolder + QLatin1Char('/') + kFormerEntryFileName);
}

// Example: exePath /opt/a b/run with the argument 50% gives "/opt/a b/run" "50%%". An argument a\b
// becomes "a\\b" in the first layer and "a\\\\b" after the second, which doubles every backslash
// the first layer added.
QString XdgAutostart::execValue(const QString& exePath, const QStringList& arguments)
{
    // Two layers of escaping, inner first: each argument quoted (", `, $ and \ take a
    // backslash), then the Exec field codes (% doubled), then the desktop-entry string value
    // itself (\ doubled, control characters as \n, \t, \r).
    QString quoted;
    for (const QString& argument : QStringList{exePath} + arguments) {
        if (!quoted.isEmpty())
            quoted += QLatin1Char(' ');
        quoted += QLatin1Char('"');
        for (const QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            else if (c == QLatin1Char('%'))
                quoted += QLatin1Char('%');
            quoted += c;
        }
        quoted += QLatin1Char('"');
    }

    QString value;
    value.reserve(quoted.size());
    for (const QChar c : quoted) {
        if (c == QLatin1Char('\\'))
            value += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            value += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            value += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            value += QStringLiteral("\\r");
        else
            value += c;
    }
    return value;
}

bool XdgAutostart::enable(const QString& exePath, const QStringList& arguments)
{
    if (exePath.isEmpty() || !QFileInfo(exePath).isAbsolute())
        return false;
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(QFileInfo(entryPath()).absolutePath()))
        return false;

    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=") +
                          kEntryName + QStringLiteral("\nExec=") + execValue(exePath, arguments) +
                          QStringLiteral("\nTerminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n");
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves any
    // earlier entry as it was.
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(entry.toUtf8());
    if (!file.commit())
        return false;
    // The former entry is removed only after the new one is committed. If it cannot be removed,
    // the answer is false even though the new entry is in place.
    QFile former(formerEntryPath());
    return !former.exists() || former.remove();
}

bool XdgAutostart::disable()
{
    bool none = true;
    for (const QString& path : {entryPath(), formerEntryPath()}) {
        QFile file(path);
        // The removal sits on the left of && so that it still runs for the second path after the
        // first one failed.
        none = (!file.exists() || file.remove()) && none;
    }
    return none;
}

// Both paths go through cleanPath, which resolves no links, so /opt/z/./Data beside /opt/z/run
// counts as the default folder while a link to it does not.
QStringList startArguments(const QString& exePath, const QString& dataDir)
{
    const QString besideProgram =
        QDir::cleanPath(QFileInfo(exePath).absoluteDir().filePath(QStringLiteral("Data")));
    const QString folder = QDir::cleanPath(QDir(dataDir).absolutePath());
    if (folder == besideProgram)
        return {};
    return {QStringLiteral("--data-dir"), folder};
}
