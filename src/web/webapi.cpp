#include "web/webapi.h"

#include "console/importchecks.h"
#include "core/clock.h"
#include "core/datetext.h"
#include "model/mainmodel.h"
#include "schedule/mp3probe.h"
#include "service/planmessages.h"
#include "settings/inifile.h"
#include "store/database.h"
#include "store/planrecord.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/storeerror.h"
#include "store/vocabulary.h"
#include "web/multipart.h"
#include "web/passwordhash.h"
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
                 kTooMany = 429, kServerError = 500;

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

} // namespace

WebApi::WebApi(MainModel& model, const IniFile& config, WebSessions& sessions, bool secure)
    : m_model(model), m_config(config), m_sessions(sessions), m_secure(secure)
{
}

WebResponse WebApi::handle(const WebRequest& request)
{
    if (!request.path.startsWith(QStringLiteral("/api/"))) {
        if (request.method != "GET" && request.method != "HEAD")
            return failure(kMethodNotAllowed, kMethodRefused);
        return page(request.path);
    }
    const QStringList parts = request.path.mid(5).split(QLatin1Char('/'));
    if (parts == QStringList{QStringLiteral("login")}) {
        if (request.method != "POST")
            return failure(kMethodNotAllowed, kMethodRefused);
        return login(request);
    }
    const QByteArray token = cookieValue(request.headers.value("cookie"), kSessionCookie);
    const std::optional<WebSessions::Session> session = m_sessions.find(token);
    if (!session)
        return failure(kUnauthorized, QStringLiteral("not logged in"));
    if (changes(request.method) && !sameToken(request.headers.value("x-csrf-token"), session->csrf))
        return failure(kForbidden, QStringLiteral("the X-CSRF-Token header is missing or wrong"));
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
    const auto tooMany = [] {
        WebResponse response = failure(kTooMany, QStringLiteral("too many wrong passwords; try again in a minute"));
        response.headers << qMakePair(QByteArray("Retry-After"),
                                      QByteArray::number(WebSessions::kBlockMs / 1000));
        return response;
    };
    if (m_sessions.blocked(request.peer))
        return tooMany();
    WebResponse error;
    const std::optional<QJsonObject> body = bodyObject(request, error);
    if (!body)
        return error;
    const std::optional<QString> password = textField(*body, "password", QString(), error);
    if (!password)
        return error;
    const QString hash = m_config.readString(websettings::kSection, websettings::kPasswordHash);
    if (!passwordhash::verify(hash, password->toUtf8())) {
        if (m_sessions.failed(request.peer))
            return tooMany();
        return failure(kUnauthorized, QStringLiteral("wrong password"));
    }
    const WebSessions::Session session = m_sessions.open();
    WebResponse response = json(QJsonObject{{QStringLiteral("csrf"), QString::fromLatin1(session.csrf)}});
    response.headers << qMakePair(QByteArray("Set-Cookie"),
                                  kSessionCookie + '=' + session.token
                                      + "; HttpOnly; SameSite=Strict; Path=/"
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
        m_sessions.close(token);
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
        return method == "POST" ? stopRow(parts.at(1)) : failure(kMethodNotAllowed, kMethodRefused);
    if (head == QStringLiteral("music") && parts.size() == 1) {
        if (method == "GET")
            return music();
        if (method == "POST")
            return upload(request);
        return failure(kMethodNotAllowed, kMethodRefused);
    }
    return failure(kNotFound, kNoSuchRoute);
}

WebResponse WebApi::state() const
{
    BellForecast& forecast = m_model.forecast();
    const QDateTime now = m_model.clock().now();
    QJsonObject object{{QStringLiteral("now"), now.toString(datetext::kStampFormat)}};
    if (const std::optional<PlanRules::Bell>& next = forecast.next()) {
        QJsonObject bell = bellObject(*next);
        bell.insert(QStringLiteral("countdown"), BellForecast::countdownText(now, next->moment()));
        object.insert(QStringLiteral("next"), bell);
    } else {
        object.insert(QStringLiteral("next"), QJsonValue::Null);
    }
    QJsonArray today;
    for (const PlanRules::Bell& bell : forecast.todayBells()) {
        QJsonObject item = bellObject(bell);
        item.insert(QStringLiteral("rung"), forecast.stateOf(bell) == BellForecast::MarkState::Rung);
        today << item;
    }
    object.insert(QStringLiteral("today"), today);
    QJsonArray playing;
    const PlayQueue& queue = m_model.queue();
    for (int row = 0; row < queue.size(); ++row) {
        QJsonObject item = planObject(queue.at(row)->plan);
        item.insert(QStringLiteral("ROW"), row);
        item.insert(QStringLiteral("Status"), storedtexts::statusText(queue.at(row)->state));
        playing << item;
    }
    object.insert(QStringLiteral("playing"), playing);
    object.insert(QStringLiteral("holiday"), forecast.holidayToday());
    return json(object);
}

const Plan* WebApi::findPlan(const QString& idText) const
{
    const std::optional<qint64> id = idOf(idText);
    for (const PlanType type : kPlanTypeOrder) {
        if (const Plan* plan = id ? m_model.book().plan(type, *id) : nullptr)
            return plan;
    }
    return nullptr;
}

WebResponse WebApi::answer(const PlanService::Outcome& outcome, const std::optional<QString>& warning)
{
    using Problem = PlanService::Problem;
    if (outcome.ok())
        return json(QJsonObject{{QStringLiteral("message"), outcome.text}});
    if (outcome.problem == Problem::Declined && warning)
        return json(QJsonObject{{QStringLiteral("error"), *warning}, {QStringLiteral("warning"), *warning}},
                    kConflict);
    if (outcome.problem == Problem::StoreFailed)
        return failure(kServerError, outcome.text.isEmpty() ? QStringLiteral("the store refused the change")
                                                            : outcome.text);
    return failure(kBadRequest, outcome.text);
}

WebResponse WebApi::plans(const WebRequest& request, const QStringList& parts)
{
    const QByteArray& method = request.method;
    PlanService& service = m_model.planService();
    if (parts.size() == 1 && method == "GET") {
        QJsonArray rows;
        for (const PlanType type : kPlanTypeOrder) {
            for (const Plan& plan : m_model.book().plans(type))
                rows << planObject(plan);
        }
        return json(rows);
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
    PlanService& service = m_model.planService();
    if (parts.size() == 1 && method == "GET") {
        QJsonArray rows;
        for (const Holiday& holiday : m_model.book().holidays())
            rows << holidayObject(holiday);
        return json(rows);
    }
    const std::optional<qint64> id = parts.size() >= 2 ? idOf(parts.at(1)) : std::nullopt;
    const Holiday* existing = id ? m_model.book().holiday(*id) : nullptr;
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
    const bool all = request.query.queryItemValue(QStringLiteral("all")) == QStringLiteral("1");
    ResultTable rows = m_model.database().query(statements::selectLog(
        all ? std::nullopt : std::optional(datetext::dateToText(m_model.clock().now().date()))));
    QJsonArray records;
    for (; !rows.eof(); rows.next()) {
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
    return json(records);
}

WebResponse WebApi::stopRow(const QString& rowText)
{
    bool ok = false;
    const int row = rowText.toInt(&ok);
    if (!ok || rowText != QString::number(row) || !m_model.queue().at(row))
        return failure(kNotFound, QStringLiteral("no such row in the playing list"));
    if (!m_model.guarded([&] { m_model.playback().stopRow(row); }))
        return failure(kServerError, QStringLiteral("the row could not be stopped"));
    return json(QJsonObject{});
}

QString WebApi::musicFolder() const
{
    const QString configured = m_config.readString(websettings::kSection, websettings::kMusicFolder).trimmed();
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
    const QString tooLarge = QStringLiteral("文件超过 %1 MB").arg(kMaxUploadBytes / (1024 * 1024));
    if (request.body.size() > kMaxUploadBodyBytes)
        return failure(kTooLarge, tooLarge);
    const QByteArray boundary = multipart::boundaryOf(request.headers.value("content-type"));
    const std::optional<QList<multipart::Part>> parts = multipart::parse(request.body, boundary);
    if (!parts)
        return failure(kBadRequest, QStringLiteral("the body is not multipart/form-data"));
    const multipart::Part* file = nullptr;
    bool replace = request.query.queryItemValue(QStringLiteral("replace")) == QStringLiteral("1");
    for (const multipart::Part& part : *parts) {
        if (part.name == QStringLiteral("file") && !file)
            file = &part;
        if (part.name == QStringLiteral("replace") && part.data == "1")
            replace = true;
    }
    if (!file)
        return failure(kBadRequest, QStringLiteral("the form has no field \"file\""));
    if (file->data.size() > kMaxUploadBytes)
        return failure(kTooLarge, tooLarge);
    const QString name = cleanFileName(file->fileName);
    if (name.isEmpty())
        return failure(kBadRequest, QStringLiteral("the file has no usable name"));

    const QString folder = musicFolder();
    if (!QDir().mkpath(folder))
        return failure(kServerError, QStringLiteral("cannot make the music folder %1").arg(folder));
    const QString target = QDir(folder).filePath(name);
    const auto exists = [&] {
        return json(QJsonObject{{QStringLiteral("error"), QStringLiteral("文件已存在: ") + name},
                                {QStringLiteral("exists"), true}},
                    kConflict);
    };
    if (QFileInfo::exists(target) && !replace)
        return exists();
    // Written beside its place under a hidden name, checked there, then given its name at once.
    QTemporaryFile staged(QDir(folder).filePath(QStringLiteral(".upload-XXXXXX")));
    if (!staged.open() || staged.write(file->data) != file->data.size() || !staged.flush())
        return failure(kServerError, QStringLiteral("cannot write %1: %2").arg(target, staged.errorString()));
    staged.close();
    if (!mp3probe::decodesAsMp3(staged.fileName()))
        return failure(kBadRequest, QStringLiteral("音乐文件%1: %2").arg(planmessages::kMusicFileNotMp3, name));
    staged.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray from = QFile::encodeName(staged.fileName());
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
