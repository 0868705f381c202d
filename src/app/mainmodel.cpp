/*
 * Holds the lists, timers and services behind the main window. The constructor builds the list
 * columns, sets up five precise timers and creates the due-plan checker and the playback; their
 * callbacks write a plan's status under the Once type and reload that list. Nothing runs until
 * startTimers is called. After that, the plan check re-arms itself at fixed places in each second,
 * and every timer tick runs inside guarded.
 */
#include "app/mainmodel.h"

#include "app/clock.h"
#include "app/prompter.h"
#include "app/texts.h"
#include "lists/listlayouts.h"
#include "schedule/mediaplayer.h"
#include "store/database.h"
#include "store/statements.h"
#include "store/storeerror.h"
#include "store/vocabulary.h"

namespace {

void setUpTimer(QTimer& timer, int intervalMs)
{
    // A precise timer keeps the millisecond accuracy that the phase alignment in msToNextCheck
    // depends on.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(intervalMs);
}

} // namespace

MainModel::MainModel(const Devices& devices, const FormatSettings& formats, QObject* parent)
    : QObject(parent),
      m_devices(devices),
      m_formats(formats),
      m_loader(devices.db),
      m_runLog(devices.db, m_loader, m_log, devices.clock),
      m_volume(devices.volume),
      m_shutdown(devices.power, devices.prompter)
{
    // The playing list gets the same columns as the four plan lists.
    for (GridTable* list : {&m_once, &m_day, &m_week, &m_month, &m_playing})
        buildPlanColumns(*list);
    buildHolidayColumns(m_holidays);
    buildLogColumns(m_log);

    setUpTimer(m_tmrDateTime, 1000);
    setUpTimer(m_tmrCheckPlan, 333);
    setUpTimer(m_tmrCheckPlaying, 333);
    setUpTimer(m_tmrMusicPlayTime, 1000);
    setUpTimer(m_tmrShutdown, 1000);
    connect(&m_tmrDateTime, &QTimer::timeout, this, &MainModel::tmrDateTimeTimer);
    connect(&m_tmrCheckPlan, &QTimer::timeout, this, &MainModel::tmrCheckPlanTimer);
    connect(&m_tmrCheckPlaying, &QTimer::timeout, this, &MainModel::tmrCheckPlayingTimer);
    connect(&m_tmrMusicPlayTime, &QTimer::timeout, this, &MainModel::tmrMusicPlayTimeTimer);
    connect(&m_tmrShutdown, &QTimer::timeout, this, &MainModel::tmrShutdownTimer);

    auto report = [this](const QString& text) { m_devices.prompter.report(text); };
    // The checker's callback marks the plan waiting under the Once type and reloads that list.
    m_checker = std::make_unique<DuePlanChecker>(
        DuePlanChecker::Lists{m_once, m_day, m_week, m_month, m_holidays, m_playing}, m_formats,
        [this](const PlanRecord& plan) {
            updatePlanStatus(vocab::kPlanTypeOnce, vocab::kStatusWaiting, plan.id);
        },
        report);
    // Playback is handed the music timer to drive, and it reports each new status through a
    // callback that writes the status under the Once type.
    m_playback = std::make_unique<Playback>(
        m_playing, devices.player, m_runLog, m_tmrMusicPlayTime, devices.clock, m_formats,
        [this](const QString& id, const QString& status) {
            updatePlanStatus(vocab::kPlanTypeOnce, status, id);
        },
        report);
}

MainModel::~MainModel() = default;

// An unknown type gives nullptr, so loadPlanList then loads nothing.
GridTable* MainModel::planList(const QString& planType)
{
    if (planType == vocab::kPlanTypeOnce)
        return &m_once;
    if (planType == vocab::kPlanTypeDaily)
        return &m_day;
    if (planType == vocab::kPlanTypeWeekly)
        return &m_week;
    if (planType == vocab::kPlanTypeMonthly)
        return &m_month;
    return nullptr;
}

// StoreError and MediaError are caught before std::exception so that their own texts are reported;
// anything not derived from std::exception is not caught here.
void MainModel::guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const StoreError& error) {
        m_devices.prompter.report(error.text());
    } catch (const MediaError& error) {
        m_devices.prompter.report(error.text());
    } catch (const std::exception& error) {
        m_devices.prompter.report(QString::fromStdString(error.what()));
    }
}

