#pragma once

#include "core/clock.h"
#include "model/mainmodel.h"
#include "settings/inifile.h"
#include "store/planrecord.h"
#include "support/fakes.h"
#include "support/tempdata.h"

#include <memory>

// A whole main model on a real store in a temporary folder, with fake devices and a manual
// clock. run() moves simulated time on, firing the timers as they would fire.
class Simulation {
public:
    explicit Simulation(const QDateTime& start);

    TempData data;
    ManualClock clock;
    FakePrompter prompter;
    FakeMediaPlayer player;
    FakeVolumeDevice volume;
    FakePowerCommands power;
    IniFile config;
    std::unique_ptr<MainModel> model;

    // The program started again on the same store and devices: a new model; the caller shows
    // it (loadAll) as the window would.
    void restart();

    // Stores a plan (Enabled unless given) and returns its ID.
    QString addPlan(const QString& type, const QString& name, const QString& playDate,
                    const QString& begin, const QString& end, const QString& music,
                    const QString& status = QString());
    // Runs the timers in 333 ms steps until `until`.
    void runUntil(const QDateTime& until);
    void runFor(qint64 ms) { runUntil(clock.now().addMSecs(ms)); }

    // The texts a list's column shows, in the list's own order.
    static QStringList column(const QAbstractItemModel& list, int column);
    // "name:status" of every stored log record, oldest first.
    QStringList logRecords();
    QString storedStatus(const QString& id);

private:
    qint64 m_nextMusicTickMs = -1;
};
