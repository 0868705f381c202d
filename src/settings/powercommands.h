#pragma once

// Shutting the computer down or restarting it after a short grace time, and calling that off.
class PowerCommands {
public:
    virtual ~PowerCommands() = default;
    // Starts a shutdown that takes effect after the grace time.
    virtual void shutdown() = 0;
    // Starts a restart that takes effect after the grace time.
    virtual void restart() = 0;
    // Calls off a pending shutdown or restart; nothing happens when none is pending.
    virtual void abort() = 0;
};
