/*
 * Builds the console's JSON answers and reads what requests send: bodies as objects, text fields,
 * record IDs and list paging. Each answer is compact JSON with the response's default content
 * type, and failure wraps a message as {"error": text}. Plans and holidays are shown through their
 * stored-text records, so their fields read as the lists store them, while IDs stay numbers.
 */
#include "web/webjson.h"

#include "core/datetext.h"
#include "store/planrecord.h"
#include "store/storedtexts.h"
#include "web/webapi.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <climits>

namespace webjson {

namespace {

// The number the query gives for `key`, within [0, most]; `absent` when it gives none. Nullopt
// for anything else.
std::optional<int> queryNumber(const QUrlQuery& query, const QString& key, int absent, int most)
{
    // Absent gives the default; a present value must be plain decimal. With most at 1000,
    // "limit=5000" gives 1000, while "-1", "05" or "ten" give nullopt.
    if (!query.hasQueryItem(key))
        return absent;
    const QString text = query.queryItemValue(key);
    bool ok = false;
    const int value = text.toInt(&ok);
    // Round-tripping through QString::number refuses leading zeros, signs and blanks.
    if (!ok || value < 0 || text != QString::number(value))
        return std::nullopt;
    return std::min(value, most);
}

} // namespace

WebResponse json(const QJsonObject& object, Status status)
{
    WebResponse response;
    response.status = status;
    response.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return response;
}

// A list always answers 200.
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
    // A body over kMaxJsonBodyBytes answers 413 before any parsing.
    if (request.body.size() > WebApi::kMaxJsonBodyBytes) {
        error = failure(kTooLarge, QStringLiteral("the request is too large"));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
    // An empty body fails to parse, so it answers 400 like an array or malformed text.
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
    // JSON null counts as absent, so {"Name": null} gives the `absent` text.
    if (value.isUndefined() || value.isNull())
        return absent;
    if (!value.isString()) {
        error = failure(kBadRequest, QStringLiteral("%1 must be a text").arg(QLatin1String(key)));
        return std::nullopt;
    }
    return value.toString();
}

std::optional<qint64> idOf(const QString& text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    // "0", "-3", "007" and "12a" are all refused; only a positive number written as
    // QString::number writes it passes.
    if (!ok || id <= 0 || text != QString::number(id))
        return std::nullopt;
    return id;
}

WebResponse refusedRoute(const QStringList& parts)
{
    // Examples: ["holidays"] or ["holidays","7"] with a wrong method give 405, as does
    // ["holidays","7","enable"] with GET, while ["holidays","7","rename"] gives 404; any two-part
    // path counts as known.
    const bool known = parts.size() <= 2
                       || (parts.size() == 3
                           && (parts.at(2) == QStringLiteral("enable") || parts.at(2) == QStringLiteral("disable")));
    return known ? failure(kMethodNotAllowed, kMethodRefused) : failure(kNotFound, kNoSuchRoute);
}


std::optional<std::pair<int, int>> pageOf(const WebRequest& request, WebResponse& error)
{
    // The offset is capped only at INT_MAX. The limit defaults to kDefaultPage and is cut to
    // kMaxPage, so "?limit=0" stays 0.
    const std::optional<int> offset = queryNumber(request.query, QStringLiteral("offset"), 0, INT_MAX);
    const std::optional<int> limit =
        queryNumber(request.query, QStringLiteral("limit"), WebApi::kDefaultPage, WebApi::kMaxPage);
    // Either bad number refuses the whole page with one 400 message.
    if (!offset || !limit) {
        error = failure(kBadRequest, QStringLiteral("offset and limit must be whole numbers"));
        return std::nullopt;
    }
    return std::pair{*offset, *limit};
}

// Echoes the offset and limit used, with the full row count as total, so the client can ask for
// the next page.
WebResponse pageAnswer(qint64 total, int offset, int limit, const QJsonArray& rows)
{
    return json(QJsonObject{{QStringLiteral("total"), total},
                            {QStringLiteral("offset"), offset},
                            {QStringLiteral("limit"), limit},
                            {QStringLiteral("rows"), rows}});
}

QJsonObject planObject(const Plan& plan)
{
    // The record gives every field as stored text; only ID is the plan's own number.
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
    // The moment uses the shared stamp format, and type uses the same text as planObject's
    // PlanType.
    return {{QStringLiteral("time"), bell.moment().toString(datetext::kStampFormat)},
            {QStringLiteral("type"), storedtexts::planTypeText(bell.plan.type)},
            {QStringLiteral("id"), bell.plan.id},
            {QStringLiteral("name"), bell.plan.name},
            {QStringLiteral("file"), bell.plan.musicUrl}};
}

} // namespace webjson
