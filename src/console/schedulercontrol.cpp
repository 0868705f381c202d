/*
 * Serves a line-based JSON control protocol on a local socket in the data folder. Another process
 * can read the playing queue, ask for a reload, or stop one queued row. listen opens the server
 * once. accept refuses connections beyond kMaxConnections or from another user. serve answers a
 * single request line on each socket under a deadline and then disconnects. answer dispatches on
 * "op". Reload requests go through the single-shot m_reload timer, so reloadNow starts at least
 * kReloadGapMs after the previous one.
 */
#include "console/schedulercontrol.h"

#include "console/foldersocket.h"
#include "domain/playqueue.h"
#include "model/mainmodel.h"
#include "schedule/playback.h"
#include "store/storedtexts.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

// Every refusal is an object with a single "error" text.
QJsonObject refusal(const QString& text)
{
    return {{QStringLiteral("error"), text}};
}

} // namespace

SchedulerControl::SchedulerControl(MainModel& model, QString dataDir, QObject* parent)
    : QObject(parent), m_model(model), m_dataDir(std::move(dataDir))
{
    // Single-shot, so each time scheduleReload starts it, one reload follows.
    m_reload.setSingleShot(true);
    connect(&m_reload, &QTimer::timeout, this, &SchedulerControl::reloadNow);
}

SchedulerControl::~SchedulerControl() = default;

QString SchedulerControl::socketPath(const QString& dataDir)
{
    return folderSocketPath(dataDir, QStringLiteral("zivevediza-control"));
}

bool SchedulerControl::listen()
{
    // Later calls reuse the open server.
    if (m_server)
        return true;
    QLocalServer* server = listenPrivately(socketPath(m_dataDir), this, m_error);
    if (!server)
        return false;
    // Caps the connections the server queues before accept takes them.
    server->setMaxPendingConnections(kMaxConnections);
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SchedulerControl::accept);
    return true;
}

void SchedulerControl::accept()
{
    // Takes every pending connection. A refused socket is aborted and deleted later, and it never
    // counts in m_open.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (m_open >= kMaxConnections || !peerIsOwnUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void SchedulerControl::serve(QLocalSocket* socket)
{
    // m_open counts served sockets and is lowered in the disconnected handler.
    ++m_open;
    // Parented to the socket, so it is deleted with it. It aborts the socket after kDeadlineMs,
    // whether or not a line arrived.
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, &QLocalSocket::abort);
    deadline->start(kDeadlineMs);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        --m_open;
        socket->deleteLater();
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        // Waits for a whole line. Unterminated input larger than kMaxLineBytes aborts the socket
        // instead of growing its buffer.
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kMaxLineBytes)
                socket->abort();
            return;
        }
        const QByteArray line = socket->readLine(kMaxLineBytes + 1);
        // Text that is not JSON gives a null document, which is not an object and is refused.
        const QJsonDocument request = QJsonDocument::fromJson(line);
        const QJsonObject reply =
            request.isObject() ? answer(request.object()) : refusal(QStringLiteral("not a JSON object"));
        // Small enough for the socket's buffer: written without waiting for the reader.
        socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
        socket->disconnectFromServer();
    });
}

QJsonObject SchedulerControl::answer(const QJsonObject& request)
{
    // A request without a string "op" yields an empty text and gets "unknown request".
    const QString op = request.value(QStringLiteral("op")).toString();
    const PlayQueue& queue = m_model.queue();
    if (op == QStringLiteral("state")) {
        QJsonArray rows;
        // At most kMaxRows rows are listed, but "rows" reports the full queue size, so a client
        // can tell when the list was cut.
        for (int row = 0; row < queue.size() && row < kMaxRows; ++row) {
            const Plan& plan = queue.at(row)->plan;
            const PlanRecord record = storedtexts::recordOf(plan);
            rows << QJsonObject{{QStringLiteral("ROW"), row},
                                {QStringLiteral("ID"), plan.id},
                                {QStringLiteral("PlanType"), record.planType},
                                {QStringLiteral("Status"), storedtexts::statusText(queue.at(row)->state)},
                                {QStringLiteral("Name"), record.planName},
                                {QStringLiteral("PlayDate"), record.playDate},
                                {QStringLiteral("BeginTime"), record.beginTime},
                                {QStringLiteral("EndTime"), record.endTime},
                                {QStringLiteral("MusicUrl"), record.musicUrl}};
        }
        return {{QStringLiteral("playing"), rows}, {QStringLiteral("rows"), queue.size()}};
    }
    if (op == QStringLiteral("reload")) {
        scheduleReload();
        return {{QStringLiteral("ok"), true}};
    }
    if (op == QStringLiteral("stop")) {
        // A missing "row" reads as -1.
        const int row = request.value(QStringLiteral("row")).toInt(-1);
        const PlayQueue::Row* queued = queue.at(row);
        // The row is named with its plan, so a list that moved on meanwhile stops nothing else.
        if (!queued || queued->plan.id != request.value(QStringLiteral("id")).toInteger(-1)
            || storedtexts::planTypeText(queued->plan.type) != request.value(QStringLiteral("type")).toString())
            return refusal(QCoreApplication::translate("SchedulerControl", "The playing list has changed; refresh and try again"));
        // A false from guarded means the stop did not complete, and the client gets a refusal
        // instead of "ok".
        if (!m_model.guarded([&] { m_model.playback().stopRow(row); }))
            return refusal(QStringLiteral("the row could not be stopped"));
        return {{QStringLiteral("ok"), true}};
    }
    return refusal(QStringLiteral("unknown request"));
}

void SchedulerControl::scheduleReload()
{
    if (m_reload.isActive())
        return;
    // With no earlier reload, `since` equals the gap, so the timer fires at once. For example,
    // with a 1000 ms gap and a reload 300 ms ago, the timer waits 700 ms. Requests that arrive
    // while it waits add nothing.
    const qint64 since = m_sinceReload.isValid() ? m_sinceReload.elapsed() : kReloadGapMs;
    m_reload.start(static_cast<int>(std::max<qint64>(0, kReloadGapMs - since)));
}

void SchedulerControl::reloadNow()
{
    // The clock restarts when the reload begins, so the gap is measured from reload start to
    // reload start.
    m_sinceReload.start();
    // Reloads every plan list in kPlanTypeOrder, then the holiday list.
    for (const PlanType type : kPlanTypeOrder)
        m_model.loadPlanList(type);
    m_model.loadHolidayList();
}
