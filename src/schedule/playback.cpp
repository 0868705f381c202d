#include "schedule/playback.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "lists/gridtable.h"
#include "lists/listlayouts.h"
#include "lists/listloader.h"
#include "log/runlog.h"
#include "schedule/mediaplayer.h"
#include "store/vocabulary.h"

#include <QTimer>

Playback::Playback(GridTable& playing, MediaPlayer& player, RunLog& runLog, QTimer& musicTimer,
                   const Clock& clock, Reporter report,
                   QObject* parent)
    : QObject(parent), m_playing(playing), m_player(player), m_runLog(runLog),
      m_musicTimer(musicTimer), m_clock(clock), m_report(std::move(report))
{
    m_display.remainingPlan = m_display.allTime = m_display.remainingTime = vocab::kZeroTime;
    m_player.setDrainedNotifier([this] {
        QMetaObject::invokeMethod(this, &Playback::musicDrained, Qt::QueuedConnection);
    });
}

Playback::~Playback()
{
    m_player.setDrainedNotifier({});
}

QString Playback::formatMusicLength(qint64 ms)
{
    const qint64 hours = ms / 3600000;
    const qint64 minutes = (ms / 60000) % 60;
    const qint64 seconds = (ms / 1000) % 60;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

void Playback::setButtons(bool play, bool pause, bool stop)
{
    m_display.playEnabled = play;
    m_display.pauseEnabled = pause;
    m_display.stopEnabled = stop;
    Q_EMIT displayChanged();
}

void Playback::setLabels(const QString& remainingPlan, const QString& allTime,
                         const QString& remainingTime)
{
    m_display.remainingPlan = remainingPlan;
    m_display.allTime = allTime;
    m_display.remainingTime = remainingTime;
    Q_EMIT displayChanged();
}

void Playback::checkPlaying()
{
    if (m_playing.cell(plancol::kStatus, 0) != vocab::kStatusWaiting) {
        // The row waiting behind the head is made ready, to sound as soon as the head's music
        // has.
        if (m_playing.rowCount() > 1 && m_playing.cell(plancol::kStatus, 1) == vocab::kStatusWaiting)
            m_player.prepare(m_playing.cell(plancol::kMusicUrl, 1));
        return;
    }
    m_playing.setCell(plancol::kStatus, 0, vocab::kStatusPlaying);
    m_display.remainingPlan = m_playing.cell(plancol::kEndTime, 0);
    Q_EMIT displayChanged();
    m_musicUrl = m_playing.cell(plancol::kMusicUrl, 0);
    m_player.close();
    try {
        startPlayer();
    } catch (const MediaError& error) {
        // A bell that cannot sound is a failure: say so, and let the next row have its turn.
        m_report(error.text());
        endRow(0, vocab::kStatusPlayFailed);
        stopPlayer();
    }
}

void Playback::startPlayer()
{
    m_musicTimer.start();
    m_player.setFileName(m_musicUrl);
    if (m_player.isPaused()) {
        m_player.resume();
        m_player.play();
    } else {
        m_player.open();
        m_player.play();
        const QString length = formatMusicLength(m_player.lengthMs());
        setLabels(m_display.remainingPlan, length, length);
    }
    setButtons(false, true, true);
}

void Playback::pausePlayer()
{
    m_musicTimer.stop();
    m_player.pauseToggle();
    setButtons(true, false, false);
}

void Playback::stopPlayer()
{
    m_musicTimer.stop();
    m_player.close();
    setLabels(vocab::kZeroTime, vocab::kZeroTime, vocab::kZeroTime);
    setButtons(false, false, false);
}

void Playback::musicTick()
{
    const QString failure = m_player.failure();
    if (!failure.isEmpty()) {
        // Music that stopped on its own did not complete.
        m_report(failure);
        if (m_playing.rowCount() > 0)
            endRow(0, vocab::kStatusPlayFailed);
        stopPlayer();
        return;
    }
    const QTime end = datetext::textToTime(m_display.remainingPlan);
    const bool ended = m_player.drained() || m_display.remainingTime == vocab::kZeroTime
                       || (end.isValid() && m_clock.now().time() >= end);
    if (!ended) {
        const QTime remaining = datetext::textToTime(m_display.remainingTime);
        m_display.remainingTime = datetext::timeToText(remaining.addSecs(-1));
        Q_EMIT displayChanged();
        return;
    }
    if (m_playing.rowCount() == 0)
        return;
    endRow(0, vocab::kStatusCompleted);
    stopPlayer();
}

void Playback::musicDrained()
{
    // News about music that was stopped, paused or replaced since is stale.
    if (!m_musicTimer.isActive() || !m_player.drained() || m_playing.rowCount() == 0)
        return;
    endRow(0, vocab::kStatusCompleted);
    stopPlayer();
    // The next row sounds right after, not at the next check.
    checkPlaying();
}

void Playback::stopThisPlan()
{
    const int row = m_playing.focusedRow();
    if (row < 0)
        return;
    const bool wasPlaying = m_playing.cell(plancol::kStatus, row) == vocab::kStatusPlaying;
    endRow(row, vocab::kStatusStoppedByUser);
    if (wasPlaying)
        stopPlayer();
}

void Playback::stopForExit()
{
    if (m_playing.rowCount() > 0 && m_playing.cell(plancol::kStatus, 0) == vocab::kStatusPlaying)
        endRow(0, vocab::kStatusStoppedByUser);
    stopPlayer();
}

void Playback::endRow(int row, const QString& endStatus)
{
    // The row leaves the list at once whatever the store says, so it is never ended twice; a
    // busy store only delays its record.
    m_runLog.writeRunLog(readPlanRow(m_playing, row), endStatus);
    m_playing.deleteRow(row);
}

void Playback::testPlay(const GridTable& planList)
{
    const int row = planList.focusedRow();
    if (row < 0)
        return;
    m_musicUrl = planList.cell(plancol::kMusicUrl, row);
    startPlayer();
}

void Playback::buttonClicked(int tag)
{
    switch (tag) {
    case kPlay:
        startPlayer();
        break;
    case kPause:
        pausePlayer();
        break;
    case kStop:
        stopPlayer();
        break;
    default:
        break;
    }
}
