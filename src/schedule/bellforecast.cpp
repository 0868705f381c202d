/*
 * Works out from PlanRules and the clock which bell rings next within kHorizonDays and which bells
 * ring today, and turns that into the next-bell panel texts, the tray line and the reasons a plan
 * stays silent. invalidate marks the state stale and arms a zero-interval single-shot timer, so
 * several list changes in one event-loop pass lead to a single recompute. tick, called each
 * second, recomputes when the state is stale, the date has changed or the predicted bell's moment
 * has passed, then emits ticked. recompute caches today's date, holiday and make-up-day state,
 * today's bells and the next bell, then emits changed. The getters read these cached fields; only
 * stateOf, whenText and the countdown read the clock again.
 */
#include "schedule/bellforecast.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

namespace {

// Shown for the next bell when nothing rings within the horizon.
QString nothing()
{
    return QCoreApplication::translate("BellForecast", "none");
}
// %1 is HH:mm:ss; with days in front when a day or more away.
QString countdown()
{
    return QCoreApplication::translate("BellForecast", "%1 to go");
}
QString countdownDays()
{
    return QCoreApplication::translate("BellForecast", "%1 days %2 to go");
}
QString holidayNotice()
{
    return QCoreApplication::translate(
        "BellForecast", "A holiday today: daily, weekly and monthly plans do not play");
}
QString silentHoliday()
{
    return QCoreApplication::translate("BellForecast", "A holiday today: does not play");
}
// %1 is the weekday it follows, "周五".
QString workdayToday()
{
    return QCoreApplication::translate("BellForecast", "A make-up working day today, as on %1");
}
QString silentWorkday()
{
    return QCoreApplication::translate("BellForecast",
                                       "A make-up working day today, as on %1: does not play");
}
QString silentLimit()
{
    return QCoreApplication::translate("BellForecast",
                                       "Today is within the limit dates (%1 to %2): does not play");
}

} // namespace

BellForecast::BellForecast(PlanRules& rules, const Clock& clock, QObject* parent)
    : QObject(parent), m_rules(rules), m_clock(clock)
{
    // Seven lists load one after another at the start: one search for all of them.
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(0);
    connect(&m_refresh, &QTimer::timeout, this, &BellForecast::recompute);
}

void BellForecast::invalidate()
{
    m_stale = true;
    m_refresh.start();
}

void BellForecast::recompute()
{
    // A direct call, as from tick, cancels a pending timer run so the same search is not repeated
    // once the event is done.
    m_refresh.stop();
    m_stale = false;
    const QDateTime now = m_clock.now();
    m_today = now.date();
    m_holidayToday = m_rules.isHoliday(m_today);
    const Workday* workday = m_rules.workdayOn(m_today);
    m_workdayFollows = workday ? workday->follows : 0;
    m_todayBells = m_rules.bellsOn(m_today);
    // Today's bells are passed here before the one-time plans that already rang are appended
    // below.
    m_next = m_rules.nextBell(now, kHorizonDays, &m_todayBells);
    // One-time plans that rang today have left their list; they stay on today's marks.
    bool added = false;
    for (const Plan& gone : m_rules.book().onceGone()) {
        // Only gone one-time plans dated today with a readable begin time become marks; a Bell is
        // built from the day, begin and the plan.
        if (gone.day.date() == m_today && gone.begin.isValid()) {
            m_todayBells << PlanRules::Bell{m_today, gone.begin, gone};
            added = true;
        }
    }
    // Sorting is needed only when rows were appended; the stable sort keeps bells that share a
    // begin time in their existing order.
    if (added)
        std::stable_sort(m_todayBells.begin(), m_todayBells.end(),
                         [](const PlanRules::Bell& a, const PlanRules::Bell& b) { return a.begin < b.begin; });
    Q_EMIT changed();
}

void BellForecast::tick()
{
    const QDateTime now = m_clock.now();
    // For example, with the next bell at 08:00:00, a tick at 08:00:00.4 already recomputes,
    // because the comparison uses the full QDateTime.
    if (m_stale || now.date() != m_today || (m_next && now > momentOf(*m_next)))
        recompute();
    Q_EMIT ticked();
}

