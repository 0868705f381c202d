#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

// SIGTERM, SIGINT and SIGHUP (the terminal or the session gone) as a Qt signal. The handler only
// writes the signal's number into a socket pair; the event loop reads it and emits
// stopRequested, where the work can safely be done.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

Q_SIGNALS:
    void stopRequested(int signalNumber);

private:
    void readSignal();
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// A reader that has gone (a closed pipe, a journal restarted) only fails the write: SIGPIPE
// never ends the program. Caught by a handler that does nothing rather than ignored, so programs
// it starts get the usual SIGPIPE back.
void surviveBrokenPipes();
