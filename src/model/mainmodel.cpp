#include "model/mainmodel.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "core/prompter.h"
#include "model/missedbells.h"
#include "model/texts.h"
#include "schedule/bellgrace.h"
#include "schedule/mediaplayer.h"
#include "schedule/planrules.h"
#include "store/database.h"
#include "store/planstore.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/storeerror.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <utility>

#include <QTimeZone>

namespace {

// Once a second, from this far into it, the file of the next bell due within kPrepareAheadS
// seconds is opened ahead: in the background, so a long file has seconds to be read.
constexpr int kPrepareFromMs = 600;
constexpr int kPrepareAheadS = 3;

// Opens the file of the first plan due in the coming seconds ahead of it, so that it sounds right
// at its second. A plan that will queue behind another is made ready by the playback instead.
void prepareComingBell(PlanRules& rules, MediaPlayer& player, const QDateTime& now)
{
    const QDateTime second = now.addMSecs(-now.time().msec());
    for (int ahead = 1; ahead <= kPrepareAheadS; ++ahead) {
        const QDateTime coming = second.addSecs(ahead);
        const QList<Plan> due = rules.dueAt(coming.date(), coming.time());
        if (!due.isEmpty()) {
            player.prepare(due.first().musicUrl);
            return;
        }
    }
}

void setUpTimer(QTimer& timer, int intervalMs)
{
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(intervalMs);
}

} // namespace

MainModel::MainModel(const Devices& devices, QObject* parent)
    : QObject(parent),
      m_devices(devices),
      m_loader(devices.db),
      m_writer(devices.db, [this](const QString& text) { m_devices.prompter.report(text); }),
      m_service(
          devices.db, [this](const QString& text) { m_devices.prompter.report(text); },
          [this](std::optional<PlanType> type) {
              load(type ? static_cast<Load>(indexOf(*type)) : Load::Holidays);
          }),
      m_runLog(devices.db, m_loader, m_log, devices.clock, m_writer),
      m_volume(devices.volume),
      m_shutdown(devices.power, devices.prompter)
{
    m_service.setClock(&devices.clock);

    setUpTimer(m_clockTimer, 1000);
    setUpTimer(m_planCheckTimer, 333);
    setUpTimer(m_playingCheckTimer, 333);
    setUpTimer(m_musicCountdownTimer, 1000);
    setUpTimer(m_shutdownTimer, 1000);
    connect(&m_clockTimer, &QTimer::timeout, this, &MainModel::showClock);
    connect(&m_planCheckTimer, &QTimer::timeout, this, &MainModel::checkPlans);
    connect(&m_playingCheckTimer, &QTimer::timeout, this, &MainModel::checkPlaying);
    connect(&m_musicCountdownTimer, &QTimer::timeout, this, &MainModel::countDownMusic);
    connect(&m_shutdownTimer, &QTimer::timeout, this, &MainModel::checkShutdown);

    auto report = [this](const QString& text) { m_devices.prompter.report(text); };
    m_checker = std::make_unique<DuePlanChecker>(
        m_book, m_queue,
        [this](const Plan& plan) { writeOnceStatus(PlanStatus::Waiting, plan.id); },
        report);
    m_playback = std::make_unique<Playback>(
        m_queue, devices.player, m_runLog, m_musicCountdownTimer, devices.clock, report,
        [](const QList<Plan>& plans, const QList<bellgrace::Lateness>& reasons) {
            return texts::overduePlans() + MissedBells::overdueLines(plans, reasons);
        });
    connect(&m_runLog, &RunLog::onceStatusWritten, this, [this] { load(Load::Once); });
    m_missed = std::make_unique<MissedBells>(devices.clock, devices.db, devices.prompter, m_runLog, *m_checker);
    m_checker->setSkippedNotifier([this](const QDateTime& from, const QDateTime& until) {
        m_missed->accountSkipped(from, until);
    });
    m_checker->setTurnedAwayNotifier(
        [this](const Plan& plan) { m_runLog.writeRunLog(plan, Playback::statusOf(Playback::End::Missed)); });
    // Once a bell is queued, the next start must not count it missed: the heartbeat says so,
    // written at the end of the tick in which the bell starts.
    connect(&m_queue, &PlayQueue::rowAppended, this, [this] { m_missed->bellQueued(); });
    m_forecast = std::make_unique<BellForecast>(m_checker->rules(), devices.clock);
    connect(m_forecast.get(), &BellForecast::changed, this, &MainModel::checkTodaysMusicFiles);
}

