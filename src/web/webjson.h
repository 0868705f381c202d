#pragma once

#include "domain/plan.h"
#include "schedule/planrules.h"
#include "web/webexchange.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The web console's JSON: answers and refusals, the fields of a request's body, and plans,
// holidays and bells as the API shows them (the stored texts, as the lists show them).
namespace webjson {

using Status = int;
inline constexpr Status kOk = 200, kBadRequest = 400, kUnauthorized = 401, kForbidden = 403,
                        kNotFound = 404, kMethodNotAllowed = 405, kConflict = 409, kTooLarge = 413,
                        kUnsupportedType = 415, kTooMany = 429, kServerError = 500,
                        kUnavailable = 503;

inline const QString kMethodRefused = QStringLiteral("method not allowed");
inline const QString kNoSuchRoute = QStringLiteral("not found");

WebResponse json(const QJsonObject& object, Status status = kOk);
WebResponse json(const QJsonArray& array);
// An answer {"error": text}.
WebResponse failure(Status status, const QString& text);

// The request's JSON object; nullopt (and why in `error`) when the body is none.
std::optional<QJsonObject> bodyObject(const WebRequest& request, WebResponse& error);
// A text field of the body: absent is `absent`; anything but a string is refused.
std::optional<QString> textField(const QJsonObject& body, const char* key, const QString& absent,
                                 WebResponse& error);
// A decimal record ID; nullopt for any other text.
std::optional<qint64> idOf(const QString& text);

// A plans or holidays path no method of which matched: the list, one row, or one row's
// enable and disable are there, but not for this method; anything else is not there at all.
WebResponse refusedRoute(const QStringList& parts);

// The offset and limit a list is asked for; nullopt (and why in `error`) when they are no numbers.
std::optional<std::pair<int, int>> pageOf(const WebRequest& request, WebResponse& error);
WebResponse pageAnswer(qint64 total, int offset, int limit, const QJsonArray& rows);

QJsonObject planObject(const Plan& plan);
QJsonObject holidayObject(const Holiday& holiday);
QJsonObject bellObject(const PlanRules::Bell& bell);

} // namespace webjson
