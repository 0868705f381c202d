#include "schedule/dueplanchecker.h"

#include "app/formatsettings.h"
#include "lists/gridtable.h"
#include "lists/listlayouts.h"
#include "lists/listloader.h"
#include "store/vocabulary.h"

const QString DuePlanChecker::kTurnedAway =
    QStringLiteral("【%1】%2 (%3 %4) 未能播放：播放列表中已有同名计划。");
const QString DuePlanChecker::kUnreadableDate = QStringLiteral("%1的%2无法识别：'%3'");

namespace {
const QString kLimitBeginCaption = QStringLiteral("开始限制日期");
const QString kLimitEndCaption = QStringLiteral("结束限制日期");
const QString kBeginDateCaption = QStringLiteral("开始日期");
const QString kEndDateCaption = QStringLiteral("结束日期");

QString planOwner(const PlanRecord& plan)
{
    return QStringLiteral("【%1】%2").arg(plan.planType, plan.planName);
}
} // namespace

DuePlanChecker::DuePlanChecker(const Lists& lists, const FormatSettings& formats,
                               OnceQueued onceQueued, Reporter report)
    : m_lists(lists), m_formats(formats), m_onceQueued(std::move(onceQueued)),
      m_report(std::move(report))
{
}

void DuePlanChecker::check(const QDateTime& now)
{
    // Follows the clock also when it was set back; what was queued today is not queued again.
    const SecondSweep::Range seconds = m_sweep.advanceTo(now);
    for (qint64 second = seconds.first; second <= seconds.last; ++second)
        checkSecond(QDateTime::fromSecsSinceEpoch(second));
}

void DuePlanChecker::checkSecond(const QDateTime& at)
{
    const QDate date = at.date();
    // Forget what was queued before yesterday.
    for (auto it = m_queued.begin(); it != m_queued.end();)
        it = it.value() < date.addDays(-1) ? m_queued.erase(it) : std::next(it);

    // Once plans ignore holidays. Their list is reloaded as each one is queued, so collect first.
    for (const PlanRecord& plan : duePlans(m_lists.once, at, false)) {
        // Only a plan really queued is stored Waiting; one turned away keeps its status.
        if (queue(plan, date))
            m_onceQueued(plan);
    }
    if (isHoliday(date))
        return;
    for (const GridTable* list : {&m_lists.day, &m_lists.week, &m_lists.month}) {
        for (const PlanRecord& plan : duePlans(*list, at, true))
            queue(plan, date);
    }
}

bool DuePlanChecker::queue(const PlanRecord& plan, const QDate& date)
{
    if (addToPlayingList(m_lists.playing, plan))
        return true;
    // The bell is missed; the operator must know.
    m_report(kTurnedAway.arg(plan.planType, plan.planName, m_formats.dateToText(date), plan.beginTime));
    return false;
}

QList<PlanRecord> DuePlanChecker::duePlans(const GridTable& list, const QDateTime& at, bool repeating)
{
    const QString time = at.time().toString(vocab::kTimeFormat);
    const QDate date = at.date();
    QList<PlanRecord> due;
    for (int row = 0; row < list.rowCount(); ++row) {
        const GridTable::Row& cells = *list.rowAt(row);
        // The begin time rules out nearly every row, so it is tested before anything is copied.
        if (cells[plancol::kBeginTime] != time || cells[plancol::kStatus] != vocab::kStatusEnabled)
            continue;
        const PlanRecord plan = readPlanRow(list, row);
        if (!dayRuleMatches(plan, date) || (repeating && !limitRulePasses(plan, date)))
            continue;
        if (markQueued(plan, date))
            due << plan;
    }
    return due;
}

bool DuePlanChecker::dayRuleMatches(const PlanRecord& plan, const QDate& date) const
{
    if (plan.planType == vocab::kPlanTypeOnce)
        return plan.playDate == date.toString(vocab::kDateFormat);
    if (plan.planType == vocab::kPlanTypeDaily)
        return true;
    if (plan.planType == vocab::kPlanTypeWeekly)
        return plan.playDate.contains(weekdayNumeral(date));
    if (plan.planType == vocab::kPlanTypeMonthly)
        return textBetween(plan.playDate, vocab::kMonthPrefix, vocab::kMonthSuffix).trimmed()
               == QString::number(date.day());
    return false;
}

