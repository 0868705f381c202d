#pragma once

#include "core/prompter.h"

class Clock;
class QTextStream;

// The prompter of a run without a screen: every box becomes one timestamped line on a stream
// (standard error, which the journal keeps under systemd). The only questions such a run meets
// are those after a timed shutdown or restart has started, offering to call it off; with nobody
// there to call it off, it goes ahead, as it does under a window nobody answers. Questions are
// therefore written and answered so that nothing is called off.
class StreamPrompter : public Prompter {
public:
    StreamPrompter(const Clock& clock, QTextStream& stream) : m_clock(clock), m_stream(stream) {}

    // Writes the question; true: nothing is called off.
    bool confirm(const QString& text) override;
    void info(const QString& text) override;
    void error(const QString& text) override;
    void report(const QString& text) override;

    // One line: the present time, then the text with its line breaks written \n.
    void write(const QString& text);

private:
    const Clock& m_clock;
    QTextStream& m_stream;
};
