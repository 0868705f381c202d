#pragma once

#include "schedule/planrules.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

class Clock;

// What rings next and what rings today, as PlanRules sees the loaded lists. The search for the
// next bell walks every plan, so it runs only when the lists change (coalesced into one run per
// event), when the predicted bell has passed and when the day turns; the per-second work is the
// countdown text alone.
class BellForecast : public QObject {
    Q_OBJECT
public:
    // How far ahead the next bell is looked for.
    static constexpr int kHorizonDays = 366;

    enum class MarkState { Rung, Next, Coming };

    // The texts of the next-bell panel.
    struct PanelTexts {
        QString name;      // the plan name, or "无" when nothing rings within the horizon
        QString type;      // the plan type
        QString when;      // begin time, with the date in front when not today
        QString countdown; // "还有 HH:mm:ss", with days in front when a day or more away
        QString holiday;   // the holiday or make-up day notice of today, else empty
        bool fileMissing = false; // the next bell's music file is not there now
    };


    BellForecast(PlanRules& rules, const Clock& clock, QObject* parent = nullptr);

    // The lists changed: search again once the current event is done.
    void invalidate();
    // Searches now.
    void recompute();
    // Once a second: searches again when the predicted bell has passed, the day has turned or the
    // lists changed since the last search; then announces the new second.
    void tick();

    const std::optional<PlanRules::Bell>& next() const { return m_next; }
    QDate today() const { return m_today; }
    bool holidayToday() const { return m_holidayToday; }
    // The weekday today's weekly plans ring by when today is a make-up working day; 0 otherwise.
    int workdayFollowsToday() const { return m_workdayFollows; }
    // "今日调休上班，按周五" on a make-up working day; empty otherwise.
    QString workdayNotice() const;
    // Today's bells in the order they ring, with the one-time plans that have rung today.
    const QList<PlanRules::Bell>& todayBells() const { return m_todayBells; }
    // Whether a bell of today has rung, rings next or is still to come, at the clock's time.
    MarkState stateOf(const PlanRules::Bell& bell) const;
    QDateTime now() const;

    PanelTexts panelTexts() const;
    // One line for places with little room (the tray): name and when, or "无".
    QString summary() const;
    // Why an enabled plan whose day rule matches today stays silent today, as PlanRules says:
    // Holiday, MadeUpWeekday or OutsideLimits; none when it rings or does not concern today.
    std::optional<PlanRules::Verdict> silence(const Plan& plan);
    // The same in the words the lists show; empty when it rings or does not concern today.
    QString silentReason(const Plan& plan);

    static QDateTime momentOf(const PlanRules::Bell& bell);
    // "还有 …" for the time from `now` until `moment`, whole seconds rounded up.
    static QString countdownText(const QDateTime& now, const QDateTime& moment);

Q_SIGNALS:
    // After every search.
    void changed();
    // Every second, after tick's search if there was one.
    void ticked();

private:
    QString whenText(const PlanRules::Bell& bell) const;

    PlanRules& m_rules;
    const Clock& m_clock;
    QTimer m_refresh;
    bool m_stale = true;
    QDate m_today;
    bool m_holidayToday = false;
    int m_workdayFollows = 0;
    QList<PlanRules::Bell> m_todayBells;
    std::optional<PlanRules::Bell> m_next;
};
