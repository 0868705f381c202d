#pragma once

#include <QString>

// Runs the scheduler, playback, run log and timed shutdown on a Data folder with no screen at
// all, until SIGTERM or SIGINT; reports go to standard error. Needs a QCoreApplication. Returns
// the exit status.
int runHeadless(const QString& dataDir);
