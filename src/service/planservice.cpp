#include "service/planservice.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "core/texthelpers.h"
#include "service/planmessages.h"
#include "store/database.h"
#include "store/planstore.h"
#include "store/resulttable.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/storeerror.h"

#include <QFile>
#include <QFileInfo>

using namespace planmessages;

namespace {

PlanService::Outcome refused(PlanService::Problem problem, const QString& text)
{
    return {problem, text};
}

std::optional<QString> idText(std::optional<qint64> id)
{
    if (!id)
        return std::nullopt;
    return QString::number(*id);
}

// The row a name or date test leaves out: none for 0, a row not stored yet.
std::optional<QString> exceptIdText(qint64 id)
{
    return id ? idText(id) : std::nullopt;
}

} // namespace

PlanService::PlanService(Database& db, Reporter report, Changed changed)
    : m_db(db), m_report(std::move(report)), m_changed(std::move(changed))
{
}

template <class Make>
std::optional<int> PlanService::run(const Make& make)
{
    try {
        return m_db.exec(make());
    } catch (const StoreError& error) {
        m_report(error.text());
        return std::nullopt;
    }
}

Plan PlanService::normalized(Plan plan)
{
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
    if (plan.name.trimmed().isEmpty())
        return refused(Problem::NoName, kNoPlanName);
    const DayRule& day = plan.day;
    const bool noDay = (day.kind() == PlanType::Once && !day.date().isValid())
                       || (day.kind() == PlanType::Weekly && day.weekdays().none())
                       || (day.kind() == PlanType::Monthly && day.monthDays().none());
    if (noDay)
        return refused(Problem::NoDays, kNoWeekday);
    if (plan.musicUrl.trimmed().isEmpty())
        return refused(Problem::NoMusic, kNoMusic);
    if (!plan.begin.isValid() || !plan.end.isValid() || !(plan.end > plan.begin))
        return refused(Problem::EndNotAfterBegin, kEndNotAfterBegin);
    if (plan.limit
        && (!plan.limit->begin.isValid() || !plan.limit->end.isValid()
            || plan.limit->end < plan.limit->begin))
        return refused(Problem::LimitOrder, kLimitOrder);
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
        return refused(Problem::NoWorkdayName, kNoWorkdayName);
    if (!workday.date.isValid())
        return refused(Problem::NoWorkdayDate, kNoWorkdayDate);
    if (workday.follows < 1 || workday.follows > 7)
        return refused(Problem::NoFollowedWeekday, kNoFollowedWeekday);
    return {};
}

PlanService::Outcome PlanService::checkHoliday(const Holiday& holiday)
{
    if (holiday.name.trimmed().isEmpty())
        return refused(Problem::NoHolidayName, kNoHolidayName);
    if (!holiday.days.begin.isValid() || !holiday.days.end.isValid()
        || holiday.days.end < holiday.days.begin)
        return refused(Problem::HolidayDateOrder, kHolidayDateOrder);
    return {};
}

bool PlanService::planNameTaken(PlanType type, const QString& name, qint64 exceptId)
{
    const QString typeText = storedtexts::planTypeText(type);
    if (exceptId)
        return m_db.exists(statements::planNameTakenByOther(name, typeText, QString::number(exceptId)));
    return m_db.exists(statements::planNameTaken(name, typeText));
}

bool PlanService::holidayNameTaken(const QString& name, qint64 exceptId)
{
    const bool holiday =
        exceptId ? m_db.exists(statements::holidayNameTakenByOther(name, QString::number(exceptId)))
                 : m_db.exists(statements::holidayNameTaken(name));
    return holiday || (m_db.exists(statements::workdayTableExists())
                       && m_db.exists(statements::workdayNameTaken(name, std::nullopt)));
}

bool PlanService::workdayNameTaken(const QString& name, qint64 exceptId)
{
    return m_db.exists(statements::holidayNameTaken(name))
           || m_db.exists(statements::workdayNameTaken(name, exceptIdText(exceptId)));
}

bool PlanService::workdayDateTaken(const QDate& date, qint64 exceptId)
{
    return m_db.exists(statements::workdayDateTaken(
        datetext::dateToText(date), exceptIdText(exceptId)));
}