QDateTime BellForecast::now() const { return m_clock.now(); }

QDateTime BellForecast::momentOf(const PlanRules::Bell& bell)
{
    return bell.moment();
}

BellForecast::MarkState BellForecast::stateOf(const PlanRules::Bell& bell) const
{
    // Every bell in the second of the next one rings with it.
    if (m_next && m_next->date == bell.date && m_next->begin == bell.begin)
        return MarkState::Next;
    const QDateTime now = m_clock.now();
    // A bell whose second has begun has rung.
    if (bell.date < now.date()
        || (bell.date == now.date() && bell.begin.secsTo(now.time()) >= 0))
        return MarkState::Rung;
    return MarkState::Coming;
}

QString BellForecast::countdownText(const QDateTime& now, const QDateTime& moment)
{
    // A moment in the past clamps to zero. Worked example: 90,060,500 ms rounds up to 90,061 s,
    // which is 1 day with 3,661 s left, shown as 01:01:01 with the days text.
    const qint64 ms = std::max<qint64>(0, now.msecsTo(moment));
    const qint64 secs = (ms + 999) / 1000;
    const qint64 days = secs / 86400;
    const QString clock = QTime(0, 0).addSecs(static_cast<int>(secs % 86400)).toString(datetext::kTimeFormat);
    return days > 0 ? countdownDays().arg(days).arg(clock) : countdown().arg(clock);
}

QString BellForecast::whenText(const PlanRules::Bell& bell) const
{
    const QString begin = datetext::timeToText(bell.begin);
    // The date comes from the clock rather than m_today, so right after midnight and before a
    // recompute, today's bells already show their date.
    if (bell.date == m_clock.now().date())
        return begin;
    return datetext::dateToText(bell.date) + QLatin1Char(' ') + begin;
}

BellForecast::PanelTexts BellForecast::panelTexts() const
{
    PanelTexts texts;
    if (m_holidayToday)
        texts.holiday = holidayNotice();
    else if (m_workdayFollows)
        texts.holiday = workdayNotice();
    if (!m_next) {
        texts.name = nothing();
        return texts;
    }
    texts.name = m_next->plan.name;
    // Looked at every second: a stick pulled out shows at once.
    texts.fileMissing = !QFileInfo(m_next->plan.musicUrl).isFile();
    texts.type = storedtexts::planTypeText(m_next->plan.type);
    texts.when = whenText(*m_next);
    texts.countdown = countdownText(m_clock.now(), momentOf(*m_next));
    return texts;
}

QString BellForecast::summary() const
{
    if (!m_next)
        return nothing();
    return m_next->plan.name + QLatin1Char(' ') + whenText(*m_next);
}

QString BellForecast::workdayNotice() const
{
    return m_workdayFollows ? workdayToday().arg(storedtexts::followsText(m_workdayFollows))
                            : QString();
}

std::optional<PlanRules::Verdict> BellForecast::silence(const Plan& plan)
{
    // Before the first recompute m_today is invalid, and no plan is reported silent.
    if (!m_today.isValid())
        return std::nullopt;
    const PlanRules::Verdict verdict = m_rules.verdict(plan, m_today);
    switch (verdict) {
    case PlanRules::Verdict::Holiday:
    case PlanRules::Verdict::MadeUpWeekday:
    case PlanRules::Verdict::OutsideLimits:
        return verdict;
    // Any other verdict means the plan rings today or does not concern today, so no reason is
    // given.
    default:
        return std::nullopt;
    }
}

QString BellForecast::silentReason(const Plan& plan)
{
    const std::optional<PlanRules::Verdict> verdict = silence(plan);
    if (!verdict)
        return {};
    switch (*verdict) {
    case PlanRules::Verdict::Holiday:
        return silentHoliday();
    case PlanRules::Verdict::MadeUpWeekday:
        // The weekday comes from the last recompute, not from a new lookup for the plan.
        return silentWorkday().arg(storedtexts::followsText(m_workdayFollows));
    case PlanRules::Verdict::OutsideLimits:
        return silentLimit().arg(storedtexts::fieldText(plan, PlanField::LimitBegin),
                                storedtexts::fieldText(plan, PlanField::LimitEnd));
    default:
        return {};
    }
}
