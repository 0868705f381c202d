#include "web/webapi.h"

#include "console/importchecks.h"
#include "core/clock.h"
#include "core/datetext.h"
#include "schedule/bellforecast.h"
#include "schedule/planrules.h"
#include "schedule/mp3probe.h"
#include "service/planmessages.h"
#include "settings/inifile.h"
#include "store/database.h"
#include "store/planrecord.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/storeerror.h"
#include "store/vocabulary.h"
#include "web/passwordhash.h"
#include "web/schedulerlink.h"
#include "web/webplans.h"
#include "web/websessions.h"
#include "web/websettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <sodium.h>
#include <unistd.h>

namespace {

using Status = int;
constexpr Status kOk = 200, kBadRequest = 400, kUnauthorized = 401, kForbidden = 403,
                 kNotFound = 404, kMethodNotAllowed = 405, kConflict = 409, kTooLarge = 413,
                 kUnsupportedType = 415, kTooMany = 429, kServerError = 500, kUnavailable = 503;

WebResponse json(const QJsonObject& object, Status status = kOk)
{
    WebResponse response;
    response.status = status;
    response.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return response;
}

WebResponse json(const QJsonArray& array)
{
    WebResponse response;
    response.body = QJsonDocument(array).toJson(QJsonDocument::Compact);
    return response;
}

WebResponse failure(Status status, const QString& text)
{
    return json(QJsonObject{{QStringLiteral("error"), text}}, status);
}

// The request's JSON object; nullopt (and why in `error`) when the body is none.
std::optional<QJsonObject> bodyObject(const WebRequest& request, WebResponse& error)
{
    if (request.body.size() > WebApi::kMaxJsonBodyBytes) {
        error = failure(kTooLarge, QStringLiteral("the request is too large"));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        error = failure(kBadRequest, QStringLiteral("the body is not a JSON object"));
        return std::nullopt;
    }
    return document.object();
}

// A text field of the body: absent is `absent`; anything but a string is refused.
std::optional<QString> textField(const QJsonObject& body, const char* key, const QString& absent,
                                 WebResponse& error)
{
    const QJsonValue value = body.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return absent;
    if (!value.isString()) {
        error = failure(kBadRequest, QStringLiteral("%1 must be a text").arg(QLatin1String(key)));
        return std::nullopt;
    }
    return value.toString();
}

QJsonObject planObject(const Plan& plan)
{
    const PlanRecord record = storedtexts::recordOf(plan);
    return {{QStringLiteral("ID"), plan.id},
            {QStringLiteral("PlanType"), record.planType},
            {QStringLiteral("Status"), record.status},
            {QStringLiteral("Name"), record.planName},
            {QStringLiteral("PlayDate"), record.playDate},
            {QStringLiteral("BeginTime"), record.beginTime},
            {QStringLiteral("EndTime"), record.endTime},
            {QStringLiteral("MusicUrl"), record.musicUrl},
            {QStringLiteral("LimitBeginDate"), record.limitBeginDate},
            {QStringLiteral("LimitEndDate"), record.limitEndDate}};
}

QJsonObject holidayObject(const Holiday& holiday)
{
    const storedtexts::HolidayRecord record = storedtexts::recordOf(holiday);
    return {{QStringLiteral("ID"), holiday.id},
            {QStringLiteral("Status"), record.status},
            {QStringLiteral("Name"), record.name},
            {QStringLiteral("BeginDate"), record.beginDate},
            {QStringLiteral("EndDate"), record.endDate}};
}

QJsonObject bellObject(const PlanRules::Bell& bell)
{
    return {{QStringLiteral("time"), bell.moment().toString(datetext::kStampFormat)},
            {QStringLiteral("type"), storedtexts::planTypeText(bell.plan.type)},
            {QStringLiteral("id"), bell.plan.id},
            {QStringLiteral("name"), bell.plan.name},
            {QStringLiteral("file"), bell.plan.musicUrl}};
}

// A decimal record ID; nullopt for any other text.
std::optional<qint64> idOf(const QString& text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok || id <= 0 || text != QString::number(id))
        return std::nullopt;
    return id;
}

QByteArray cookieValue(const QByteArray& cookieHeader, const QByteArray& name)
{
    for (const QByteArray& item : cookieHeader.split(';')) {
        const QByteArray pair = item.trimmed();
        if (pair.startsWith(name + '='))
            return pair.mid(name.size() + 1);
    }
    return {};
}

