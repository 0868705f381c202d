/*
 * Runs the web console as a child of this executable and restarts it when it ends, reading only
 * its standard error. The constructor wires the output and exit handling, and start launches the
 * child. readLines hands each line to the line reporter. ended either gives up through the problem
 * reporter or times a restart whose delay doubles. The destructor sets m_stopping first, so the
 * exit it causes starts nothing.
 */
#include "console/webprocess.h"

#include "console/commandline.h"

#include <QCoreApplication>

WebProcess::WebProcess(QString program, QString dataDir, QString listen, Reporter line, Reporter problem,
                       QObject* parent)
    : QObject(parent),
      m_program(std::move(program)),
      m_dataDir(std::move(dataDir)),
      m_listen(std::move(listen)),
      m_line(std::move(line)),
      m_problem(std::move(problem))
{
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setReadChannel(QProcess::StandardError);
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    connect(&m_process, &QProcess::readyReadStandardError, this, &WebProcess::readLines);
    connect(&m_process, &QProcess::finished, this, &WebProcess::ended);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A program that never started emits no finished(), so it counts as a crash and gets the
        // same delayed retry.
        if (error == QProcess::FailedToStart)
            ended(-1, QProcess::CrashExit);
    });
    m_restart.setSingleShot(true);
    connect(&m_restart, &QTimer::timeout, this, &WebProcess::start);
}

WebProcess::~WebProcess()
{
    m_stopping = true;
    m_restart.stop();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // A console that does not end at once is ended; the scheduler does not wait on it.
        if (!m_process.waitForFinished(500))
            m_process.kill();
        m_process.waitForFinished(500);
    }
}

std::unique_ptr<WebProcess> WebProcess::startIfWanted(const QString& program, const QString& dataDir,
                                                      const QString& listen, const QString& configuredListen,
                                                      Reporter line, Reporter problem)
{
    // When both are blank or only whitespace, no console is wanted.
    if (listen.trimmed().isEmpty() && configuredListen.trimmed().isEmpty())
        return nullptr;
    auto web = std::make_unique<WebProcess>(program, dataDir, listen, std::move(line), std::move(problem));
    web->start();
    return web;
}

void WebProcess::start()
{
    // This is also the restart timer's target, so after a stop, or while a process still runs, a
    // late timeout does nothing.
    if (m_stopping || m_process.state() != QProcess::NotRunning)
        return;
    QStringList arguments{QStringLiteral("web"), QStringLiteral("--data-dir"), m_dataDir};
    if (!m_listen.isEmpty())
        arguments << QStringLiteral("--web") << m_listen;
    m_running.start();
    m_process.start(m_program, arguments);
}

void WebProcess::readLines()
{
    while (m_process.canReadLine()) {
        QString line = QString::fromUtf8(m_process.readLine(kMaxLineBytes)).trimmed();
        static const QString kPrefix = QStringLiteral("zivevediza web: ");
        if (line.startsWith(kPrefix))
            line = line.mid(kPrefix.size());
        if (line.isEmpty())
            continue;
        m_lastLine = line;
        m_line(line);
    }
    // A line longer than any the console writes is not kept whole.
    if (m_process.bytesAvailable() > kMaxLineBytes)
        m_process.readAllStandardError();
}

void WebProcess::ended(int exitCode, QProcess::ExitStatus status)
{
    if (m_stopping)
        return;
    // Lines written just before the end are read first, so m_lastLine holds the console's last
    // line for the problem reporter.
    readLines();
    if (status == QProcess::NormalExit && exitCode == kExitWebRefused) {
        m_problem(m_lastLine);
        return;
    }
    // Ended soon after its start: wait longer each time, so a console that cannot run costs
    // nothing; one that ran a while is started again at once.
    if (m_running.isValid() && m_running.elapsed() > kLongestDelayMs)
        m_delayMs = kFirstDelayMs;
    m_line(QCoreApplication::translate("WebProcess", "The web console stopped (%1), restarts in %2 seconds")
               .arg(status == QProcess::CrashExit ? QCoreApplication::translate("WebProcess", "crashed")
                                                  : QString::number(exitCode))
               .arg(m_delayMs / 1000));
    m_restart.start(m_delayMs);
    m_delayMs = std::min(m_delayMs * 2, kLongestDelayMs);
}
