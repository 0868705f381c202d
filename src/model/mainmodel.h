#pragma once

#include "core/datetext.h"
#include "domain/planbook.h"
#include "domain/playqueue.h"
#include "lists/holidaylistmodel.h"
#include "lists/listloader.h"
#include "lists/loglistmodel.h"
#include "lists/planlistmodel.h"
#include "lists/playinglistmodel.h"
#include "lists/shownlist.h"
#include "log/runlog.h"
#include "schedule/bellforecast.h"
#include "schedule/dueplanchecker.h"
#include "schedule/playback.h"
#include "schedule/volumecontrol.h"
#include "service/planservice.h"
#include "settings/shutdownscheduler.h"
#include "store/recordwriter.h"
#include "store/vocabulary.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class Clock;
class Database;
class IniFile;
class MediaPlayer;
class MissedBells;
class PowerCommands;
class Prompter;
class VolumeDevice;

// The main window's working state without its widgets: the seven lists, the timers and what
// they drive. Talks to the outside only through the devices it is given.
class MainModel : public QObject {
    Q_OBJECT
public:
    struct Devices {
        const Clock& clock;
        Database& db;
        Prompter& prompter;
        MediaPlayer& player;
        VolumeDevice& volume;
        PowerCommands& power;
        const IniFile& config;
    };

    explicit MainModel(const Devices& devices, QObject* parent = nullptr);
    ~MainModel() override;

    // The lists' rows.
    PlanListModel& planList(PlanType type) { return *m_planLists[static_cast<size_t>(indexOf(type))]; }
    PlanListModel& onceList() { return m_once; }
    PlanListModel& dayList() { return m_day; }
    PlanListModel& weekList() { return m_week; }
    PlanListModel& monthList() { return m_month; }
    HolidayListModel& holidayList() { return m_holidays; }
    // What the operator sees of the queue.
    PlayingListModel& playingList() { return m_playing; }
    // The playing list itself.
    PlayQueue& queue() { return m_queue; }
    LogListModel& logList() { return m_log; }
    // The lists as shown: their order and the operator's chosen row, which the commands act on.
    ShownList& shownPlans(PlanType type) { return *m_shownPlans[static_cast<size_t>(indexOf(type))]; }
    ShownList& shownHolidays() { return m_shownHolidays; }
    ShownList& shownPlaying() { return m_shownPlaying; }
    ShownList& shownLog() { return m_shownLog; }

    // The plans and holidays as last loaded: what the scheduler reads.
    const PlanBook& book() const { return m_book; }
    // Every change of plans and holidays goes through it; the list changed reloads.
    PlanService& planService() { return m_service; }
    RunLog& runLog() { return m_runLog; }
    Prompter& prompter() { return m_devices.prompter; }
    const Clock& clock() const { return m_devices.clock; }
    Database& database() { return m_devices.db; }

    // The model's timers, read only: what runs and how often. Only the model starts and stops
    // them; tests move the clock and call the operation a timer would.
    enum class Timer { Clock, PlanCheck, PlayingCheck, MusicCountdown, Shutdown };
    const QTimer& timer(Timer which) const;

    // The start (the window's first showing, the headless run): loads every list from the
    // store and the timed settings.
    void loadAll();
    // Starts the timers that run from the start; tests call their operations by hand instead.
    void startTimers();
    // The program is stopping: the timers stop; the row that plays (or is paused) and the rows
    // of repeating plans still waiting end as stopped by the operator, and their records are
    // written (or kept waiting, see recordWriter()); waiting Once plans stay queued in the store.
    void stopForExit();
    // A stop called off after stopForExit: the timers that ran before run again.
    void resumeAfterStop();

    QString clockText() const;
    // The clock group's title: 北京时间 where the local time is UTC+8, else the zone's name.
    static QString clockTitle(const QDateTime& now);
    QString clockTitle() const;
    // How long after `now` the next plan check is due.
    static int msToNextCheck(const QDateTime& now);
    static int msToNextCheck(qint64 msecsSinceEpoch);
    // The first check of a second, this far into it: the precise timer fires at the millisecond
    // it is set for or a little later, never before, so a bell starts within a couple of ms.
    static constexpr int kCheckPhaseMs = 1;
    // The closing question; true when the operator answered Yes, and then the model has stopped
    // for the exit (stopForExit), its records made. Records still waiting for the store are tried
    // once more, and the operator is asked again before they would be lost; a No there calls the
    // close off and the model runs on.
    bool confirmClose();


    // Runs an operator or timer action, reporting any failure instead of letting it escape into
    // the event loop. False when the action failed (and was reported): a caller with an outcome
    // of its own for a failure shows it after the report.
    bool guarded(const std::function<void()>& action);