bool sameToken(const QByteArray& a, const QByteArray& b)
{
    return !a.isEmpty() && a.size() == b.size()
           && sodium_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

bool changes(const QByteArray& method)
{
    return method != "GET" && method != "HEAD";
}

const QString kMethodRefused = QStringLiteral("method not allowed");
const QString kNoSuchRoute = QStringLiteral("not found");

// A plans or holidays path no method of which matched: the list, one row, or one row's
// enable and disable are there, but not for this method; anything else is not there at all.
WebResponse refusedRoute(const QStringList& parts)
{
    const bool known = parts.size() <= 2
                       || (parts.size() == 3
                           && (parts.at(2) == QStringLiteral("enable") || parts.at(2) == QStringLiteral("disable")));
    return known ? failure(kMethodNotAllowed, kMethodRefused) : failure(kNotFound, kNoSuchRoute);
}


// A media type without its parameters, in lower case.
QByteArray mediaType(const QByteArray& contentType)
{
    return contentType.split(';').first().trimmed().toLower();
}

// The number the query gives for `key`, within [0, most]; `absent` when it gives none. Nullopt
// for anything else.
std::optional<int> queryNumber(const QUrlQuery& query, const QString& key, int absent, int most)
{
    if (!query.hasQueryItem(key))
        return absent;
    const QString text = query.queryItemValue(key);
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0 || text != QString::number(value))
        return std::nullopt;
    return std::min(value, most);
}

// The offset and limit a list is asked for; nullopt (and why in `error`) when they are no numbers.
std::optional<std::pair<int, int>> pageOf(const WebRequest& request, WebResponse& error)
{
    const std::optional<int> offset = queryNumber(request.query, QStringLiteral("offset"), 0, INT_MAX);
    const std::optional<int> limit =
        queryNumber(request.query, QStringLiteral("limit"), WebApi::kDefaultPage, WebApi::kMaxPage);
    if (!offset || !limit) {
        error = failure(kBadRequest, QStringLiteral("offset and limit must be whole numbers"));
        return std::nullopt;
    }
    return std::pair{*offset, *limit};
}

WebResponse pageAnswer(qint64 total, int offset, int limit, const QJsonArray& rows)
{
    return json(QJsonObject{{QStringLiteral("total"), total},
                            {QStringLiteral("offset"), offset},
                            {QStringLiteral("limit"), limit},
                            {QStringLiteral("rows"), rows}});
}

// The declared length of a body; -1 when the headers give none.
qint64 declaredLength(const WebRequest& head)
{
    bool ok = false;
    const qint64 length = head.headers.value("content-length").toLongLong(&ok);
    return ok ? length : -1;
}

// Whether a request may carry a body of `most` bytes; a refusal when its headers say more.
WebAdmission bodyOf(const WebRequest& head, qint64 most)
{
    WebAdmission admission;
    admission.maxBodyBytes = most;
    if (declaredLength(head) > most)
        admission.refusal = failure(kTooLarge, QStringLiteral("the request is too large"));
    return admission;
}

const QString kSchedulerSilent = QStringLiteral("调度程序未响应");

} // namespace

WebApi::WebApi(const Parts& parts, bool secure) : m_parts(parts), m_secure(secure) {}