MainModel::~MainModel() = default;

bool MainModel::guarded(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const StoreError& error) {
        m_devices.prompter.report(error.text());
    } catch (const MediaError& error) {
        m_devices.prompter.report(error.text());
    } catch (const std::exception& error) {
        m_devices.prompter.report(QString::fromStdString(error.what()));
    }
    return false;
}

bool MainModel::loadPlanList(PlanType type) { return load(static_cast<Load>(indexOf(type))); }

bool MainModel::loadHolidayList() { return load(Load::Holidays); }

bool MainModel::listsReady() const { return m_notYetLoaded.empty(); }

bool MainModel::load(Load which)
{
    try {
        runLoad(which);
    } catch (const StoreError& error) {
        // Told once; tried again every second until it loads.
        if (m_failedLoads.insert(which).second)
            m_devices.prompter.report(error.text());
        return false;
    }
    m_failedLoads.erase(which);
    m_notYetLoaded.erase(which);
    if (which != Load::Playing && which != Load::Log)
        m_forecast->invalidate();
    return true;
}

void MainModel::runLoad(Load which)
{
    const auto index = static_cast<size_t>(which);
    if (index < m_planLists.size()) {
        const PlanType type = kPlanTypeOrder[index];
        if (type == PlanType::Once)
            m_book.setOnceGone(planstore::oncePlansGoneOn(m_devices.db, m_devices.clock.now().date()));
        m_book.setPlans(type, planstore::plans(m_devices.db, type));
        m_planLists[index]->setPlans(m_book.plans(type));
        return;
    }
    switch (which) {
    case Load::Holidays: {
        // Both read before either is shown: a failed read leaves the list as it was.
        QList<Holiday> holidays = planstore::holidays(m_devices.db);
        QList<Workday> workdays = planstore::workdays(m_devices.db);
        m_book.setHolidays(std::move(holidays));
        m_book.setWorkdays(std::move(workdays));
        m_holidays.setEntries(m_book.holidays(), m_book.workdays());
        break;
    }
    case Load::Playing:
        restorePlayingList();
        break;
    case Load::Log:
        m_runLog.loadRunLog(RunLog::View::Today);
        break;
    default: // the plan lists, above
        break;
    }
}

void MainModel::retryFailedLoads()
{
    // In order, stopping at the first that still fails: the store is still unavailable.
    const std::set<Load> failed = m_failedLoads;
    for (const Load which : failed) {
        if (!load(which))
            return;
    }
}

void MainModel::writeOnceStatus(PlanStatus status, qint64 id)
{
    m_writer.write({statements::updatePlanStatus(storedtexts::statusText(status), QString::number(id))},
                   [this] { load(Load::Once); });
}

void MainModel::restorePlayingList()
{
    const QDateTime now = m_devices.clock.now();
    QList<PlayQueue::Row> rows;
    QList<Plan> overdue;
    QList<bellgrace::Lateness> reasons;
    for (const Plan& plan : planstore::queuedOncePlans(m_devices.db)) {
        const QDate day = plan.day.date();
        const bellgrace::Lateness why = bellgrace::lateness(plan, day, now);
        const bool inTime = why == bellgrace::Lateness::InTime;
        if (inTime && PlanRules::momentVerdict(plan, now) == PlanRules::Verdict::Rings) {
            // Queued for a moment still to come (the clock was set back since): back to its
            // list, to be queued again at its second rather than ring early.
            writeOnceStatus(PlanStatus::Enabled, plan.id);
            continue;
        }
        if (inTime) {
            // A row stored Playing was cut off by the stop before it: it waits to start again,
            // like any other, or it would stand at the head for ever.
            rows << PlayQueue::Row{plan, PlanStatus::Waiting, day};
            continue;
        }
        m_runLog.writeRunLog(plan, Playback::statusOf(Playback::End::Missed));
        overdue << plan;
        reasons << why;
    }
    m_queue.reset(rows);
    if (!overdue.isEmpty())
        m_devices.prompter.report(texts::overdueOncePlans() + MissedBells::overdueLines(overdue, reasons));
}

