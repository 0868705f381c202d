/*
 * Serves the holiday routes of the JSON API: the list, enabling, disabling, deleting, adding and
 * editing one holiday. Each change goes through the plan service and its answer. The plans are
 * refreshed first, so the book and the row looked up reflect the store.
 */
#include "web/webapi.h"

#include "console/importchecks.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"
#include "web/webjson.h"
#include "web/webplans.h"

// The holidays of the JSON API, each change through the plan service.

using namespace webjson;

WebResponse WebApi::holidays(const WebRequest& request, const QStringList& parts)
{
    const QByteArray& method = request.method;
    m_parts.plans.refresh();
    const PlanBook& book = m_parts.plans.book();
    PlanService& service = m_parts.plans.service();
    // parts.at(0) names the collection, so one part means the list and a second part is the row
    // ID.
    if (parts.size() == 1 && method == "GET") {
        QJsonArray rows;
        for (const Holiday& holiday : book.holidays())
            rows << holidayObject(holiday);
        return json(rows);
    }
    // A non-numeric or non-positive ID finds no row, so such paths end as "no such holiday" or a
    // refused route.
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
    // An absent or null field becomes empty text and is left to checkHoliday to refuse, while a
    // value that is not a string is refused at once.
    std::optional<QString> fields[3];
    const char* const keys[3] = {"Name", "BeginDate", "EndDate"};
    for (int i = 0; i < 3; ++i) {
        fields[i] = textField(*body, keys[i], QString(), error);
        if (!fields[i])
            return error;
    }
    // An edit keeps the holiday's status and an added one starts enabled; the body never sets the
    // status.
    const QString status = edit ? storedtexts::statusText(existing->status) : vocab::kStatusEnabled;
    if (const QString why = importchecks::checkHoliday({*fields[0], status, *fields[1], *fields[2]});
        !why.isEmpty())
        return failure(kBadRequest, why);
    const Holiday holiday = storedtexts::holidayFrom(
        {edit ? QString::number(existing->id) : QString(), status, *fields[0], *fields[1], *fields[2]});
    return answer(add ? service.addHoliday(holiday) : service.updateHoliday(holiday));
}