WebAdmission WebApi::admit(const WebRequest& head)
{
    const auto refuse = [](WebResponse response) {
        WebAdmission admission;
        admission.refusal = std::move(response);
        return admission;
    };
    if (!head.path.startsWith(QStringLiteral("/api/"))) {
        if (head.method != "GET" && head.method != "HEAD")
            return refuse(failure(kMethodNotAllowed, kMethodRefused));
        return {};
    }
    const QByteArray type = mediaType(head.headers.value("content-type"));
    const bool hasBody = declaredLength(head) > 0 || head.headers.contains("transfer-encoding");
    if (head.path == QStringLiteral("/api/login")) {
        if (head.method != "POST")
            return refuse(failure(kMethodNotAllowed, kMethodRefused));
        // A form or a text body could be posted by any page the operator opens.
        if (type != "application/json")
            return refuse(failure(kUnsupportedType, QStringLiteral("the body must be application/json")));
        return bodyOf(head, kMaxJsonBodyBytes);
    }
    const QByteArray token = cookieValue(head.headers.value("cookie"), kSessionCookie);
    const std::optional<WebSessions::Session> session = m_parts.sessions.find(token);
    if (!session)
        return refuse(failure(kUnauthorized, QStringLiteral("not logged in")));
    if (changes(head.method) && !sameToken(head.headers.value("x-csrf-token"), session->csrf))
        return refuse(failure(kForbidden, QStringLiteral("the X-CSRF-Token header is missing or wrong")));
    if (head.path == QStringLiteral("/api/music") && head.method == "POST") {
        if (type != "multipart/form-data")
            return refuse(failure(kUnsupportedType, QStringLiteral("the body must be multipart/form-data")));
        WebAdmission admission = bodyOf(head, kMaxUploadBodyBytes);
        if (admission.refusal)
            admission.refusal = failure(kTooLarge, QStringLiteral("文件超过 %1 MB").arg(kMaxUploadBytes / (1024 * 1024)));
        const QString folder = musicFolder();
        if (!admission.refusal && !QDir().mkpath(folder))
            admission.refusal = failure(kServerError, QStringLiteral("cannot make the music folder %1").arg(folder));
        admission.uploadFolder = folder;
        return admission;
    }
    if (!changes(head.method))
        return bodyOf(head, 0);
    if (hasBody && type != "application/json")
        return refuse(failure(kUnsupportedType, QStringLiteral("the body must be application/json")));
    return bodyOf(head, kMaxJsonBodyBytes);
}

WebResponse WebApi::handle(const WebRequest& request)
{
    if (!request.path.startsWith(QStringLiteral("/api/")))
        return page(request.path);
    const QStringList parts = request.path.mid(5).split(QLatin1Char('/'));
    if (parts == QStringList{QStringLiteral("login")})
        return login(request);
    // admit() let only a live session through; the find also counts as its use.
    const QByteArray token = cookieValue(request.headers.value("cookie"), kSessionCookie);
    if (!m_parts.sessions.find(token))
        return failure(kUnauthorized, QStringLiteral("not logged in"));
    try {
        return api(request, parts, token);
    } catch (const StoreError& error) {
        return failure(kServerError, error.text());
    }
}

WebResponse WebApi::page(const QString& path) const
{
    static const QHash<QString, std::pair<QString, QByteArray>> kFiles = {
        {QStringLiteral("/"), {QStringLiteral(":/web/index.html"), "text/html; charset=utf-8"}},
        {QStringLiteral("/app.js"), {QStringLiteral(":/web/app.js"), "text/javascript; charset=utf-8"}},
        {QStringLiteral("/app.css"), {QStringLiteral(":/web/app.css"), "text/css; charset=utf-8"}},
    };
    const auto it = kFiles.constFind(path);
    if (it == kFiles.constEnd())
        return failure(kNotFound, kNoSuchRoute);
    QFile file(it->first);
    if (!file.open(QIODevice::ReadOnly))
        return failure(kServerError, QStringLiteral("the page is missing from the program"));
    WebResponse response;
    response.contentType = it->second;
    response.body = file.readAll();
    return response;
}

WebResponse WebApi::login(const WebRequest& request)
{
    WebSessions& sessions = m_parts.sessions;
    const auto tooMany = [](qint64 seconds, const QString& text) {
        WebResponse response = failure(kTooMany, text);
        response.headers << qMakePair(QByteArray("Retry-After"), QByteArray::number(seconds));
        return response;
    };
    const QString blockedText = QStringLiteral("too many wrong passwords; try again in a minute");
    if (sessions.blocked(request.peer))
        return tooMany(WebSessions::kBlockMs / 1000, blockedText);
    WebResponse error;
    const std::optional<QJsonObject> body = bodyObject(request, error);
    if (!body)
        return error;
    const std::optional<QString> password = textField(*body, "password", QString(), error);
    if (!password)
        return error;
    if (!sessions.takePasswordCheck())
        return tooMany(1, QStringLiteral("too many logins at once; try again in a second"));
    const QString hash = m_parts.config.readString(websettings::kSection, websettings::kPasswordHash);
    if (!passwordhash::verify(hash, password->toUtf8())) {
        if (sessions.failed(request.peer))
            return tooMany(WebSessions::kBlockMs / 1000, blockedText);
        return failure(kUnauthorized, QStringLiteral("wrong password"));
    }
    const WebSessions::Session session = sessions.open();
    WebResponse response = json(QJsonObject{{QStringLiteral("csrf"), QString::fromLatin1(session.csrf)}});
    response.headers << qMakePair(QByteArray("Set-Cookie"),
                                  kSessionCookie + '=' + session.token + "; HttpOnly; SameSite=Strict; Path=/"
                                      + (m_secure ? "; Secure" : ""));
    return response;
}

