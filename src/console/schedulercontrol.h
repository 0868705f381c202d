#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

class MainModel;
class QLocalServer;
class QLocalSocket;

// What the web console's process may ask a running scheduler, over a local socket of the Data
// folder that only the same user can reach: the playing list, a reload of the lists after it
// changed the store, and the stop of one row. One short JSON line in, one out, then the
// connection ends. The scheduler never waits for the asker: a connection has a second to say
// its line, a few at a time are served, and a reload runs at most once a second, so whatever
// happens on the other side no bell moves.
class SchedulerControl : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxConnections = 4;
    static constexpr int kMaxLineBytes = 1024;
    static constexpr int kDeadlineMs = 1000;
    static constexpr int kMaxRows = 100; // of the playing list in one answer
    static constexpr int kReloadGapMs = 1000;

    SchedulerControl(MainModel& model, QString dataDir, QObject* parent = nullptr);
    ~SchedulerControl() override;

    // Starts listening; false, with errorText(), when the socket cannot be made. Call only while
    // holding the folder's instance lock: a socket left by a holder that died is replaced.
    bool listen();
    QString errorText() const { return m_error; }

    static QString socketPath(const QString& dataDir);

    // The answer to one request; public so the rules can be checked without a socket.
    QJsonObject answer(const QJsonObject& request);

private:
    void accept();
    void serve(QLocalSocket* socket);
    void scheduleReload();
    void reloadNow();

    MainModel& m_model;
    QString m_dataDir;
    QString m_error;
    QLocalServer* m_server = nullptr;
    int m_open = 0;
    QTimer m_reload;
    QElapsedTimer m_sinceReload;
};
