#pragma once

#include "core/secondsweep.h"

#include <QDateTime>
#include <QString>
#include <array>

class IniFile;
class PowerCommands;
class Prompter;

// The three daily shutdown times and three daily restart times. Each switched-on time fires once
// on every day its second comes: the command starts at once, then the operator may call it off.
class ShutdownScheduler {
public:
    static constexpr int kSlotCount = 3;

    struct Slot {
        bool switchedOn = false;
        QString time; // "HH:mm:ss" exactly as stored; any other text never fires
        bool operator==(const Slot&) const = default;
    };
    struct Settings {
        std::array<Slot, kSlotCount> shutdowns;
        std::array<Slot, kSlotCount> restarts;
        bool operator==(const Settings&) const = default;
    };

    ShutdownScheduler(PowerCommands& commands, Prompter& prompter);

    // Replaces the held settings with those of section "Main" (missing: off, "00:00:00").
    void loadShutdownSettings(const IniFile& ini);
    void setSettings(const Settings& settings) { m_settings = settings; }
    const Settings& settings() const { return m_settings; }

    // Called about once a second; covers every second since the previous tick. May be re-entered from the question's event loop; a time that
    // fired is marked before the question, so it never fires twice.
    void tick(const QDateTime& now);

private:
    using Slots = std::array<Slot, kSlotCount>;
    // The local day and time each slot last fired at, so a repeated hour (clocks going back)
    // does not fire it again.
    using FiredAt = std::array<QString, kSlotCount>;

    // Fires the first due slot of one kind for `second`, if any.
    void fireDue(const Slots Settings::*slots, FiredAt& firedAt, const QDateTime& second,
                 void (PowerCommands::*start)(), const QString& question);

    PowerCommands& m_commands;
    Prompter& m_prompter;
    Settings m_settings; // all off and empty until the first load
    FiredAt m_shutdownFiredAt;
    FiredAt m_restartFiredAt;
    SecondSweep m_sweep;
};
