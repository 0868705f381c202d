/*
 * Carries out the changes to stored plans. Adding and editing take the same steps in order:
 * normalize, the store-free checks, the passed-moment check, the name check and the operator's
 * warnings, and only then one statement through run, which reports a StoreError and answers
 * nullopt. Each stored change is announced through m_changed with the plan's type, so whoever
 * shows that list can reload it.
 */
#include "service/planservice.h"

#include "core/texthelpers.h"
#include "service/planmessages.h"
#include "service/serviceoutcomes.h"
#include "store/database.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/storeerror.h"

using namespace planmessages;

using serviceoutcomes::idText;
using serviceoutcomes::refused;

PlanService::PlanService(Database& db, Reporter report, Changed changed)
    : m_db(db), m_report(std::move(report)), m_changed(std::move(changed))
{
}

// make() is called inside the try, so a StoreError thrown while building the statement is reported
// just like one thrown while executing it.
std::optional<int> PlanService::run(const std::function<Statement()>& make)
{
    try {
        return m_db.exec(make());
    } catch (const StoreError& error) {
        m_report(error.text());
        return std::nullopt;
    }
}

PlanService::Outcome PlanService::addPlan(const Plan& draft, const Confirm& confirm)
{
    Plan plan = normalized(draft);
    // overlaps never treats a plan with a zero ID as itself, so every stored plan is compared; the
    // name check likewise leaves none out.
    plan.id = 0;
    plan.status = PlanStatus::Enabled;
    if (Outcome check = checkPlan(plan); !check.ok())
        return check;
    if (!stillToCome(plan))
        return refused(Problem::OncePassed, oncePassed());
    if (planNameTaken(plan.type, plan.name))
        return refused(Problem::NameTaken, nameTaken() + texthelpers::withoutQuotes(plan.name));
    // Without a confirm callback no warning is looked up. With one, reading the store for the
    // warnings can throw StoreError, which run does not cover here.
    if (!confirmed(plan, confirm))
        return refused(Problem::Declined, {});
    if (!run([&] { return statements::insertPlan(storedtexts::recordOf(plan)); }))
        return refused(Problem::StoreFailed, addFailed());
    m_changed(plan.type);
    return {Problem::None, added()};
}

PlanService::Outcome PlanService::updatePlan(const Plan& draft, const Confirm& confirm)
{
    const Plan plan = normalized(draft);
    if (Outcome check = checkPlan(plan); !check.ok())
        return check;
    if (!stillToCome(plan))
        return refused(Problem::OncePassed, oncePassed());
    // A rename may not take the name of another shown plan of the type; keeping its own is fine.
    if (planNameTaken(plan.type, plan.name, plan.id))
        return refused(Problem::NameTaken, nameTaken() + texthelpers::withoutQuotes(plan.name));
    if (!confirmed(plan, confirm))
        return refused(Problem::Declined, {});
    // The plan may have been deleted, queued or finished since it was loaded; then no row
    // changes and the edit has nothing to save.
    const std::optional<int> changed =
        run([&] { return statements::updatePlan(storedtexts::recordOf(plan)); });
    if (!changed)
        return refused(Problem::StoreFailed, editFailed());
    // Zero rows changed is kept apart from a store refusal: run has already reported StoreFailed
    // but not NotSaved, though both give the operator editFailed.
    if (*changed != 1)
        return refused(Problem::NotSaved, editFailed());
    m_changed(plan.type);
    return {Problem::None, edited()};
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

// With an ID, the statement selects the row by ID alone, and the type is used only for the
// announcement. Unlike deletePlans, a refusal here is not announced.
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

// Not routed through run: a StoreError from execAll reaches the caller, and then nothing is
// announced. An empty input touches neither the store nor the listeners.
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
    // An empty type announces the holiday list, which also holds the make-up days.
    m_changed(std::nullopt);
}
