#pragma once

#include <QObject>
#include <QString>
#include <chrono>

class QLocalServer;

// A second start of the window on a Data folder that a window runs on already brings that window
// to the front instead of opening nothing. The running window listens on a local socket named
// after its folder, in the user's private runtime folder; the second start asks it to show
// itself and ends once it has answered. A headless scheduler does not listen: the second start
// then still hears of it as "already running".
class ShowRequests : public QObject {
    Q_OBJECT
public:
    explicit ShowRequests(QString dataDir, QObject* parent = nullptr);
    ~ShowRequests() override;

    // Starts listening; false, with errorText(), when the socket cannot be made. Call only while
    // holding the folder's instance lock: a socket left by a holder that died is replaced.
    bool listen();
    QString errorText() const { return m_error; }

    // From the second start: asks the window running on `dataDir` to show itself; true once it
    // has said it did, false when no window answers within `timeout`.
    static bool askToShow(const QString& dataDir, std::chrono::milliseconds timeout);
    // The socket's path for a Data folder.
    static QString socketPath(const QString& dataDir);

Q_SIGNALS:
    void showRequested();

private:
    void serve();

    QString m_dataDir;
    QString m_error;
    QLocalServer* m_server = nullptr;
};
