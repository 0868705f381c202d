#pragma once

#include "core/prompter.h"

class Clock;
class QTextStream;

// The prompter of a run without a screen: every box becomes one timestamped line on a stream
// (standard error, which the journal keeps under systemd). Nobody can answer a question, so
// every question is answered No.
class StreamPrompter : public Prompter {
public:
    StreamPrompter(const Clock& clock, QTextStream& stream) : m_clock(clock), m_stream(stream) {}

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
