#include "schedule/playback.h"

#include "core/clock.h"
#include "domain/playqueue.h"
#include "log/runlog.h"
#include "schedule/mediaplayer.h"

#include <QTimer>
#include <array>
#include <utility>

namespace {

// Every end of a row and the status it is logged with. Music that ran its course, however its
// end was noticed, completed; what the operator or the program's stop cut short, including a
// pause held to the end time, was stopped by the operator; a bell that could not sound failed,
// and one that could not sound in its time was missed.
constexpr std::array<std::pair<Playback::End, PlanStatus>, 8> kEndStatuses{{
    {Playback::End::Drained, PlanStatus::Completed},
    {Playback::End::EndTime, PlanStatus::Completed},
    {Playback::End::CountdownZero, PlanStatus::Completed},
    {Playback::End::PausedPastEnd, PlanStatus::StoppedByUser},
    {Playback::End::Operator, PlanStatus::StoppedByUser},
    {Playback::End::Exit, PlanStatus::StoppedByUser},
    {Playback::End::Failed, PlanStatus::PlayFailed},
    {Playback::End::Missed, PlanStatus::Missed},
}};

} // namespace

PlanStatus Playback::statusOf(End why)
{
    for (const auto& [end, status] : kEndStatuses) {
        if (end == why)
            return status;
    }
    return PlanStatus::PlayFailed; // unreachable: every End is in the table
}

Playback::Playback(PlayQueue& playing, MediaPlayer& player, RunLog& runLog, QTimer& musicTimer,
                   const Clock& clock, Reporter report,
                   OverdueReport overdueReport, QObject* parent)
    : QObject(parent), m_playing(playing), m_player(player), m_runLog(runLog),
      m_musicTimer(musicTimer), m_clock(clock), m_report(std::move(report)),
      m_overdueReport(std::move(overdueReport))
{
    m_player.setNewsNotifier([this](MediaPlayer::News news) {
        if (news == MediaPlayer::News::Drained)
            musicDrained();
        else
            musicFailed();
    });
}

Playback::~Playback()
{
    m_player.setNewsNotifier({});
}

void Playback::setButtons(bool play, bool pause, bool stop)
{
    m_display.playEnabled = play;
    m_display.pauseEnabled = pause;
    m_display.stopEnabled = stop;
    Q_EMIT displayChanged();
}

void Playback::setLabels(const QTime& planEnd, qint64 musicLengthMs, qint64 remainingMs)
{
    m_display.planEnd = planEnd;
    m_display.musicLengthMs = musicLengthMs;
    m_display.remainingMs = remainingMs;
    Q_EMIT displayChanged();
}

void Playback::checkPlaying()
{
    // A pause holds the countdown, not the queue: at its end time the row gives way.
    if (m_state == State::Paused && m_headEnd.isValid() && m_clock.now().time() >= m_headEnd)
        endHead(End::PausedPastEnd);
    if (!headIsOurs()) {
        failOverdueHeads();
        if (m_playing.is(0, PlanStatus::Waiting)) {
            startHead();
            return;
        }
    }
    // The row waiting behind the head is made ready, to sound as soon as the head's music has.
    if (m_playing.is(1, PlanStatus::Waiting))
        m_player.prepare(m_playing.at(1)->plan.musicUrl);
}

void Playback::failOverdueHeads()
{
    // A row rings within its grace on its own day or not at all (bellgrace::lateness).
    QList<Plan> overdue;
    QList<bellgrace::Lateness> reasons;
    while (m_playing.is(0, PlanStatus::Waiting)) {
        const Plan plan = m_playing.at(0)->plan;
        const bellgrace::Lateness why = bellgrace::lateness(plan, m_playing.at(0)->day, m_clock.now());
        if (why == bellgrace::Lateness::InTime)
            break;
        // Sounding it now would ring a bell out of its time.
        endRow(0, End::Missed);
        overdue << plan;
        reasons << why;
    }
    if (!overdue.isEmpty() && m_overdueReport)
        m_report(m_overdueReport(overdue, reasons));
}

void Playback::startHead()
{
    m_playing.setState(0, PlanStatus::Playing);
    const Plan& plan = m_playing.at(0)->plan;
    m_headEnd = plan.end;
    const QString musicUrl = plan.musicUrl;
    // A test listen still sounding gives way: the bell has its time.
    m_player.close();
    try {
        openAndPlay(musicUrl, m_headEnd);
        m_state = State::Playing;
        Q_EMIT bellStarted(m_playing.at(0)->plan);
    } catch (const MediaError& error) {
        // A bell that cannot sound is a failure: say so, and let the next row have its turn.
        m_report(error.text());
        endRow(0, End::Failed);
        stopPlayer();
    }
}

void Playback::openAndPlay(const QString& musicUrl, const QTime& planEnd)
{
    m_display.planEnd = planEnd;
    Q_EMIT displayChanged();
    m_ticksAtZero = 0;
    m_musicTimer.start();
    m_player.setFileName(musicUrl);
    m_player.open();
    m_player.play();
    const qint64 length = m_player.lengthMs();
    // The countdown shows whole seconds and reaches zero with the shown length.
    setLabels(planEnd, length, length - length % 1000);
    setButtons(false, true, true);
}

