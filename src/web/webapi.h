#pragma once

#include "domain/plan.h"
#include "service/planservice.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>
#include <optional>

class IniFile;
class MainModel;
class WebSessions;

// One request as the server received it: what the console's answer depends on.
struct WebRequest {
    QByteArray method; // upper case: GET, POST, PUT, DELETE, …
    QString path;
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    QString peer; // the client's address
};

struct WebResponse {
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
};

// The web console's answers: the page, and the JSON API under /api, each change through the
// model's plan service so it meets the editors' checks and words. Knows nothing of sockets.
class WebApi {
public:
    // Largest upload kept, and the largest body read for one (the file with its form around it).
    static constexpr qint64 kMaxUploadBytes = 50LL * 1024 * 1024;
    static constexpr qint64 kMaxUploadBodyBytes = kMaxUploadBytes + 64 * 1024;
    static constexpr qint64 kMaxJsonBodyBytes = 1024 * 1024;
    static inline const QByteArray kSessionCookie = "zvsession";

    // `secure`: the console speaks HTTPS, so the cookie is marked Secure.
    WebApi(MainModel& model, const IniFile& config, WebSessions& sessions, bool secure);

    WebResponse handle(const WebRequest& request);

    // The folder uploads go to and whose MP3 files are listed.
    QString musicFolder() const;
    // The name an uploaded file is stored by: no folders, no leading dots or blanks, no control
    // characters, ending in .mp3; empty when nothing usable is left.
    static QString cleanFileName(const QString& sent);

private:
    WebResponse page(const QString& path) const;
    WebResponse login(const WebRequest& request);
    WebResponse api(const WebRequest& request, const QStringList& parts, const QByteArray& token);
    WebResponse state() const;
    WebResponse plans(const WebRequest& request, const QStringList& parts);
    WebResponse holidays(const WebRequest& request, const QStringList& parts);
    WebResponse log(const WebRequest& request);
    WebResponse stopRow(const QString& rowText);
    WebResponse music() const;
    WebResponse upload(const WebRequest& request);

    // The plan of any type with the ID, as loaded.
    const Plan* findPlan(const QString& idText) const;
    // A 200 answer with the outcome's text, or its refusal.
    static WebResponse answer(const PlanService::Outcome& outcome,
                              const std::optional<QString>& warning = std::nullopt);

    MainModel& m_model;
    const IniFile& m_config;
    WebSessions& m_sessions;
    bool m_secure;
};
