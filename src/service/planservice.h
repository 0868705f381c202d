#pragma once

#include "domain/plan.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Clock;
class Database;
class PlanRules;
struct Statement;

// The one place where plans and holidays are checked and changed: the editors, the import and any
// later way of editing plans go through it, so each gets the same checks, stores the same texts
// and answers with the same words. After a change the list concerned is announced, so whoever
// shows it can reload it.
class PlanService {
public:
    // Why a plan or holiday is refused, or what became of a change.
    enum class Problem {
        None,
        NoName,
        NoDays,
        NoMusic,
        EndNotAfterBegin,
        LimitOrder,
        NameTaken,
        NoHolidayName,
        HolidayDateOrder,
        HolidayNameTaken,
        NoWorkdayName,
        NoWorkdayDate,
        NoFollowedWeekday,
        WorkdayDateTaken, // one make-up working day per date
        OncePassed,  // a one-time plan whose moment has passed: it can never ring
        StoreFailed, // the store refused the statement (already reported)
        NotSaved,    // the row is gone or no longer editable: nothing changed
        Declined,    // the operator chose not to save after a warning
    };
    struct Outcome {
        Problem problem = Problem::None;
        // What the operator is told: the editors' own texts.
        QString text;
        bool ok() const { return problem == Problem::None; }
    };
    // Shows a store error's text to the operator.
    using Reporter = std::function<void(const QString&)>;
    // A list changed in the store: the plans of a type, or the holidays when empty.
    using Changed = std::function<void(std::optional<PlanType>)>;
    // Asked before saving a plan that would likely not ring as meant; true to save anyway.
    using Confirm = std::function<bool(const QString& warning)>;

    PlanService(Database& db, Reporter report, Changed changed);

    // With a clock, a one-time plan whose moment has passed is refused.
    void setClock(const Clock* clock) { m_clock = clock; }

    // A plan or holiday as it is stored: the name and the music file without surrounding blanks.
    static Plan normalized(Plan plan);
    static Holiday normalized(Holiday holiday);
    static Workday normalized(Workday workday);
    // The checks that need no store, in the order the editors make them; the text is empty when
    // there is no problem.
    static Outcome checkPlan(const Plan& plan);
    static Outcome checkHoliday(const Holiday& holiday);
    static Outcome checkWorkday(const Workday& workday);

    // Whether a shown (Enabled or Disabled) plan of the type has the name; `exceptId` leaves out
    // the plan being edited. Throws StoreError.
    bool planNameTaken(PlanType type, const QString& name, qint64 exceptId = 0);
    // A name is used once in the holiday list: a holiday's or make-up day's name is taken by any
    // other holiday or make-up day.
    bool holidayNameTaken(const QString& name, qint64 exceptId = 0);
    bool workdayNameTaken(const QString& name, qint64 exceptId = 0);
    bool workdayDateTaken(const QDate& date, qint64 exceptId = 0);
    // The refusal of a holiday whose name the holiday list holds already, in the editors' words.
    static Outcome holidayNameInUse(const QString& name);

    // Why a music file will not play now.
    enum class MusicFile { Playable, Missing, Unreadable, NotMp3 };
    // Looks at the file; never opens (and so never blocks on) one that is not a regular file.
    static MusicFile checkMusicFile(const QString& path);
    // The same in the operator's words; empty when it looks playable.
    static QString musicFileProblem(const QString& path);
    // Whether a one-time plan's moment is still to come at `now`; always for repeating plans.
    static bool stillToCome(const Plan& plan, const QDateTime& now);
    // What the operator is warned of before the plan is saved: its music file, and the enabled
    // plans it overlaps on some day. Throws StoreError.
    QStringList warnings(const Plan& plan);
    // The Enabled plans of `others` whose times overlap the plan's on a day both ring, as `rules`
    // (with the holidays and make-up working days) say; the plan itself is left out.
    static QList<Plan> overlaps(const Plan& plan, const QList<Plan>& others, PlanRules& rules);

    // Adds an Enabled plan: the checks first, then the name, then the warnings, each put to
    // `confirm` (none asked without one).
    Outcome addPlan(const Plan& plan, const Confirm& confirm = {});
    // Saves an edit of the plan with its ID, while it is still Enabled or Disabled.
    Outcome updatePlan(const Plan& plan, const Confirm& confirm = {});
    // A holiday that covers an enabled make-up working day is saved after `confirm` (none asked
    // without one): the make-up day wins on its date.
    Outcome addHoliday(const Holiday& holiday, const Confirm& confirm = {});
    Outcome updateHoliday(const Holiday& holiday, const Confirm& confirm = {});
    // Make-up working days: a name used once, one per date; a day inside an enabled holiday is
    // saved after `confirm`.
    Outcome addWorkday(const Workday& workday, const Confirm& confirm = {});
    Outcome updateWorkday(const Workday& workday, const Confirm& confirm = {});
    // What the operator is warned of before a holiday or make-up day is saved: the other kind on
    // its dates. Throws StoreError.
    QStringList warnings(const Holiday& holiday);
    QStringList warnings(const Workday& workday);

    // One plan of the type by ID, or all of them.
    Outcome deletePlans(PlanType type, std::optional<qint64> id);
    Outcome setPlanStatus(PlanType type, std::optional<qint64> id, PlanStatus status);
    Outcome deleteHolidays(std::optional<qint64> id);
    Outcome setHolidayStatus(std::optional<qint64> id, PlanStatus status);
    Outcome deleteWorkdays(std::optional<qint64> id);
    Outcome setWorkdayStatus(std::optional<qint64> id, PlanStatus status);

    // Stores plans, holidays and make-up days with their own statuses, all or none; each already
    // checked. Throws StoreError.
    void storeAll(const QList<Plan>& plans, const QList<Holiday>& holidays,
                  const QList<Workday>& workdays = {});

private:
    // Runs a statement; a refusal is reported and answers nullopt, else the rows changed.
    std::optional<int> run(const std::function<Statement()>& make);

    // Whether the plan's moment is still to come; always for repeating plans or without a clock.
    bool stillToCome(const Plan& plan) const;

    // Runs a statement on the rows of the holiday list (holidays or make-up days) and announces
    // the list; a refused statement is announced only with `announceFailure` (a delete reloads
    // the list whatever the outcome).
    template <class Make>
    Outcome changeHolidayList(const Make& make, bool announceFailure);

    // Why a make-up day may not be saved (its checks, its name, its date, a declined warning);
    // none when it may.
    Outcome workdayRefusal(const Workday& workday, const Confirm& confirm);

    // Puts each warning to the operator; false when one was declined.
    template <class Row>
    bool confirmed(const Row& row, const Confirm& confirm)
    {
        if (!confirm)
            return true;
        for (const QString& warning : warnings(row)) {
            if (!confirm(warning))
                return false;
        }
        return true;
    }

    Database& m_db;
    const Clock* m_clock = nullptr;
    Reporter m_report;
    Changed m_changed;
};
