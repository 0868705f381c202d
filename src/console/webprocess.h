#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <functional>

// Starts the web console in a process of its own and starts it again when it ends, later each
// time it ends soon after its start. Nothing of what the console does reaches this process but
// its lines of output; it is never waited for.
class WebProcess : public QObject {
    Q_OBJECT
public:
    using Reporter = std::function<void(const QString&)>;
    static constexpr int kFirstDelayMs = 1000;
    static constexpr int kLongestDelayMs = 60 * 1000;
    static constexpr int kMaxLineBytes = 2000;

    // `program` is this executable. `line` hears each line the console writes; `problem` hears
    // why it will not start (it is then not started again).
    WebProcess(QString program, QString dataDir, QString listen, Reporter line, Reporter problem,
               QObject* parent = nullptr);
    ~WebProcess() override;

    // Whether a console is asked for: by --web, or by [Web] Listen= of the folder's settings.
    static bool wanted(const QString& listen, const QString& configuredListen);

    void start();
    qint64 processId() const { return m_process.processId(); }
    int starts() const { return m_starts; }

private:
    void readLines();
    void ended(int exitCode, QProcess::ExitStatus status);

    QString m_program;
    QString m_dataDir;
    QString m_listen;
    Reporter m_line;
    Reporter m_problem;
    QProcess m_process;
    QTimer m_restart;
    QElapsedTimer m_running;
    QString m_lastLine;
    int m_delayMs = kFirstDelayMs;
    int m_starts = 0;
    bool m_stopping = false;
};