QStringList PlanService::warnings(const Holiday& holiday)
{
    QStringList warnings;
    if (!m_db.exists(statements::workdayTableExists()))
        return warnings;
    ResultTable rows = m_db.query(statements::enabledWorkdaysWithin(
        datetext::dateToText(holiday.days.begin), datetext::dateToText(holiday.days.end)));
    for (; !rows.eof(); rows.next())
        warnings << kHolidayOverWorkdayQuestion.arg(rows.fieldText(QStringLiteral("WorkdayName")),
                                                    rows.fieldText(QStringLiteral("WorkDate")));
    return warnings;
}

QStringList PlanService::warnings(const Workday& workday)
{
    QStringList warnings;
    ResultTable rows =
        m_db.query(statements::enabledHolidaysCovering(datetext::dateToText(workday.date)));
    for (; !rows.eof(); rows.next())
        warnings << kWorkdayInHolidayQuestion.arg(rows.fieldText(QStringLiteral("HolidayName")));
    return warnings;
}

PlanService::MusicFile PlanService::checkMusicFile(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return MusicFile::Missing;
    // A FIFO or a device would block the open: only a regular file is opened at all.
    if (!file.isFile() || !file.isReadable())
        return MusicFile::Unreadable;
    QFile music(path);
    if (!music.open(QIODevice::ReadOnly))
        return MusicFile::Unreadable;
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
        return kMusicFileMissing;
    case MusicFile::Unreadable:
        return kMusicFileUnreadable;
    case MusicFile::NotMp3:
        return kMusicFileNotMp3;
    case MusicFile::Playable:
        break;
    }
    return {};
}

bool PlanService::stillToCome(const Plan& plan, const QDateTime& now)
{
    return plan.type != PlanType::Once || QDateTime(plan.day.date(), plan.begin) > now;
}

namespace {

// Whether two plans' day rules can name the same day. A one-time plan's date is tested against
// the other's rule and limit range; two repeating rules meet on some day unless both name
// weekdays, or both days of the month, and none in common.
bool daysCanMeet(const Plan& a, const Plan& b)
{
    const auto ringsOn = [](const Plan& plan, const QDate& date) {
        return plan.day.matches(date) && (!plan.limit || !plan.limit->contains(date));
    };
    if (a.type == PlanType::Once)
        return ringsOn(b, a.day.date());
    if (b.type == PlanType::Once)
        return ringsOn(a, b.day.date());
    if (a.type == PlanType::Weekly && b.type == PlanType::Weekly)
        return (a.day.weekdays() & b.day.weekdays()).any();
    if (a.type == PlanType::Monthly && b.type == PlanType::Monthly)
        return (a.day.monthDays() & b.day.monthDays()).any();
    return true;
}

bool timesOverlap(const Plan& a, const Plan& b)
{
    return a.begin < b.end && b.begin < a.end;
}

} // namespace

QStringList PlanService::warnings(const Plan& plan)
{
    QStringList warnings;
    if (const QString problem = musicFileProblem(plan.musicUrl); !problem.isEmpty())
        warnings << kMusicFileQuestion.arg(problem, plan.musicUrl);
    for (const PlanType type : kPlanTypeOrder) {
        for (const Plan& other : planstore::plans(m_db, type)) {
            const bool itself = other.type == plan.type && other.id == plan.id && plan.id != 0;
            if (itself || other.status != PlanStatus::Enabled || !timesOverlap(plan, other)
                || !daysCanMeet(plan, other))
                continue;
            warnings << kOverlapQuestion.arg(storedtexts::planTypeText(other.type), other.name,
                                             datetext::timeToText(other.begin),
                                             datetext::timeToText(other.end));
        }
    }
    return warnings;
}

bool PlanService::stillToCome(const Plan& plan) const
{
    return !m_clock || stillToCome(plan, m_clock->now());
}

template <class Row>
bool PlanService::confirmed(const Row& row, const Confirm& confirm)
{
    if (!confirm)
        return true;
    for (const QString& warning : warnings(row)) {
        if (!confirm(warning))
            return false;
    }
    return true;
}