    DuePlanChecker& checker() { return *m_checker; }
    // What rings next and today; searched again whenever a plan list or the holidays reload.
    BellForecast& forecast() { return *m_forecast; }
    const IniFile& config() const { return m_devices.config; }
    Playback& playback() { return *m_playback; }
    VolumeControl& volume() { return m_volume; }
    ShutdownScheduler& shutdown() { return m_shutdown; }
    // 停止所选计划: ends the playing list's selected row as stopped by the operator.
    void stopThisPlan();
    // 试听: plays the music of the plan chosen in the type's list; nothing without a choice.
    // A file that cannot be opened throws MediaError.
    void testPlay(PlanType type);
    // Rereads the timed shutdown and restart settings.
    void loadShutdownSettings();

    // Reload one list from the store. A load that fails is reported and tried again every
    // second until it succeeds; the list keeps its rows meanwhile. True when it loaded now.
    bool loadPlanList(PlanType type);
    bool loadHolidayList();

    RecordWriter& recordWriter() { return m_writer; }
    // Whether every list the plan check reads has loaded since the start.
    bool listsReady() const;


    // What the timers do, each at its interval.
    // Every second: the clock's text.
    void showClock();
    // Three times a second, a few ms into each third: the due plans are queued and the playing
    // list looked at.
    void checkPlans();
    // Three times a second: the head of the playing list starts or ends.
    void checkPlaying();
    // Every second while music plays: its countdown.
    void countDownMusic();
    // Every second: the timed shutdown and restart.
    void checkShutdown();

Q_SIGNALS:
    void clockTextChanged(const QString& text);
    // A plan check has run: the scheduler is alive (the service watchdog's feed).
    void plansChecked();

private:
    // The lists loaded from the store; a failed load is tried again until it succeeds.
    // The plan lists first, in the order of kPlanTypeOrder.
    enum class Load { Once, Daily, Weekly, Monthly, Holidays, Playing, Log };
    bool load(Load which);
    void runLoad(Load which);
    void retryFailedLoads();
    // Rebuilds the playing list from the queued Once plans; those that can no longer ring in
    // time are ended as failed instead of ringing late.
    void restorePlayingList();
    void writeOnceStatus(PlanStatus status, qint64 id);
    // Counts the changes of the lists the plan check reads.
    quint64 checkedListsRevision() const;
    // Whether a plan check has work: a new second, or a list it reads changed since the last.
    bool needsCheck(qint64 second) const;
    // Reports today's coming bells whose music file will not play, once a day.
    void checkTodaysMusicFiles();

    Devices m_devices;
    PlanBook m_book;
    PlanListModel m_once;
    PlanListModel m_day;
    PlanListModel m_week;
    PlanListModel m_month;
    // In the order of kPlanTypeOrder.
    const std::array<PlanListModel*, kPlanTypeCount> m_planLists{&m_once, &m_day, &m_week, &m_month};
    ShownList m_shownOnce{m_once, true};
    ShownList m_shownDay{m_day, true};
    ShownList m_shownWeek{m_week, true};
    ShownList m_shownMonth{m_month, true};
    const std::array<ShownList*, kPlanTypeCount> m_shownPlans{&m_shownOnce, &m_shownDay, &m_shownWeek,
                                                              &m_shownMonth};
    HolidayListModel m_holidays;
    ShownList m_shownHolidays{m_holidays, true};
    PlayQueue m_queue;
    PlayingListModel m_playing{m_queue};
    // Shown in queue order, whatever a header click asks: the head row is the one that plays.
    ShownList m_shownPlaying{m_playing, false};
    LogListModel m_log;
    ShownList m_shownLog{m_log, true};
    ListLoader m_loader;
    RecordWriter m_writer;
    PlanService m_service;
    RunLog m_runLog;
    std::set<Load> m_failedLoads;
    qint64 m_lastLoadRetrySecond = -1;
    qint64 m_preparedSecond = -1; // the second in which the coming bell's file was last opened ahead
    // The second the plan check last looked at, and the state of its lists then: a tick in the
    // same second over the same lists would find nothing new.
    qint64 m_checkedSecond = -1;
    QDate m_musicCheckedDay; // the day whose music files were last looked at
    quint64 m_checkedRevision = 0;
    // Lists the plan check needs that have not loaded yet: it waits for them, so it never works
    // from a list that is empty only because the store was busy at the start.
    std::set<Load> m_notYetLoaded{Load::Once,     Load::Daily,    Load::Weekly, Load::Monthly,
                                  Load::Holidays, Load::Playing};

    QTimer m_clockTimer;
    QTimer m_planCheckTimer;
    QTimer m_playingCheckTimer;
    QTimer m_musicCountdownTimer;
    QTimer m_shutdownTimer;
    // The timers that ran when stopForExit stopped them.
    std::vector<QTimer*> m_stoppedForExit;
    VolumeControl m_volume;
    ShutdownScheduler m_shutdown;
    std::unique_ptr<DuePlanChecker> m_checker;
    // The bells that could not ring, and the heartbeat the next start counts them from.
    std::unique_ptr<MissedBells> m_missed;
    std::unique_ptr<Playback> m_playback;
    std::unique_ptr<BellForecast> m_forecast;
};
