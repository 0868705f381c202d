/*
 * Answers WebApi's state, log and stop-row requests. state merges today's bells from the refreshed
 * plan rules with the playing list that the scheduler returns over the scheduler link. log pages
 * through the store's log, covering today only unless all=1 is given. stopRow asks the scheduler
 * to stop one row of the playing list and turns its reply into a status.
 */
#include "web/webapi.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "schedule/bellforecast.h"
#include "schedule/planrules.h"
#include "store/database.h"
#include "store/planrecord.h"
#include "store/statements.h"
#include "web/schedulerlink.h"
#include "web/webjson.h"
#include "web/webplans.h"

#include <QCoreApplication>

// What the day holds: the next bell and today's, the playing list and its stops through the
// scheduler, and the log.

using namespace webjson;

namespace {

QString schedulerSilent()
{
    return QCoreApplication::translate("WebApi", "The scheduler does not answer");
}

} // namespace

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
        // A bell whose moment equals now counts as rung, not as next.
        if (bell.moment() <= now) {
            ++rung;
            continue;
        }
        if (!next)
            next = bell;
        // Only kMaxComingBells bells are listed, but next and rung still take account of all of
        // today's bells.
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
    // "scheduler" is false when the ask got no reply. "playing" is then an empty array rather than
    // being left out.
    object.insert(QStringLiteral("scheduler"), scheduler.has_value());
    object.insert(QStringLiteral("playing"), scheduler ? scheduler->value(QStringLiteral("playing")).toArray() : QJsonArray());
    object.insert(QStringLiteral("holiday"), rules.isHoliday(now.date()));
    return json(object);
}

WebResponse WebApi::log(const WebRequest& request)
{
    WebResponse error;
    const std::optional<std::pair<int, int>> page = pageOf(request, error);
    if (!page)
        return error;
    const auto [offset, limit] = *page;
    const bool all = request.query.queryItemValue(QStringLiteral("all")) == QStringLiteral("1");
    // A nullopt day makes the count and the page cover every date.
    const std::optional<QString> day =
        all ? std::nullopt : std::optional(datetext::dateToText(m_parts.clock.now().date()));
    ResultTable counted = m_parts.db.query(statements::countLog(day));
    // A count query that returns no row gives a total of 0.
    const qint64 total = counted.eof() ? 0 : counted.fieldText(QStringLiteral("Total")).toLongLong();
    QJsonArray records;
    for (ResultTable rows = m_parts.db.query(statements::selectLogPage(day, offset, limit)); !rows.eof(); rows.next()) {
        QJsonObject record{{QStringLiteral("CreateTime"), rows.fieldText(QStringLiteral("CreateTime"))}};
        for (const QString& column : kPlanColumnNames) {
            // The PlanName column is sent under the key Name, and ID is sent as a number.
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
    // The round trip refuses texts such as "01" or "+1". Each parses to 1, but neither equals "1",
    // so only plain non-negative numbers name a row.
    if (!ok || row < 0 || rowText != QString::number(row))
        return failure(kNotFound, QStringLiteral("no such row in the playing list"));
    WebResponse error;
    const std::optional<QJsonObject> body = bodyObject(request, error);
    if (!body)
        return error;
    // type and id are passed on from the body unchanged, whatever they hold.
    const std::optional<QJsonObject> reply = m_parts.scheduler.ask({{QStringLiteral("op"), QStringLiteral("stop")},
                                                                     {QStringLiteral("row"), row},
                                                                     {QStringLiteral("type"), body->value(QStringLiteral("type"))},
                                                                     {QStringLiteral("id"), body->value(QStringLiteral("id"))}});
    // No reply gives kUnavailable. A reply that carries "error" gives kConflict with the
    // scheduler's own text.
    if (!reply)
        return failure(kUnavailable, schedulerSilent());
    if (reply->contains(QStringLiteral("error")))
        return failure(kConflict, reply->value(QStringLiteral("error")).toString());
    return json(QJsonObject{});
}