bool DuePlanChecker::limitRulePasses(const PlanRecord& plan, const QDate& date)
{
    // The limit range is a range of excluded days, both ends included.
    if (plan.limitBeginDate == vocab::kUnlimited)
        return true;
    const QString owner = planOwner(plan);
    const std::optional<QDate> begin = readDate(plan.limitBeginDate, owner, kLimitBeginCaption);
    if (!begin)
        return false;
    if (date < *begin)
        return true;
    const std::optional<QDate> end = readDate(plan.limitEndDate, owner, kLimitEndCaption);
    return end && date > *end;
}

bool DuePlanChecker::isHoliday(const QDate& date)
{
    const GridTable& holidays = m_lists.holidays;
    for (int row = 0; row < holidays.rowCount(); ++row) {
        if (holidays.cell(holidaycol::kStatus, row) != vocab::kStatusEnabled)
            continue;
        const QString owner = QStringLiteral("节假日【%1】").arg(holidays.cell(holidaycol::kHolidayName, row));
        const std::optional<QDate> begin =
            readDate(holidays.cell(holidaycol::kBeginDate, row), owner, kBeginDateCaption);
        const std::optional<QDate> end =
            readDate(holidays.cell(holidaycol::kEndDate, row), owner, kEndDateCaption);
        if (begin && end && date >= *begin && date <= *end)
            return true;
    }
    return false;
}

std::optional<QDate> DuePlanChecker::readDate(const QString& text, const QString& owner,
                                              const QString& column)
{
    auto cached = m_dateCache.constFind(text);
    if (cached == m_dateCache.constEnd())
        cached = m_dateCache.insert(text, m_formats.textToDate(text));
    if (cached->isValid())
        return *cached;
    const QString message = kUnreadableDate.arg(owner, column, text);
    if (!m_reportedRows.contains(message)) {
        m_reportedRows.insert(message);
        m_report(message);
    }
    return std::nullopt;
}

bool DuePlanChecker::markQueued(const PlanRecord& plan, const QDate& date)
{
    const QString key = plan.planType + QLatin1Char('/') + plan.id + QLatin1Char('/')
                        + date.toString(vocab::kDateFormat) + QLatin1Char('/') + plan.beginTime;
    if (m_queued.contains(key))
        return false;
    m_queued.insert(key, date);
    return true;
}

bool DuePlanChecker::addToPlayingList(GridTable& playing, const PlanRecord& plan)
{
    for (int row = 0; row < playing.rowCount(); ++row) {
        if (playing.cell(plancol::kPlanType, row) == plan.planType
            && playing.cell(plancol::kPlanName, row) == plan.planName)
            return false;
    }
    playing.beginUpdate();
    playing.addRows(1);
    const int row = playing.rowCount() - 1;
    const QStringList cells{QString::number(playing.rowCount()), plan.id, plan.planType,
                            vocab::kStatusWaiting, plan.planName, plan.playDate, plan.beginTime,
                            plan.endTime, plan.musicUrl, plan.limitBeginDate, plan.limitEndDate};
    for (int column = 0; column < cells.size(); ++column)
        playing.setCell(column, row, cells.at(column));
    playing.endUpdate();
    return true;
}

QString DuePlanChecker::textBetween(const QString& text, const QString& left, const QString& right)
{
    // Positions count from 1; an absent marker stands at position 0.
    const qsizetype leftAt = text.indexOf(left) + 1;
    const qsizetype rightAt = text.indexOf(right) + 1;
    const qsizetype start = leftAt + left.size();
    const qsizetype count = rightAt - start;
    if (count <= 0 || start < 1)
        return {};
    return text.mid(start - 1, count);
}

QString DuePlanChecker::weekdayNumeral(const QDate& date)
{
    static const QString kNumerals = QStringLiteral("一二三四五六日");
    return kNumerals.mid(date.dayOfWeek() - 1, 1);
}