WebResponse WebApi::api(const WebRequest& request, const QStringList& parts, const QByteArray& token)
{
    const QString& head = parts.first();
    const QByteArray& method = request.method;
    if (head == QStringLiteral("logout") && parts.size() == 1) {
        if (method != "POST")
            return failure(kMethodNotAllowed, kMethodRefused);
        m_parts.sessions.close(token);
        WebResponse response = json(QJsonObject{});
        response.headers << qMakePair(QByteArray("Set-Cookie"),
                                      kSessionCookie + "=; Max-Age=0; HttpOnly; SameSite=Strict; Path=/"
                                          + (m_secure ? "; Secure" : ""));
        return response;
    }
    if (head == QStringLiteral("state") && parts.size() == 1)
        return method == "GET" ? state() : failure(kMethodNotAllowed, kMethodRefused);
    if (head == QStringLiteral("plans"))
        return plans(request, parts);
    if (head == QStringLiteral("holidays"))
        return holidays(request, parts);
    if (head == QStringLiteral("log") && parts.size() == 1)
        return method == "GET" ? log(request) : failure(kMethodNotAllowed, kMethodRefused);
    if (head == QStringLiteral("playing") && parts.size() == 3 && parts.at(2) == QStringLiteral("stop"))
        return method == "POST" ? stopRow(request, parts.at(1)) : failure(kMethodNotAllowed, kMethodRefused);
    if (head == QStringLiteral("music") && parts.size() == 1) {
        if (method == "GET")
            return music();
        if (method == "POST")
            return upload(request);
        return failure(kMethodNotAllowed, kMethodRefused);
    }
    return failure(kNotFound, kNoSuchRoute);
}

WebResponse WebApi::state()
{
    m_parts.plans.refresh();
    PlanRules& rules = m_parts.plans.rules();
    const QDateTime now = m_parts.clock.now();
    QJsonObject object{{QStringLiteral("now"), now.toString(datetext::kStampFormat)}};
    const QList<PlanRules::Bell> todayBells = rules.bellsOn(now.date());
    QJsonArray coming;
    int rung = 0;
    std::optional<PlanRules::Bell> next;
    for (const PlanRules::Bell& bell : todayBells) {
        if (bell.moment() <= now) {
            ++rung;
            continue;
        }
        if (!next)
            next = bell;
        if (coming.size() < kMaxComingBells)
            coming << bellObject(bell);
    }
    if (!next)
        next = rules.nextBell(now.date().addDays(1).startOfDay());
    if (next) {
        QJsonObject bell = bellObject(*next);
        bell.insert(QStringLiteral("countdown"), BellForecast::countdownText(now, next->moment()));
        object.insert(QStringLiteral("next"), bell);
    } else {
        object.insert(QStringLiteral("next"), QJsonValue::Null);
    }
    object.insert(QStringLiteral("today"), coming);
    object.insert(QStringLiteral("todayRung"), rung);
    const std::optional<QJsonObject> scheduler = m_parts.scheduler.ask({{QStringLiteral("op"), QStringLiteral("state")}});
    object.insert(QStringLiteral("scheduler"), scheduler.has_value());
    object.insert(QStringLiteral("playing"), scheduler ? scheduler->value(QStringLiteral("playing")).toArray() : QJsonArray());
    object.insert(QStringLiteral("holiday"), rules.isHoliday(now.date()));
    return json(object);
}

const Plan* WebApi::findPlan(const QString& idText) const
{
    const std::optional<qint64> id = idOf(idText);
    for (const PlanType type : kPlanTypeOrder) {
        if (const Plan* plan = id ? m_parts.plans.book().plan(type, *id) : nullptr)
            return plan;
    }
    return nullptr;
}

