#pragma once

#include "console/commandline.h"

class Clock;
class QTextStream;

// The command-line commands on one Data folder. They only read the store, except import, so
// they may run beside a scheduler; import refuses while one runs. Returns the exit status: a
// store error is written to `err` in the store's own words and gives kExitFailure.
int runCommand(const Invocation& invocation, const QString& dataDir, const Clock& clock,
               QTextStream& out, QTextStream& err);
