/*
 * Holds the six slots read from section Main. On each tick it tests every second the SecondSweep
 * returns against both kinds of slot. A slot is due when it is switched on, its stored time text
 * equals that second's time, and it has not fired at that second's local stamp. Firing marks every
 * matching slot, starts the command, then asks the operator and aborts on any answer but yes.
 */
#include "settings/shutdownscheduler.h"

#include "core/prompter.h"
#include "settings/inifile.h"
#include "settings/powercommands.h"
#include "settings/settingstexts.h"
#include "store/vocabulary.h"

#include <algorithm>

namespace {

// References into the vocab key constants, one pair per slot.
struct SlotKeys {
    const QString& switchedOn;
    const QString& time;
};

const std::array<SlotKeys, ShutdownScheduler::kSlotCount> kShutdownKeys = {{
    {vocab::kKeyShutdown1, vocab::kKeyShutTime1},
    {vocab::kKeyShutdown2, vocab::kKeyShutTime2},
    {vocab::kKeyShutdown3, vocab::kKeyShutTime3},
}};
const std::array<SlotKeys, ShutdownScheduler::kSlotCount> kRestartKeys = {{
    {vocab::kKeyRestart1, vocab::kKeyRestTime1},
    {vocab::kKeyRestart2, vocab::kKeyRestTime2},
    {vocab::kKeyRestart3, vocab::kKeyRestTime3},
}};

// Boxes are read first, then times. A missing time reads as kZeroTime and is kept as text, which
// fireDue compares literally.
void readSlots(const IniFile& ini, const std::array<SlotKeys, ShutdownScheduler::kSlotCount>& keys,
               std::array<ShutdownScheduler::Slot, ShutdownScheduler::kSlotCount>& slots)
{
    for (std::size_t i = 0; i < keys.size(); ++i)
        slots[i].switchedOn = ini.readBool(vocab::kSectionMain, keys[i].switchedOn, false);
    for (std::size_t i = 0; i < keys.size(); ++i)
        slots[i].time = ini.readString(vocab::kSectionMain, keys[i].time, vocab::kZeroTime);
}

} // namespace

ShutdownScheduler::ShutdownScheduler(PowerCommands& commands, Prompter& prompter)
    : m_commands(commands), m_prompter(prompter)
{
}

void ShutdownScheduler::loadShutdownSettings(const IniFile& ini)
{
    // Built fresh, so a slot missing from the file ends up off instead of keeping an older value.
    Settings settings;
    readSlots(ini, kShutdownKeys, settings.shutdowns);
    readSlots(ini, kRestartKeys, settings.restarts);
    m_settings = settings;
}

void ShutdownScheduler::tick(const QDateTime& now)
{
    // An invalid time neither fires anything nor advances the sweep.
    if (!now.isValid())
        return;
    // Advanced before any question opens, so a tick from inside it starts after this one.
    const SecondSweep::Range seconds = m_sweep.advanceTo(now);
    for (qint64 s = seconds.first; s <= seconds.last; ++s) {
        // The local date and time of second s, whose time text and stamp fireDue compares.
        const QDateTime at = QDateTime::fromSecsSinceEpoch(s);
        fireDue(&Settings::shutdowns, m_shutdownFiredAt, at, &PowerCommands::shutdown,
                settingstexts::shutdownQuestion());
        fireDue(&Settings::restarts, m_restartFiredAt, at, &PowerCommands::restart,
                settingstexts::restartQuestion());
    }
}

void ShutdownScheduler::fireDue(const Slots Settings::*slots, FiredAt& firedAt,
                                const QDateTime& second, void (PowerCommands::*start)(),
                                const QString& question)
{
    const QString text = second.time().toString(vocab::kTimeFormat);
    const QString firedKey = second.toString(vocab::kStampFormat);
    const auto matches = [&](const Slot& slot) { return slot.switchedOn && slot.time == text; };

    const Slots& kind = m_settings.*slots;
    bool due = false;
    for (int i = 0; i < kSlotCount; ++i)
        due = due || (matches(kind[i]) && firedAt[i] != firedKey);
    if (!due)
        return;
    // Every slot of this kind holding the same time counts as fired: one command per second.
    for (int i = 0; i < kSlotCount; ++i) {
        if (matches(kind[i]))
            firedAt[i] = firedKey;
    }

    // The command comes first so the computer goes down even when nobody answers.
    (m_commands.*start)();
    // confirm may run an event loop that re-enters tick; the slots are already marked, so they do
    // not fire a second time.
    if (!m_prompter.confirm(question))
        m_commands.abort();
}