WebResponse WebApi::answer(const PlanService::Outcome& outcome, const std::optional<QString>& warning) const
{
    using Problem = PlanService::Problem;
    if (outcome.ok())
        return json(QJsonObject{{QStringLiteral("message"), outcome.text}});
    if (outcome.problem == Problem::Declined && warning)
        return json(QJsonObject{{QStringLiteral("error"), *warning}, {QStringLiteral("warning"), *warning}},
                    kConflict);
    if (outcome.problem == Problem::StoreFailed) {
        const QString text = !outcome.text.isEmpty() ? outcome.text : m_parts.plans.lastStoreError();
        return failure(kServerError, text.isEmpty() ? QStringLiteral("the store refused the change") : text);
    }
    return failure(kBadRequest, outcome.text);
}

QString WebApi::musicPathRefusal(const QString& musicUrl) const
{
    const QString path = musicUrl.trimmed();
    const QString folder = QDir::cleanPath(QDir(musicFolder()).absolutePath());
    if (QDir::isAbsolutePath(path) && QDir::cleanPath(path).startsWith(folder + QLatin1Char('/')))
        return {};
    for (const PlanType type : kPlanTypeOrder) {
        for (const Plan& plan : m_parts.plans.book().plans(type)) {
            if (plan.musicUrl == path)
                return {};
        }
    }
    // Said without looking at the path: the console tells nothing of files elsewhere.
    return QStringLiteral("音乐文件须在音乐文件夹 %1 中，或已被某个计划使用").arg(folder);
}

WebResponse WebApi::plans(const WebRequest& request, const QStringList& parts)
{
    const QByteArray& method = request.method;
    WebPlans& webPlans = m_parts.plans;
    webPlans.refresh();
    PlanService& service = webPlans.service();
    if (parts.size() == 1 && method == "GET") {
        WebResponse error;
        const std::optional<std::pair<int, int>> page = pageOf(request, error);
        if (!page)
            return error;
        const auto [offset, limit] = *page;
        QJsonArray rows;
        qint64 total = 0;
        for (const PlanType type : kPlanTypeOrder) {
            const QList<Plan>& list = webPlans.book().plans(type);
            for (qint64 i = std::max<qint64>(0, offset - total); i < list.size() && rows.size() < limit; ++i)
                rows << planObject(list.at(i));
            total += list.size();
        }
        return pageAnswer(total, offset, limit, rows);
    }
    const Plan* existing = parts.size() >= 2 ? findPlan(parts.at(1)) : nullptr;
    if (parts.size() == 3 && method == "POST"
        && (parts.at(2) == QStringLiteral("enable") || parts.at(2) == QStringLiteral("disable"))) {
        if (!existing)
            return failure(kNotFound, QStringLiteral("no such plan"));
        return answer(service.setPlanStatus(existing->type, existing->id,
                                            parts.at(2) == QStringLiteral("enable") ? PlanStatus::Enabled
                                                                                   : PlanStatus::Disabled));
    }
    if (parts.size() == 2 && method == "DELETE") {
        if (!existing)
            return failure(kNotFound, QStringLiteral("no such plan"));
        return answer(service.deletePlans(existing->type, existing->id));
    }
    const bool add = parts.size() == 1 && method == "POST";
    const bool edit = parts.size() == 2 && method == "PUT";
    if (!add && !edit)
        return refusedRoute(parts);
    if (edit && !existing)
        return failure(kNotFound, QStringLiteral("no such plan"));

    WebResponse error;
    const std::optional<QJsonObject> body = bodyObject(request, error);
    if (!body)
        return error;
    const QString typeNow = edit ? storedtexts::planTypeText(existing->type) : QString();
    std::optional<QString> fields[8];
    const char* const keys[8] = {"PlanType", "Name",     "PlayDate",       "BeginTime",
                                 "EndTime",  "MusicUrl", "LimitBeginDate", "LimitEndDate"};
    for (int i = 0; i < 8; ++i) {
        const QString absent = i == 0 ? typeNow : i >= 6 ? vocab::kUnlimited : QString();
        fields[i] = textField(*body, keys[i], absent, error);
        if (!fields[i])
            return error;
    }
    if (edit && *fields[0] != typeNow)
        return failure(kBadRequest, QStringLiteral("a plan keeps its type"));
    const PlanRecord record{edit ? QString::number(existing->id) : QString(),
                            *fields[0],
                            edit ? storedtexts::statusText(existing->status) : vocab::kStatusEnabled,
                            *fields[1],
                            *fields[2],
                            *fields[3],
                            *fields[4],
                            *fields[5],
                            *fields[6],
                            *fields[7]};
    if (const QString why = importchecks::checkPlan(record); !why.isEmpty())
        return failure(kBadRequest, why);
    if (const QString why = musicPathRefusal(record.musicUrl); !why.isEmpty() && !record.musicUrl.trimmed().isEmpty())
        return failure(kBadRequest, why);
    const Plan plan = storedtexts::planFrom(record);
    // The editors ask before saving a plan with a warning; here the caller says so beforehand.
    const bool confirmed = body->value(QStringLiteral("confirm")).toBool(false);
    std::optional<QString> warning;
    const PlanService::Confirm confirm = [&](const QString& text) {
        if (!confirmed && !warning)
            warning = text;
        return confirmed;
    };
    return answer(add ? service.addPlan(plan, confirm) : service.updatePlan(plan, confirm), warning);
}

