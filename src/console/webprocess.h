#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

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

    // A console started when one is asked for, by --web (`listen`) or by [Web] Listen= of the
    // folder's settings (`configuredListen`); none otherwise.
    static std::unique_ptr<WebProcess> startIfWanted(const QString& program, const QString& dataDir,
                                                     const QString& listen, const QString& configuredListen,
                                                     Reporter line, Reporter problem);

    void start();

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
    bool m_stopping = false;
};
