#pragma once

#include "settings/powercommands.h"

#include <QStringList>

// The system's shutdown command, started detached with an argument list (never through a
// shell). Its outcome is not watched: a missing or failing command goes unnoticed.
class ProcessPowerCommands : public PowerCommands {
public:
    void shutdown() override;
    void restart() override;
    void abort() override;

private:
    static void run(const QStringList& arguments);
};
