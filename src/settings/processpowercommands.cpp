#include "settings/processpowercommands.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kProgram = QStringLiteral("shutdown");
// One minute of grace, during which abort() still calls it off.
const QStringList kShutdownArgs = {QStringLiteral("-P"), QStringLiteral("+1")};
const QStringList kRestartArgs = {QStringLiteral("-r"), QStringLiteral("+1")};
const QStringList kAbortArgs = {QStringLiteral("-c")};
// Ordinary users' PATH often lacks the sbin folders where the command lives.
const QStringList kSystemFolders = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};

QString findShutdown()
{
    QString path = QStandardPaths::findExecutable(kProgram);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(kProgram, kSystemFolders);
    return path;
}

} // namespace

void ProcessPowerCommands::shutdown()
{
    run(kShutdownArgs);
}

void ProcessPowerCommands::restart()
{
    run(kRestartArgs);
}

void ProcessPowerCommands::abort()
{
    run(kAbortArgs);
}

void ProcessPowerCommands::run(const QStringList& arguments)
{
    const QString program = findShutdown();
    if (!program.isEmpty())
        QProcess::startDetached(program, arguments);
}
