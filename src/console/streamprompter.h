#pragma once

#include "core/prompter.h"

class Clock;
class QIODevice;

// The prompter of a run without a screen: every box becomes one timestamped line on a device
// (standard error, which the journal keeps under systemd). The only questions such a run meets
// are those after a timed shutdown or restart has started, offering to call it off; with nobody
// there to call it off, it goes ahead, as it does under a window nobody answers. Questions are
// therefore written and answered so that nothing is called off.
// A line that cannot be written (the reader has gone) is dropped: nothing piles up and nothing
// waits for a reader.
class StreamPrompter : public Prompter {
public:
    // Syslog priorities, as the journal reads them at the start of a line.
    enum class Priority { Error = 3, Warning = 4, Info = 6 };

    // `journal`: the device is the journal's stream, and each line starts with its priority.
    StreamPrompter(const Clock& clock, QIODevice& device, bool journal = false)
        : m_clock(clock), m_device(device), m_journal(journal)
    {
    }

    // Writes the question; true: nothing is called off.
    bool confirm(const QString& text) override;
    void info(const QString& text) override;
    void error(const QString& text) override;
    void report(const QString& text) override;
    // A line each, the heading before each item, so the journal can be searched by line.
    void reportItems(const QString& heading, const QStringList& items) override;

    // One line: the present time, then the text with its line breaks written \n.
    void write(const QString& text, Priority priority);

private:
    const Clock& m_clock;
    QIODevice& m_device;
    const bool m_journal;
};