PlanService::Outcome PlanService::addPlan(const Plan& draft, const Confirm& confirm)
{
    Plan plan = normalized(draft);
    plan.id = 0;
    plan.status = PlanStatus::Enabled;
    if (Outcome check = checkPlan(plan); !check.ok())
        return check;
    if (!stillToCome(plan))
        return refused(Problem::OncePassed, kOncePassed);
    if (planNameTaken(plan.type, plan.name))
        return refused(Problem::NameTaken, kNameTaken + texthelpers::withoutQuotes(plan.name));
    if (!confirmed(plan, confirm))
        return refused(Problem::Declined, {});
    if (!run([&] { return statements::insertPlan(storedtexts::recordOf(plan)); }))
        return refused(Problem::StoreFailed, kAddFailed);
    m_changed(plan.type);
    return {Problem::None, kAdded};
}

PlanService::Outcome PlanService::updatePlan(const Plan& draft, const Confirm& confirm)
{
    const Plan plan = normalized(draft);
    if (Outcome check = checkPlan(plan); !check.ok())
        return check;
    if (!stillToCome(plan))
        return refused(Problem::OncePassed, kOncePassed);
    // A rename may not take the name of another shown plan of the type; keeping its own is fine.
    if (planNameTaken(plan.type, plan.name, plan.id))
        return refused(Problem::NameTaken, kNameTaken + texthelpers::withoutQuotes(plan.name));
    if (!confirmed(plan, confirm))
        return refused(Problem::Declined, {});
    // The plan may have been deleted, queued or finished since it was loaded; then no row
    // changes and the edit has nothing to save.
    const std::optional<int> changed =
        run([&] { return statements::updatePlan(storedtexts::recordOf(plan)); });
    if (!changed)
        return refused(Problem::StoreFailed, kEditFailed);
    if (*changed != 1)
        return refused(Problem::NotSaved, kEditFailed);
    m_changed(plan.type);
    return {Problem::None, kEdited};
}

PlanService::Outcome PlanService::addHoliday(const Holiday& draft, const Confirm& confirm)
{
    const Holiday holiday = normalized(draft);
    if (Outcome check = checkHoliday(holiday); !check.ok())
        return check;
    if (holidayNameTaken(holiday.name))
        return refused(Problem::HolidayNameTaken,
                       kHolidayNameTaken + texthelpers::withoutQuotes(holiday.name));
    if (!confirmed(holiday, confirm))
        return refused(Problem::Declined, {});
    const storedtexts::HolidayRecord record = storedtexts::recordOf(holiday);
    if (!run([&] { return statements::insertHoliday(record.name, record.beginDate, record.endDate); }))
        return refused(Problem::StoreFailed, kHolidayAddFailed);
    m_changed(std::nullopt);
    return {Problem::None, kHolidayAdded};
}

PlanService::Outcome PlanService::updateHoliday(const Holiday& draft, const Confirm& confirm)
{
    const Holiday holiday = normalized(draft);
    if (Outcome check = checkHoliday(holiday); !check.ok())
        return check;
    // A rename to another holiday's name would leave two of one name, which no export of the
    // store could bring back: refused as an add is.
    if (holidayNameTaken(holiday.name, holiday.id))
        return refused(Problem::HolidayNameTaken,
                       kHolidayNameTaken + texthelpers::withoutQuotes(holiday.name));
    if (!confirmed(holiday, confirm))
        return refused(Problem::Declined, {});
    const storedtexts::HolidayRecord record = storedtexts::recordOf(holiday);
    // A holiday deleted since it was loaded changes no row: nothing was saved.
    const std::optional<int> changed = run([&] {
        return statements::updateHoliday(record.id, record.name, record.beginDate, record.endDate);
    });
    if (!changed)
        return refused(Problem::StoreFailed, kEditFailed);
    if (*changed != 1)
        return refused(Problem::NotSaved, kEditFailed);
    m_changed(std::nullopt);
    return {Problem::None, kEdited};
}

PlanService::Outcome PlanService::deletePlans(PlanType type, std::optional<qint64> id)
{
    const bool done = run([&] {
        return statements::deletePlans(storedtexts::planTypeText(type), idText(id));
    }).has_value();
    // Announced also after a refused delete: the list then shows what is stored.
    m_changed(type);
    return done ? Outcome{} : refused(Problem::StoreFailed, {});
}

PlanService::Outcome PlanService::setPlanStatus(PlanType type, std::optional<qint64> id,
                                                PlanStatus status)
{
    const QString statusText = storedtexts::statusText(status);
    const bool done = run([&] {
        return id ? statements::updatePlanStatus(statusText, QString::number(*id))
                  : statements::updateAllPlansStatus(statusText, storedtexts::planTypeText(type));
    }).has_value();
    if (!done)
        return refused(Problem::StoreFailed, {});
    m_changed(type);
    return {};
}

