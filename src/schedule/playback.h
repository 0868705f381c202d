#pragma once

#include "store/planrecord.h"

#include <QObject>
#include <QString>
#include <functional>

class Clock;
class GridTable;
class MediaPlayer;
class QTimer;
class RunLog;

// Plays the head row of the playing list, counts its music down, ends it when the music has run
// out or its end time has come, and logs every row that leaves the list. The music has run out
// when the player has sounded all of it, or at the latest when the countdown reaches zero.
class Playback : public QObject {
    Q_OBJECT
public:
    // What the play-control column shows.
    struct Display {
        QString remainingPlan; // the playing plan's end time
        QString allTime;       // length of the music opened last
        QString remainingTime; // countdown
        bool playEnabled = false;
        bool pauseEnabled = false;
        bool stopEnabled = false;
    };
    using Reporter = std::function<void(const QString&)>;

    enum ButtonTag { kPlay = 1, kPause = 2, kStop = 3 };

    Playback(GridTable& playing, MediaPlayer& player, RunLog& runLog, QTimer& musicTimer,
             const Clock& clock, Reporter report,
             QObject* parent = nullptr);
    ~Playback() override;

    const Display& display() const { return m_display; }

    // Starts the head row when it is Waiting. A file that cannot be opened ends the row as failed.
    void checkPlaying();
    // One countdown second: end the head row when its music has run out or its end time has come.
    void musicTick();
    // The player has sounded all of its music: the head row ends now, with the real end as its
    // time, and the next Waiting row starts at once.
    void musicDrained();
    // Ends the playing list's focused row as stopped by the operator.
    void stopThisPlan();
    // The program is stopping: the row that is playing ends as stopped by the operator and is
    // recorded, and the player closes. Waiting rows are left alone.
    void stopForExit();
    // Plays the music of the focused row of a plan list without touching the playing list.
    void testPlay(const GridTable& planList);
    void buttonClicked(int tag);

    void startPlayer();
    void pausePlayer();
    void stopPlayer();

    static QString formatMusicLength(qint64 ms);

    // Records the row with its end status (a Once plan's stored status with it) and removes it.
    void endRow(int row, const QString& endStatus);

Q_SIGNALS:
    void displayChanged();

private:
    void setButtons(bool play, bool pause, bool stop);
    void setLabels(const QString& remainingPlan, const QString& allTime, const QString& remainingTime);

    GridTable& m_playing;
    MediaPlayer& m_player;
    RunLog& m_runLog;
    QTimer& m_musicTimer;
    const Clock& m_clock;
    Reporter m_report;
    QString m_musicUrl; // the file StartPlayer opens
    Display m_display;
};
