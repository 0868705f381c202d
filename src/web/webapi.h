#pragma once

#include "service/planservice.h"
#include "web/webexchange.h"

#include <QJsonObject>
#include <QString>
#include <optional>

class Clock;
class Database;
class IniFile;
class SchedulerLink;
class WebPlans;
class WebSessions;

// The web console's answers: the page, and the JSON API under /api, each change through the
// plan service so it meets the editors' checks and words. What can be refused from a request's
// headers is refused there, before its body is read. Knows nothing of sockets.
class WebApi : public WebHandler {
public:
    // Largest upload kept, and the largest body read for one (the file with its form around it).
    static constexpr qint64 kMaxUploadBytes = 50LL * 1024 * 1024;
    static constexpr qint64 kMaxUploadBodyBytes = kMaxUploadBytes + 64 * 1024;
    static constexpr qint64 kMaxJsonBodyBytes = 1024 * 1024;
    // Rows of a list in one answer, unless asked for fewer; never more than kMaxPage.
    static constexpr int kDefaultPage = 200;
    static constexpr int kMaxPage = 1000;
    // Today's coming bells in the state.
    static constexpr int kMaxComingBells = 100;
    static inline const QByteArray kSessionCookie = "zvsession";

    struct Parts {
        WebPlans& plans;
        Database& db;
        const IniFile& config;
        const Clock& clock;
        WebSessions& sessions;
        const SchedulerLink& scheduler;
    };
    // `secure`: the console speaks HTTPS, so the cookie is marked Secure.
    WebApi(const Parts& parts, bool secure);

    WebAdmission admit(const WebRequest& head) override;
    WebResponse handle(const WebRequest& request) override;

    // The folder uploads go to and whose MP3 files are listed.
    QString musicFolder() const;
    // The name an uploaded file is stored by: no folders, no leading dots or blanks, no control
    // characters, ending in .mp3; empty when nothing usable is left.
    static QString cleanFileName(const QString& sent);

private:
    WebResponse page(const QString& path) const;
    WebResponse login(const WebRequest& request);
    WebResponse api(const WebRequest& request, const QStringList& parts, const QByteArray& token);
    WebResponse state();
    WebResponse plans(const WebRequest& request, const QStringList& parts);
    WebResponse holidays(const WebRequest& request, const QStringList& parts);
    WebResponse log(const WebRequest& request);
    WebResponse stopRow(const WebRequest& request, const QString& rowText);
    WebResponse music() const;
    WebResponse upload(const WebRequest& request);

    // Why a plan may not use the music file: it lies outside the music folder and no plan uses
    // it. Empty when it may.
    QString musicPathRefusal(const QString& musicUrl) const;
    // The plan of any type with the ID, as loaded.
    const Plan* findPlan(const QString& idText) const;
    // A 200 answer with the outcome's text, or its refusal.
    WebResponse answer(const PlanService::Outcome& outcome, const std::optional<QString>& warning = std::nullopt) const;

    Parts m_parts;
    bool m_secure;
};