WebResponse WebApi::holidays(const WebRequest& request, const QStringList& parts)
{
    const QByteArray& method = request.method;
    m_parts.plans.refresh();
    const PlanBook& book = m_parts.plans.book();
    PlanService& service = m_parts.plans.service();
    if (parts.size() == 1 && method == "GET") {
        QJsonArray rows;
        for (const Holiday& holiday : book.holidays())
            rows << holidayObject(holiday);
        return json(rows);
    }
    const std::optional<qint64> id = parts.size() >= 2 ? idOf(parts.at(1)) : std::nullopt;
    const Holiday* existing = id ? book.holiday(*id) : nullptr;
    if (parts.size() == 3 && method == "POST"
        && (parts.at(2) == QStringLiteral("enable") || parts.at(2) == QStringLiteral("disable"))) {
        if (!existing)
            return failure(kNotFound, QStringLiteral("no such holiday"));
        return answer(service.setHolidayStatus(existing->id, parts.at(2) == QStringLiteral("enable")
                                                                  ? PlanStatus::Enabled
                                                                  : PlanStatus::Disabled));
    }
    if (parts.size() == 2 && method == "DELETE") {
        if (!existing)
            return failure(kNotFound, QStringLiteral("no such holiday"));
        return answer(service.deleteHolidays(existing->id));
    }
    const bool add = parts.size() == 1 && method == "POST";
    const bool edit = parts.size() == 2 && method == "PUT";
    if (!add && !edit)
        return refusedRoute(parts);
    if (edit && !existing)
        return failure(kNotFound, QStringLiteral("no such holiday"));

    WebResponse error;
    const std::optional<QJsonObject> body = bodyObject(request, error);
    if (!body)
        return error;
    std::optional<QString> fields[3];
    const char* const keys[3] = {"Name", "BeginDate", "EndDate"};
    for (int i = 0; i < 3; ++i) {
        fields[i] = textField(*body, keys[i], QString(), error);
        if (!fields[i])
            return error;
    }
    const QString status = edit ? storedtexts::statusText(existing->status) : vocab::kStatusEnabled;
    if (const QString why = importchecks::checkHoliday({*fields[0], status, *fields[1], *fields[2]});
        !why.isEmpty())
        return failure(kBadRequest, why);
    const Holiday holiday = storedtexts::holidayFrom(
        {edit ? QString::number(existing->id) : QString(), status, *fields[0], *fields[1], *fields[2]});
    return answer(add ? service.addHoliday(holiday) : service.updateHoliday(holiday));
}

WebResponse WebApi::log(const WebRequest& request)
{
    WebResponse error;
    const std::optional<std::pair<int, int>> page = pageOf(request, error);
    if (!page)
        return error;
    const auto [offset, limit] = *page;
    const bool all = request.query.queryItemValue(QStringLiteral("all")) == QStringLiteral("1");
    const std::optional<QString> day =
        all ? std::nullopt : std::optional(datetext::dateToText(m_parts.clock.now().date()));
    ResultTable counted = m_parts.db.query(statements::countLog(day));
    const qint64 total = counted.eof() ? 0 : counted.fieldText(QStringLiteral("Total")).toLongLong();
    QJsonArray records;
    for (ResultTable rows = m_parts.db.query(statements::selectLogPage(day, offset, limit)); !rows.eof(); rows.next()) {
        QJsonObject record{{QStringLiteral("CreateTime"), rows.fieldText(QStringLiteral("CreateTime"))}};
        for (const QString& column : kPlanColumnNames) {
            const QString key = column == QStringLiteral("PlanName") ? QStringLiteral("Name") : column;
            if (column == QStringLiteral("ID"))
                record.insert(key, rows.fieldText(column).toLongLong());
            else
                record.insert(key, rows.fieldText(column));
        }
        records << record;
    }
    return pageAnswer(total, offset, limit, records);
}

