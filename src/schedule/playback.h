#pragma once

#include "domain/plan.h"
#include "schedule/bellgrace.h"

#include <QObject>
#include <QString>
#include <QTime>
#include <functional>

class Clock;
class PlayQueue;
class MediaPlayer;
class QTimer;
class RunLog;

// Plays the head row of the playing list, counts its music down, ends it, and logs every row
// that leaves the list. A test listen shares the player but never a row.
//
// States: Idle (nothing sounds for the list), Playing and Paused (the head row's music), and
// Listening and ListenPaused (a test listen). The head row starts from Idle or Listening when it
// is Waiting; every end of a row goes through endRow with its End, whose log status comes from
// one table (statusOf).
class Playback : public QObject {
    Q_OBJECT
public:
    // What the play-control column shows, typed: the window formats it.
    struct Display {
        QTime planEnd;          // the playing plan's end time; invalid when none plays
        qint64 musicLengthMs = 0; // length of the music opened last
        qint64 remainingMs = 0;   // the countdown, in whole seconds
        bool playEnabled = false;
        bool pauseEnabled = false;
        bool stopEnabled = false;
    };
    using Reporter = std::function<void(const QString&)>;
    // The report naming the rows that were about to start too late, one reason each.
    using OverdueReport = std::function<QString(const QList<Plan>&, const QList<bellgrace::Lateness>&)>;

    enum ButtonTag { kPlay = 1, kPause = 2, kStop = 3 };

    enum class State { Idle, Playing, Paused, Listening, ListenPaused };

    // Why a row left the list.
    enum class End {
        Drained,         // the player has sounded all of its music
        EndTime,         // its end time came while it played
        CountdownZero,   // the countdown of its music reached zero
        PausedPastEnd,   // its end time came while the operator held it paused
        Operator,        // stopped by the operator (停止所选计划, the stop button, a test listen)
        Failed,          // its file could not be opened, or its stream failed
        Missed,          // about to start when it could no longer ring in time
        Exit,            // the program is stopping
    };
    // The log status of each end: the one place that decides it.
    static PlanStatus statusOf(End why);

    Playback(PlayQueue& playing, MediaPlayer& player, RunLog& runLog, QTimer& musicTimer,
             const Clock& clock, Reporter report,
             OverdueReport overdueReport = {}, QObject* parent = nullptr);
    ~Playback() override;

    const Display& display() const { return m_display; }
    State state() const { return m_state; }

    // One step of the list: a paused head row whose end time has come ends; Waiting head rows
    // that can no longer ring in time end as failed without sounding; then a Waiting head row
    // starts (a file that cannot be opened ends it as failed).
    void checkPlaying();
    // One countdown second: end the head row when its music has run out or its end time has
    // come; a test listen only watches for a failed stream.
    void musicTick();
    // The player has sounded all of its music: the head row ends now, with the real end as its
    // time, and the next Waiting row starts at once.
    void musicDrained();
    // The player's music stopped sounding on its own: the head row ends as failed now (a test
    // listen is only silenced), and the next Waiting row has its turn at the next check.
    void musicFailed();
    // Ends the row of the playing list as stopped by the operator (停止所选计划).
    void stopRow(int row);
    // The program is stopping: the head row that plays or is paused ends, and rows of repeating
    // plans still waiting end too, all as stopped by the operator and recorded; waiting Once
    // plans stay queued in the store, to be restored at the next start. The player closes.
    void stopForExit();
    // Plays a plan's music without touching the playing list (试听); a bell it silences ends
    // as stopped by the operator.
    void testPlay(const QString& musicUrl);
    void buttonClicked(int tag);

    // Records the row with the status of its end (a Once plan's stored status with it) and
    // removes it.
    void endRow(int row, End why);

Q_SIGNALS:
    void displayChanged();
    // A queued bell has started to sound.
    void bellStarted(const Plan& plan);
    // A row has left the playing list with its log status.
    void bellEnded(const Plan& plan, PlanStatus status);

private:
    bool headIsOurs() const { return m_state == State::Playing || m_state == State::Paused; }
    // Ends the head row that plays or is paused, and silences the player.
    void endHead(End why);
    // Ends the Waiting head rows whose time is over, named in one report.
    void failOverdueHeads();
    void startHead();
    // Ends what sounds when the player tells of a failure; true when it did.
    bool endOnFailure();
    void openAndPlay(const QString& musicUrl, const QTime& planEnd);
    void pause();
    void resume();
    // Silences the player and shows nothing playing: Idle.
    void stopPlayer();
    void setButtons(bool play, bool pause, bool stop);
    void setLabels(const QTime& planEnd, qint64 musicLengthMs, qint64 remainingMs);

    PlayQueue& m_playing;
    MediaPlayer& m_player;
    RunLog& m_runLog;
    QTimer& m_musicTimer;
    const Clock& m_clock;
    Reporter m_report;
    OverdueReport m_overdueReport;
    // Seconds the countdown may stand at zero waiting for a player that tells its end: its stall
    // limit (2 s) and a second more.
    static constexpr int kCountdownWaitTicks = 3;
    int m_ticksAtZero = 0;
    State m_state = State::Idle;
    QTime m_headEnd; // the end time of the head row that plays or is paused
    Display m_display;
};