void Playback::pause()
{
    if (m_state != State::Playing && m_state != State::Listening)
        return;
    m_musicTimer.stop();
    m_player.pauseToggle();
    m_state = m_state == State::Playing ? State::Paused : State::ListenPaused;
    setButtons(true, false, false);
}

void Playback::resume()
{
    if (m_state != State::Paused && m_state != State::ListenPaused)
        return;
    m_musicTimer.start();
    m_player.resume();
    m_state = m_state == State::Paused ? State::Playing : State::Listening;
    setButtons(false, true, true);
}

void Playback::stopPlayer()
{
    m_musicTimer.stop();
    m_player.close();
    m_state = State::Idle;
    m_headEnd = QTime();
    setLabels(QTime(), 0, 0);
    setButtons(false, false, false);
}

void Playback::endHead(End why)
{
    if (!m_playing.isEmpty())
        endRow(0, why);
    stopPlayer();
}

void Playback::musicTick()
{
    if (m_state != State::Playing && m_state != State::Listening)
        return;
    if (endOnFailure())
        return;
    if (m_state == State::Listening) {
        // A test listen shows its music's length and ends when it has sounded out.
        if (m_player.drained())
            stopPlayer();
        return;
    }
    if (m_player.drained()) {
        endHead(End::Drained);
    } else if (m_headEnd.isValid() && m_clock.now().time() >= m_headEnd) {
        endHead(End::EndTime);
    } else if (m_display.remainingMs <= 0) {
        // The countdown only estimates. A player that tells its end says within its stall limit
        // whether the music sounded out or stalled (a short bell on a server that stopped
        // answering has not sounded); only word that never comes leaves the row to the countdown.
        if (!m_player.tellsItsEnd() || ++m_ticksAtZero > kCountdownWaitTicks)
            endHead(End::CountdownZero);
    } else {
        m_display.remainingMs -= 1000;
        Q_EMIT displayChanged();
    }
}

bool Playback::endOnFailure()
{
    const QString failure = m_player.failure();
    if (failure.isEmpty())
        return false;
    // Music that stopped on its own did not complete, played or paused.
    m_report(failure);
    if (m_state == State::Playing || m_state == State::Paused)
        endHead(End::Failed);
    else
        stopPlayer();
    return true;
}

void Playback::musicFailed()
{
    // At once rather than at the next countdown tick; news about music since closed is stale. A
    // paused bell that failed is over too: it would otherwise be logged as stopped at its end time.
    if (m_state != State::Idle)
        endOnFailure();
}

void Playback::musicDrained()
{
    // News about music that was stopped, paused or replaced since is stale.
    if (!m_player.drained())
        return;
    if (m_state == State::Listening) {
        stopPlayer();
        return;
    }
    if (m_state != State::Playing || m_playing.isEmpty())
        return;
    // The next row sounds right after, not at the next check, and before the ended row's record
    // is written: the store's commit waits for the disk and must not stand between two bells.
    const Plan ended = m_playing.take(0).plan;
    stopPlayer();
    checkPlaying();
    m_runLog.writeRunLog(ended, statusOf(End::Drained));
    Q_EMIT bellEnded(ended, statusOf(End::Drained));
}

void Playback::stopRow(int row)
{
    if (!m_playing.at(row))
        return;
    if (row == 0 && headIsOurs())
        endHead(End::Operator);
    else
        endRow(row, End::Operator);
}

void Playback::stopForExit()
{
    if (headIsOurs())
        endHead(End::Exit);
    // A repeating plan's row is not kept anywhere: it is recorded now or never. A waiting Once
    // plan is kept Waiting in the store and rings at the next start, if still in time.
    // In queue order.
    for (int row = 0; row < m_playing.size();) {
        if (m_playing.is(row, PlanStatus::Waiting) && m_playing.at(row)->plan.type != PlanType::Once)
            endRow(row, End::Exit);
        else
            ++row;
    }
    stopPlayer();
}

void Playback::endRow(int row, End why)
{
    // The row leaves the list at once whatever the store says, so it is never ended twice; a
    // busy store only delays its record.
    const Plan plan = m_playing.take(row).plan;
    m_runLog.writeRunLog(plan, statusOf(why));
    Q_EMIT bellEnded(plan, statusOf(why));
}

void Playback::testPlay(const QString& musicUrl)
{
    // One player: the bell it would silence ends here, by the operator's hand, rather than
    // later by the tested file's countdown as if it had been played out.
    if (headIsOurs())
        endHead(End::Operator);
    m_player.close();
    m_state = State::Idle;
    try {
        openAndPlay(musicUrl, QTime());
    } catch (const MediaError&) {
        stopPlayer();
        throw; // the caller reports it
    }
    m_state = State::Listening;
}

void Playback::buttonClicked(int tag)
{
    switch (tag) {
    case kPlay:
        resume();
        break;
    case kPause:
        pause();
        break;
    case kStop:
        // The stop button stops what sounds: the head row ends as 停止所选计划 would end it; a
        // test listen is only silenced.
        if (headIsOurs())
            endHead(End::Operator);
        else
            stopPlayer();
        break;
    default:
        break;
    }
}
