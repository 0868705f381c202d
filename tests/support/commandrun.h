#pragma once

#include "console/commands.h"
#include "core/clock.h"

#include <QString>
#include <QTextStream>

// One command of the command line run in this process, with what it wrote.
struct CommandOutcome {
    int status = -1;
    QString out, err;
};

inline CommandOutcome runCommandCapturing(const Invocation& invocation, const QString& dataDir,
                                          const Clock& clock)
{
    CommandOutcome run;
    QTextStream out(&run.out), err(&run.err);
    run.status = runCommand(invocation, dataDir, clock, out, err);
    return run;
}
