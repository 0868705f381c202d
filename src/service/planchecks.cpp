/*
 * Checks plans, holidays and make-up days before they are stored, and asks the store whether a
 * name or date is already in use. The normalized overloads trim text fields; each check method
 * refuses on the first failing field in the order it tests, and returns an empty Outcome when all
 * pass. Name and date tests take an exceptId so an edited row does not clash with itself, 0
 * meaning no row is left out. checkMusicFile judges a file by its first bytes, and stillToCome
 * asks PlanRules whether a plan's date has passed.
 */
#include "service/planservice.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "core/texthelpers.h"
#include "schedule/planrules.h"
#include "service/planmessages.h"
#include "service/serviceoutcomes.h"
#include "store/database.h"
#include "store/statements.h"
#include "core/clock.h"
#include "store/storedtexts.h"

#include <QFile>
#include <QFileInfo>

// What a plan, holiday or make-up day must be to be stored, and what the store already holds
// that it would clash with.

using namespace planmessages;

using serviceoutcomes::refused;

namespace {

// The row a name or date test leaves out: none for 0, a row not stored yet.
std::optional<QString> exceptIdText(qint64 id)
{
    // For example 42 becomes the text "42".
    return id ? std::optional(QString::number(id)) : std::nullopt;
}

} // namespace

Plan PlanService::normalized(Plan plan)
{
    // Only these two fields are trimmed; times, the day rule and the limit pass through as given.
    plan.name = plan.name.trimmed();
    plan.musicUrl = plan.musicUrl.trimmed();
    return plan;
}

Holiday PlanService::normalized(Holiday holiday)
{
    holiday.name = holiday.name.trimmed();
    return holiday;
}

PlanService::Outcome PlanService::checkPlan(const Plan& plan)
{
    // Trimmed again here, so an untrimmed plan is judged the same as a normalized one.
    if (plan.name.trimmed().isEmpty())
        return refused(Problem::NoName, noPlanName());
    const DayRule& day = plan.day;
    // Each kind needs some day: a valid date for Once, at least one weekday for Weekly, at least
    // one month day for Monthly; any other kind passes this test.
    const bool noDay = (day.kind() == PlanType::Once && !day.date().isValid())
                       || (day.kind() == PlanType::Weekly && day.weekdays().none())
                       || (day.kind() == PlanType::Monthly && day.monthDays().none());
    if (noDay)
        return refused(Problem::NoDays, noWeekday());
    if (plan.musicUrl.trimmed().isEmpty())
        return refused(Problem::NoMusic, noMusic());
    // The end must be strictly later: begin 08:00 with end 08:00 is refused, as is any invalid
    // time.
    if (!plan.begin.isValid() || !plan.end.isValid() || !(plan.end > plan.begin))
        return refused(Problem::EndNotAfterBegin, endNotAfterBegin());
    // The date limit is optional; when present its end may equal its begin, a one-day range,
    // unlike the times above.
    if (plan.limit
        && (!plan.limit->begin.isValid() || !plan.limit->end.isValid()
            || plan.limit->end < plan.limit->begin))
        return refused(Problem::LimitOrder, limitOrder());
    return {};
}

Workday PlanService::normalized(Workday workday)
{
    workday.name = workday.name.trimmed();
    return workday;
}

PlanService::Outcome PlanService::checkWorkday(const Workday& workday)
{
    if (workday.name.trimmed().isEmpty())
        return refused(Problem::NoWorkdayName, noWorkdayName());
    if (!workday.date.isValid())
        return refused(Problem::NoWorkdayDate, noWorkdayDate());
    // follows must be a weekday number from 1 to 7; 0 or 8 is refused.
    if (workday.follows < 1 || workday.follows > 7)
        return refused(Problem::NoFollowedWeekday, noFollowedWeekday());
    return {};
}