void MainModel::loadPlanList(const QString& planType)
{
    if (GridTable* list = planList(planType))
        m_loader.loadPlanList(*list, planType);
}

void MainModel::updatePlanStatus(const QString& planType, const QString& status, const QString& id)
{
    // The list is reloaded even after a failed update, so it always shows what the store holds.
    guarded([&] { m_devices.db.updateSql(statements::updatePlanStatus(status, id)); });
    // A separate guard lets the reload run even after the update threw.
    guarded([&] { loadPlanList(planType); });
}

void MainModel::loadHolidayList() { m_loader.loadHolidayList(m_holidays); }

void MainModel::formShow()
{
    // A broken store stops the loading at its first failure, as one report; the timed
    // settings do not depend on it.
    guarded([this] {
        for (const QString& type : {vocab::kPlanTypeOnce, vocab::kPlanTypeDaily,
                                    vocab::kPlanTypeWeekly, vocab::kPlanTypeMonthly})
            loadPlanList(type);
        loadHolidayList();
        m_loader.loadPlayingList(m_playing);
        m_runLog.loadRunLog(true);
    });
    // Kept outside the guard above, so a failed list load does not skip the shutdown settings.
    loadShutdownSettings();
}

void MainModel::loadShutdownSettings()
{
    guarded([this] { m_shutdown.loadShutdownSettings(m_devices.config); });
}

// Let P be kCheckPhaseMs. At P+100 ms into the second, P is not more than 10 ms ahead but P+333
// is, so 233 is returned. Past P+656 no phase in this second qualifies, and the wait runs to P in
// the next second. A phase 10 ms ahead or less is always skipped for the next one.
int MainModel::msToNextCheck(const QDateTime& now)
{
    // Ticks stand 333 ms apart at fixed places in each second, the first just after the second
    // begins, so a plan is found within a few milliseconds of its begin second.
    const int intoSecond = now.time().msec();
    for (const int phase : {kCheckPhaseMs, kCheckPhaseMs + 333, kCheckPhaseMs + 666}) {
        if (phase > intoSecond + 10)
            return phase - intoSecond;
    }
    return 1000 + kCheckPhaseMs - intoSecond;
}

void MainModel::startTimers()
{
    m_tmrDateTime.start();
    // Only the plan check starts with an aligned first wait; the other timers use their set
    // intervals.
    m_tmrCheckPlan.start(msToNextCheck(m_devices.clock.now()));
    m_tmrCheckPlaying.start();
    m_tmrShutdown.start();
    // Calls the clock tick at once, so the clock text appears without waiting a full second.
    tmrDateTimeTimer();
}

QString MainModel::clockText() const
{
    const QDateTime now = m_devices.clock.now();
    // The date uses a fixed Chinese pattern, the time uses the process's time format, and '\r'
    // separates the two lines.
    return now.toString(QStringLiteral("yyyy年MM月dd日")) + QLatin1Char('\r')
           + m_formats.timeToText(now.time());
}

bool MainModel::confirmClose() { return m_devices.prompter.confirm(texts::kCloseQuestion); }

void MainModel::tmrDateTimeTimer() { Q_EMIT clockTextChanged(clockText()); }

void MainModel::tmrCheckPlanTimer()
{
    guarded([this] { m_checker->check(m_devices.clock.now()); });
    // Start a due plan in the same tick rather than up to a period later.
    tmrCheckPlayingTimer();
    // Restarting with a fresh wait on every tick keeps the ticks aligned despite drift. If the
    // timer was stopped during this tick, it is not restarted.
    if (m_tmrCheckPlan.isActive())
        m_tmrCheckPlan.start(msToNextCheck(m_devices.clock.now()));
}

void MainModel::tmrCheckPlayingTimer()
{
    guarded([this] { m_playback->checkPlaying(); });
}

void MainModel::tmrMusicPlayTimeTimer()
{
    guarded([this] { m_playback->musicTick(); });
}

void MainModel::tmrShutdownTimer()
{
    // Each tick passes the clock's current time to the shutdown logic.
    guarded([this] { m_shutdown.tick(m_devices.clock.now()); });
}