void MainModel::loadAll()
{
    // A broken store is one report, not seven: the loads after the first failure wait for the
    // retry. The plan checks cover the seconds from now on once the lists are in.
    m_missed->startCovering(m_devices.clock.now());
    for (const Load which : {Load::Once, Load::Daily, Load::Weekly, Load::Monthly, Load::Holidays,
                             Load::Playing, Load::Log}) {
        if (m_failedLoads.empty())
            load(which);
        else
            m_failedLoads.insert(which);
    }
    loadShutdownSettings();
}

void MainModel::loadShutdownSettings()
{
    guarded([this] { m_shutdown.loadShutdownSettings(m_devices.config); });
}

int MainModel::msToNextCheck(const QDateTime& now) { return msToNextCheck(now.toMSecsSinceEpoch()); }

int MainModel::msToNextCheck(qint64 msecsSinceEpoch)
{
    // Ticks stand 333 ms apart at fixed places in each second, the first just after the second
    // begins, so a plan is found within a few milliseconds of its begin second. Time zones
    // differ from UTC by whole minutes: the place in the second is the same in both.
    const int intoSecond = static_cast<int>(((msecsSinceEpoch % 1000) + 1000) % 1000);
    for (const int phase : {kCheckPhaseMs, kCheckPhaseMs + 333, kCheckPhaseMs + 666}) {
        if (phase > intoSecond + 10)
            return phase - intoSecond;
    }
    return 1000 + kCheckPhaseMs - intoSecond;
}

void MainModel::startTimers()
{
    m_clockTimer.start();
    m_planCheckTimer.start(msToNextCheck(m_devices.clock.now()));
    m_playingCheckTimer.start();
    m_shutdownTimer.start();
    showClock();
}

void MainModel::stopForExit()
{
    // Nothing starts, rings or shuts down while the program goes; the music timer is the
    // playback's own.
    for (QTimer* timer : {&m_clockTimer, &m_planCheckTimer, &m_playingCheckTimer, &m_shutdownTimer}) {
        if (timer->isActive())
            m_stoppedForExit.push_back(timer);
        timer->stop();
    }
    guarded([this] { m_playback->stopForExit(); });
    m_missed->writeHeartbeat(true);
}

void MainModel::resumeAfterStop()
{
    const std::vector<QTimer*> timers = std::exchange(m_stoppedForExit, {});
    for (QTimer* timer : timers) {
        if (timer == &m_planCheckTimer)
            m_planCheckTimer.start(msToNextCheck(m_devices.clock.now()));
        else
            timer->start();
    }
}

QString MainModel::clockText() const
{
    const QDateTime now = m_devices.clock.now();
    return now.toString(QCoreApplication::translate("MainModel", "yyyy-MM-dd")) + QLatin1Char('\r')
           + datetext::timeToText(now.time());
}

QString MainModel::clockTitle(const QDateTime& now)
{
    if (now.offsetFromUtc() == 8 * 3600)
        return texts::beijingTime();
    const QTimeZone zone = now.timeZone();
    const QByteArray id = zone.isValid() && zone.id() != "Local" ? zone.id() : QTimeZone::systemTimeZoneId();
    return QString::fromUtf8(id);
}

QString MainModel::clockTitle() const
{
    return clockTitle(m_devices.clock.now());
}

bool MainModel::confirmClose()
{
    if (!m_devices.prompter.confirm(texts::closeQuestion()))
        return false;
    // The bell that plays and the repeating ones still queued are recorded first, so the
    // question below counts them too.
    stopForExit();
    // Records the store was too busy for get one more try; what is still waiting would be lost,
    // and the operator decides whether to wait for the store.
    guarded([this] { m_writer.retryNow(); });
    const int waiting = m_writer.waitingCount();
    if (waiting == 0 || m_devices.prompter.confirm(texts::recordsWouldBeLost().arg(waiting)))
        return true;
    // What was ended stays ended, its records waiting; the scheduler carries on.
    resumeAfterStop();
    return false;
}