PlanService::Outcome PlanService::checkHoliday(const Holiday& holiday)
{
    if (holiday.name.trimmed().isEmpty())
        return refused(Problem::NoHolidayName, noHolidayName());
    // A one-day holiday has end equal to begin, which passes.
    if (!holiday.days.begin.isValid() || !holiday.days.end.isValid()
        || holiday.days.end < holiday.days.begin)
        return refused(Problem::HolidayDateOrder, holidayDateOrder());
    return {};
}

bool PlanService::planNameTaken(PlanType type, const QString& name, qint64 exceptId)
{
    const QString typeText = storedtexts::planTypeText(type);
    // The type text goes into both statements, so the name is tested within one plan type.
    if (exceptId)
        return m_db.exists(statements::planNameTakenByOther(name, typeText, QString::number(exceptId)));
    return m_db.exists(statements::planNameTaken(name, typeText));
}

bool PlanService::holidayNameTaken(const QString& name, qint64 exceptId)
{
    // An edit leaves its own holiday row out; make-up day names are tested with no row left out,
    // and only when their table exists.
    const bool holiday =
        exceptId ? m_db.exists(statements::holidayNameTakenByOther(name, QString::number(exceptId)))
                 : m_db.exists(statements::holidayNameTaken(name));
    return holiday || (m_db.exists(statements::workdayTableExists())
                       && m_db.exists(statements::workdayNameTaken(name, std::nullopt)));
}

bool PlanService::workdayNameTaken(const QString& name, qint64 exceptId)
{
    // The holiday test leaves nothing out, since exceptId is a make-up day's ID and is passed only
    // to the make-up day test.
    return m_db.exists(statements::holidayNameTaken(name))
           || m_db.exists(statements::workdayNameTaken(name, exceptIdText(exceptId)));
}

PlanService::Outcome PlanService::holidayNameInUse(const QString& name)
{
    return refused(Problem::HolidayNameTaken, planmessages::holidayNameTaken() + texthelpers::withoutQuotes(name));
}

bool PlanService::workdayDateTaken(const QDate& date, qint64 exceptId)
{
    // The date is passed as text made by dateToText.
    return m_db.exists(statements::workdayDateTaken(
        datetext::dateToText(date), exceptIdText(exceptId)));
}

PlanService::MusicFile PlanService::checkMusicFile(const QString& path)
{
    const QFileInfo file(path);
    // A path that does not exist at all is told apart from one that exists but cannot be read.
    if (!file.exists())
        return MusicFile::Missing;
    // A FIFO or a device would block the open: only a regular file is opened at all.
    if (!file.isFile() || !file.isReadable())
        return MusicFile::Unreadable;
    QFile music(path);
    if (!music.open(QIODevice::ReadOnly))
        return MusicFile::Unreadable;
    // Three bytes are enough for the ID3 tag; the frame sync test needs only two.
    const QByteArray head = music.read(3);
    // An ID3 tag, or the sync bits of an MPEG audio frame.
    const bool mp3 = head.startsWith("ID3")
                     || (head.size() >= 2 && static_cast<quint8>(head[0]) == 0xFF
                         && (static_cast<quint8>(head[1]) & 0xE0) == 0xE0);
    return mp3 ? MusicFile::Playable : MusicFile::NotMp3;
}

QString PlanService::musicFileProblem(const QString& path)
{
    switch (checkMusicFile(path)) {
    case MusicFile::Missing:
        return musicFileMissing();
    case MusicFile::Unreadable:
        return musicFileUnreadable();
    case MusicFile::NotMp3:
        return musicFileNotMp3();
    case MusicFile::Playable:
        break;
    }
    // Playable falls through to an empty text, meaning no problem.
    return {};
}

bool PlanService::stillToCome(const Plan& plan, const QDateTime& now)
{
    // Every verdict other than DatePassed counts as still to come.
    return PlanRules::momentVerdict(plan, now) != PlanRules::Verdict::DatePassed;
}

bool PlanService::stillToCome(const Plan& plan) const
{
    // Without a clock every plan counts as still to come.
    return !m_clock || stillToCome(plan, m_clock->now());
}