WebResponse WebApi::stopRow(const WebRequest& request, const QString& rowText)
{
    bool ok = false;
    const int row = rowText.toInt(&ok);
    if (!ok || row < 0 || rowText != QString::number(row))
        return failure(kNotFound, QStringLiteral("no such row in the playing list"));
    WebResponse error;
    const std::optional<QJsonObject> body = bodyObject(request, error);
    if (!body)
        return error;
    const std::optional<QJsonObject> reply = m_parts.scheduler.ask({{QStringLiteral("op"), QStringLiteral("stop")},
                                                                     {QStringLiteral("row"), row},
                                                                     {QStringLiteral("type"), body->value(QStringLiteral("type"))},
                                                                     {QStringLiteral("id"), body->value(QStringLiteral("id"))}});
    if (!reply)
        return failure(kUnavailable, kSchedulerSilent);
    if (reply->contains(QStringLiteral("error")))
        return failure(kConflict, reply->value(QStringLiteral("error")).toString());
    return json(QJsonObject{});
}

QString WebApi::musicFolder() const
{
    const QString configured = m_parts.config.readString(websettings::kSection, websettings::kMusicFolder).trimmed();
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
}

WebResponse WebApi::music() const
{
    const QString folder = musicFolder();
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.mp3")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name);
    QJsonArray files;
    for (const QFileInfo& file : dir.entryInfoList())
        files << QJsonObject{{QStringLiteral("name"), file.fileName()},
                             {QStringLiteral("path"), file.absoluteFilePath()},
                             {QStringLiteral("size"), file.size()}};
    return json(QJsonObject{{QStringLiteral("folder"), folder}, {QStringLiteral("files"), files}});
}

QString WebApi::cleanFileName(const QString& sent)
{
    QString name = sent;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    const QString suffix = QStringLiteral(".mp3");
    if (name.endsWith(suffix, Qt::CaseInsensitive))
        name.chop(suffix.size());
    name = name.trimmed();
    // A file name has at most 255 bytes; whole characters are taken off the end.
    while (!name.isEmpty() && (name + suffix).toUtf8().size() > 255)
        name.chop(name.back().isLowSurrogate() && name.size() > 1 ? 2 : 1);
    name = name.trimmed();
    if (name.isEmpty())
        return {};
    return name + suffix;
}

WebResponse WebApi::upload(const WebRequest& request)
{
    if (!request.upload || request.upload->stagedPath.isEmpty())
        return failure(kBadRequest, QStringLiteral("the form has no field \"file\""));
    const WebUpload& file = *request.upload;
    const bool replace = request.query.queryItemValue(QStringLiteral("replace")) == QStringLiteral("1")
                         || file.fields.value(QStringLiteral("replace")) == "1";
    const QString name = cleanFileName(file.sentName);
    if (name.isEmpty())
        return failure(kBadRequest, QStringLiteral("the file has no usable name"));

    const QString target = QDir(musicFolder()).filePath(name);
    const auto exists = [&] {
        return json(QJsonObject{{QStringLiteral("error"), QStringLiteral("文件已存在: ") + name},
                                {QStringLiteral("exists"), true}},
                    kConflict);
    };
    if (QFileInfo::exists(target) && !replace)
        return exists();
    // The server wrote it beside its place under a hidden name; it is checked there, then given
    // its name at once.
    if (!mp3probe::decodesAsMp3(file.stagedPath))
        return failure(kBadRequest, QStringLiteral("音乐文件%1: %2").arg(planmessages::kMusicFileNotMp3, name));
    QFile::setPermissions(file.stagedPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray from = QFile::encodeName(file.stagedPath);
    const QByteArray to = QFile::encodeName(target);
    // link() never replaces a file; rename() replaces it in one step when that was asked for.
    if (replace ? ::rename(from.constData(), to.constData()) != 0
                : ::link(from.constData(), to.constData()) != 0) {
        if (errno == EEXIST)
            return exists();
        return failure(kServerError, QStringLiteral("cannot store %1: %2").arg(target, QString::fromLocal8Bit(strerror(errno))));
    }
    return json(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("path"), target}});
}