const QTimer& MainModel::timer(Timer which) const
{
    switch (which) {
    case Timer::Clock:
        return m_clockTimer;
    case Timer::PlanCheck:
        return m_planCheckTimer;
    case Timer::PlayingCheck:
        return m_playingCheckTimer;
    case Timer::MusicCountdown:
        return m_musicCountdownTimer;
    case Timer::Shutdown:
        break;
    }
    return m_shutdownTimer;
}

void MainModel::showClock()
{
    Q_EMIT clockTextChanged(clockText());
    m_forecast->tick();
}

bool MainModel::needsCheck(qint64 second) const
{
    return listsReady() && (second != m_checkedSecond || checkedListsRevision() != m_checkedRevision);
}

quint64 MainModel::checkedListsRevision() const
{
    return m_book.revision();
}

void MainModel::checkPlans()
{
    // Three ticks a second: an idle one costs next to nothing. The local time (a time-zone
    // lookup) is taken only when there is work for it.
    const qint64 second = m_devices.clock.msecsSinceEpoch() / 1000;
    const bool retryLoads = !m_failedLoads.empty() && second != m_lastLoadRetrySecond;
    if (m_writer.waitingCount() > 0 || retryLoads || needsCheck(second)) {
        const QDateTime now = m_devices.clock.now();
        guarded([&] { m_writer.retry(now); });
        if (retryLoads) {
            m_lastLoadRetrySecond = second;
            retryFailedLoads();
        }
        if (needsCheck(second)) {
            m_missed->accountSinceLastRunOnce();
            guarded([&] { m_checker->check(now); });
            m_checkedSecond = second;
            m_checkedRevision = checkedListsRevision();
            m_missed->checked();
        }
    }
    // Start a due plan in the same tick rather than up to a period later.
    checkPlaying();
    // Once a second, late in it, while nothing plays: the rules are asked only then.
    const qint64 ms = m_devices.clock.msecsSinceEpoch();
    if (listsReady() && ms % 1000 >= kPrepareFromMs && m_queue.isEmpty()
        && ms / 1000 != m_preparedSecond) {
        m_preparedSecond = ms / 1000;
        const QDateTime now = m_devices.clock.now();
        guarded([&] { prepareComingBell(m_checker->rules(), m_devices.player, now); });
    }
    m_missed->tickEnded();
    if (m_planCheckTimer.isActive())
        m_planCheckTimer.start(msToNextCheck(m_devices.clock.msecsSinceEpoch()));
    Q_EMIT plansChecked();
}

void MainModel::checkTodaysMusicFiles()
{
    // Once a day, when every list is in: told in the morning, not at the bell.
    const QDate today = m_forecast->today();
    if (!listsReady() || today == m_musicCheckedDay)
        return;
    m_musicCheckedDay = today;
    const QDateTime now = m_devices.clock.now();
    QStringList lines;
    for (const PlanRules::Bell& bell : m_forecast->todayBells()) {
        if (bell.moment() < now)
            continue;
        const QString problem = PlanService::musicFileProblem(bell.plan.musicUrl);
        if (!problem.isEmpty())
            lines << texts::todaysMusicProblem().arg(storedtexts::planTypeText(bell.plan.type),
                                                    bell.plan.name, datetext::timeToText(bell.begin),
                                                    problem, bell.plan.musicUrl);
    }
    if (!lines.isEmpty())
        m_devices.prompter.report(texts::todaysMusicProblems() + lines.join(QLatin1Char('\r')));
}

void MainModel::stopThisPlan()
{
    const int row = m_shownPlaying.chosenRow();
    if (row >= 0)
        guarded([this, row] { m_playback->stopRow(row); });
}

void MainModel::testPlay(PlanType type)
{
    if (const Plan* plan = planList(type).planAt(shownPlans(type).chosenRow()))
        m_playback->testPlay(plan->musicUrl);
}

void MainModel::checkPlaying()
{
    guarded([this] { m_playback->checkPlaying(); });
}

void MainModel::countDownMusic()
{
    guarded([this] { m_playback->musicTick(); });
}

void MainModel::checkShutdown()
{
    guarded([this] { m_shutdown.tick(m_devices.clock.now()); });
}
