/*
 * Handles WebApi's plan routes. These are a paged listing across every type in kPlanTypeOrder,
 * enable, disable and delete by id, and add or edit from a JSON body. Each request first refreshes
 * the cached plans, and every change goes through the PlanService. Add and edit read eight text
 * fields, widen hour-minute times to full times, and check the record and its music path. They
 * then pass a confirm callback that accepts warnings when the body sets confirm, and otherwise
 * records the first warning for the answer.
 */
#include "web/webapi.h"

#include "console/importchecks.h"
#include "core/datetext.h"
#include "store/planrecord.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"
#include "web/webjson.h"
#include "web/webplans.h"

#include <QCoreApplication>
#include <QDir>
#include <QTime>

// The plans of the JSON API: listed a page at a time, added, edited, enabled, disabled and
// deleted, each change through the plan service.

using namespace webjson;

const Plan* WebApi::findPlan(const QString& idText) const
{
    // idOf gives nullopt for text that is not an id. Every lookup is then skipped and null is
    // returned. Otherwise the first type in kPlanTypeOrder that holds the id wins.
    const std::optional<qint64> id = idOf(idText);
    for (const PlanType type : kPlanTypeOrder) {
        if (const Plan* plan = id ? m_parts.plans.book().plan(type, *id) : nullptr)
            return plan;
    }
    return nullptr;
}

QString WebApi::musicPathRefusal(const QString& musicUrl) const
{
    const QString path = musicUrl.trimmed();
    const QString folder = QDir::cleanPath(QDir(musicFolder()).absolutePath());
    // Appending '/' stops a sibling such as /music2 from matching /music. The folder itself does
    // not pass this test either; only paths inside it do.
    if (QDir::isAbsolutePath(path) && QDir::cleanPath(path).startsWith(folder + QLatin1Char('/')))
        return {};
    // A path outside the folder passes only when an existing plan already stores exactly the
    // trimmed text.
    for (const PlanType type : kPlanTypeOrder) {
        for (const Plan& plan : m_parts.plans.book().plans(type)) {
            if (plan.musicUrl == path)
                return {};
        }
    }
    // Said without looking at the path: the console tells nothing of files elsewhere.
    return QCoreApplication::translate(
               "WebApi", "The music file must be in the music folder %1, or be used by a plan already")
        .arg(folder);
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
            // The types form one list in kPlanTypeOrder. Rows counted so far are taken off the
            // offset to find where this type starts. Example: offset 5 with 3 plans of the first
            // type takes none of them (start 5), then total is 3, so the second type starts at
            // index 2.
            for (qint64 i = std::max<qint64>(0, offset - total); i < list.size() && rows.size() < limit; ++i)
                rows << planObject(list.at(i));
            // total counts every plan, not just those on the page, so pageAnswer is given the full
            // count.
            total += list.size();
        }
        return pageAnswer(total, offset, limit, rows);
    }
    // existing is null for any id that does not resolve. Each route that needs a plan answers
    // kNotFound in that case.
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
        // This is the value passed to textField for a missing key. It is the edited plan's current
        // type for PlanType (empty when adding), kUnlimited for the two limit dates, and an empty
        // string for the rest.
        const QString absent = i == 0 ? typeNow : i >= 6 ? vocab::kUnlimited : QString();
        fields[i] = textField(*body, keys[i], absent, error);
        if (!fields[i])
            return error;
    }
    // A browser's time input leaves out seconds that are zero: "16:00" is 16:00:00.
    for (const int time : {3, 4}) {
        // Only text that parses as "HH:mm" is rewritten through timeToText. "16:00:00" fails this
        // parse and stays as it was sent.
        if (const QTime hoursMinutes = QTime::fromString(*fields[time], QStringLiteral("HH:mm")); hoursMinutes.isValid())
            fields[time] = datetext::timeToText(hoursMinutes);
    }
    // The check runs after the defaults, so an edit that leaves PlanType out keeps the type and
    // passes.
    if (edit && *fields[0] != typeNow)
        return failure(kBadRequest, QStringLiteral("a plan keeps its type"));
    // A new plan gets an empty id and the enabled status. An edit keeps the plan's id and current
    // status.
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
    // An empty or blank music path skips this refusal.
    if (const QString why = musicPathRefusal(record.musicUrl); !why.isEmpty() && !record.musicUrl.trimmed().isEmpty())
        return failure(kBadRequest, why);
    const Plan plan = storedtexts::planFrom(record);
    // The editors ask before saving a plan with a warning; here the caller says so beforehand.
    const bool confirmed = body->value(QStringLiteral("confirm")).toBool(false);
    std::optional<QString> warning;
    // Without confirm, the callback answers false and keeps the first warning text so the reply
    // can carry it. With confirm, every warning is accepted and none is kept.
    const PlanService::Confirm confirm = [&](const QString& text) {
        if (!confirmed && !warning)
            warning = text;
        return confirmed;
    };
    return answer(add ? service.addPlan(plan, confirm) : service.updatePlan(plan, confirm), warning);
}