template <class Make>
PlanService::Outcome PlanService::changeHolidayList(const Make& make, bool announceFailure)
{
    const bool done = run(make).has_value();
    if (done || announceFailure)
        m_changed(std::nullopt);
    return done ? Outcome{} : refused(Problem::StoreFailed, {});
}

PlanService::Outcome PlanService::deleteHolidays(std::optional<qint64> id)
{
    return changeHolidayList([&] { return statements::deleteHolidays(idText(id)); }, true);
}

PlanService::Outcome PlanService::setHolidayStatus(std::optional<qint64> id, PlanStatus status)
{
    return changeHolidayList(
        [&] { return statements::updateHolidayStatus(storedtexts::statusText(status), idText(id)); },
        false);
}

PlanService::Outcome PlanService::workdayRefusal(const Workday& workday, const Confirm& confirm)
{
    if (Outcome check = checkWorkday(workday); !check.ok())
        return check;
    // An edit (a row with its ID) may keep its own name and date.
    if (workdayNameTaken(workday.name, workday.id))
        return refused(Problem::HolidayNameTaken,
                       kWorkdayNameTaken + texthelpers::withoutQuotes(workday.name));
    if (workdayDateTaken(workday.date, workday.id))
        return refused(Problem::WorkdayDateTaken,
                       kWorkdayDateTaken + datetext::dateToText(workday.date));
    if (!confirmed(workday, confirm))
        return refused(Problem::Declined, {});
    return {};
}

PlanService::Outcome PlanService::addWorkday(const Workday& draft, const Confirm& confirm)
{
    Workday workday = normalized(draft);
    workday.id = 0;
    workday.status = PlanStatus::Enabled;
    workday.keptTexts.clear();
    if (Outcome refusal = workdayRefusal(workday, confirm); !refusal.ok())
        return refusal;
    if (!run([&] { return statements::insertWorkday(storedtexts::recordOf(workday)); }))
        return refused(Problem::StoreFailed, kHolidayAddFailed);
    m_changed(std::nullopt);
    return {Problem::None, kHolidayAdded};
}

PlanService::Outcome PlanService::updateWorkday(const Workday& draft, const Confirm& confirm)
{
    Workday workday = normalized(draft);
    workday.keptTexts.remove(WorkdayField::Date);
    workday.keptTexts.remove(WorkdayField::Follows);
    if (Outcome refusal = workdayRefusal(workday, confirm); !refusal.ok())
        return refusal;
    // A make-up day deleted since it was loaded changes no row: nothing was saved.
    const std::optional<int> changed =
        run([&] { return statements::updateWorkday(storedtexts::recordOf(workday)); });
    if (!changed)
        return refused(Problem::StoreFailed, kEditFailed);
    if (*changed != 1)
        return refused(Problem::NotSaved, kEditFailed);
    m_changed(std::nullopt);
    return {Problem::None, kEdited};
}

PlanService::Outcome PlanService::deleteWorkdays(std::optional<qint64> id)
{
    return changeHolidayList([&] { return statements::deleteWorkdays(idText(id)); }, true);
}

PlanService::Outcome PlanService::setWorkdayStatus(std::optional<qint64> id, PlanStatus status)
{
    return changeHolidayList(
        [&] { return statements::updateWorkdayStatus(storedtexts::statusText(status), idText(id)); },
        false);
}

void PlanService::storeAll(const QList<Plan>& plans, const QList<Holiday>& holidays,
                           const QList<Workday>& workdays)
{
    StatementGroup group;
    for (const Plan& plan : plans)
        group << statements::importPlan(storedtexts::recordOf(normalized(plan)));
    for (const Holiday& holiday : holidays) {
        const storedtexts::HolidayRecord record = storedtexts::recordOf(normalized(holiday));
        group << statements::importHoliday(record.name, record.status, record.beginDate,
                                           record.endDate);
    }
    for (const Workday& workday : workdays)
        group << statements::insertWorkday(storedtexts::recordOf(normalized(workday)));
    if (group.isEmpty())
        return;
    m_db.execAll(group);
    for (const PlanType type : kPlanTypeOrder)
        m_changed(type);
    m_changed(std::nullopt);
}
