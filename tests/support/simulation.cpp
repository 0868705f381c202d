/*
 * Runs a whole MainModel on TempData's store with the fake devices and a manual clock, so a test
 * drives simulated time instead of real timers. runUntil advances the clock in plan-check steps of
 * at most 333 ms and slips in the music countdown's one-second ticks where they fall due;
 * m_nextMusicTickMs holds that next tick, or -1 when none is pending. restart drops the model and
 * builds a new one on the same store, clock and devices, as a relaunch would. The remaining
 * helpers read the store and the lists back as plain text for assertions.
 */
#include "support/simulation.h"

#include "store/database.h"
#include "store/statements.h"
#include "store/vocabulary.h"

#include <gtest/gtest.h>

Simulation::Simulation(const QDateTime& start) : clock(start), config(data.configPath())
{
    model = std::make_unique<MainModel>(
        MainModel::Devices{clock, data.db(), prompter, player, volume, power, config});
}

void Simulation::restart()
{
    // The old model is destroyed before the new one is built, so the two never share the devices
    // and the store at the same moment.
    model.reset();
    // The new model's countdown is not running, so a tick left over from the old model must not
    // fire.
    m_nextMusicTickMs = -1;
    model = std::make_unique<MainModel>(
        MainModel::Devices{clock, data.db(), prompter, player, volume, power, config});
}

QString Simulation::addPlan(const QString& type, const QString& name, const QString& playDate,
                            const QString& begin, const QString& end, const QString& music,
                            const QString& status)
{
    PlanRecord plan{QString(), type, vocab::kStatusEnabled, name, playDate, begin, end, music,
                    vocab::kUnlimited, vocab::kUnlimited};
    data.exec(statements::insertPlan(plan));
    // The highest ID is taken to be the row just inserted.
    const QString id = data.db().query(QStringLiteral("select max(ID) as ID from tb_Plan")).fieldText(QStringLiteral("ID"));
    if (!status.isEmpty())
        data.exec(statements::updatePlanStatus(status, id));
    return id;
}

void Simulation::runUntil(const QDateTime& until)
{
    const QTimer& music = model->timer(MainModel::Timer::MusicCountdown);
    while (clock.now() < until) {
        const qint64 now = clock.now().toMSecsSinceEpoch();
        // The last step is cut short so the clock lands exactly on `until`: going from 0 ms to 500
        // ms gives steps of 333 and then 167.
        const qint64 step = std::min<qint64>(333, until.toMSecsSinceEpoch() - now);
        const qint64 next = now + step;
        if (music.isActive() && m_nextMusicTickMs < 0) // started outside the timers (a button)
            m_nextMusicTickMs = now + 1000;
        // A music tick due before the next plan tick fires first.
        if (music.isActive() && m_nextMusicTickMs >= 0 && m_nextMusicTickMs <= next) {
            clock.set(QDateTime::fromMSecsSinceEpoch(m_nextMusicTickMs));
            m_nextMusicTickMs += 1000;
            model->countDownMusic();
            if (!music.isActive())
                m_nextMusicTickMs = -1;
            continue;
        }
        clock.set(QDateTime::fromMSecsSinceEpoch(next));
        const bool wasActive = music.isActive();
        model->checkPlans();
        // A countdown that checkPlans has just started gets its first tick one second after this
        // step.
        if (music.isActive() && (!wasActive || m_nextMusicTickMs < 0))
            m_nextMusicTickMs = next + 1000;
        if (!music.isActive())
            m_nextMusicTickMs = -1;
    }
}

QStringList Simulation::column(const QAbstractItemModel& list, int col)
{
    QStringList cells;
    for (int row = 0; row < list.rowCount(); ++row)
        cells << list.index(row, col).data().toString();
    return cells;
}

QStringList Simulation::logRecords()
{
    QStringList records;
    ResultTable rows = data.db().query(QStringLiteral("select * from tb_Log order by ID"));
    for (; !rows.eof(); rows.next())
        records << rows.fieldText(QStringLiteral("PlanName")) + QLatin1Char(':') + rows.fieldText(QStringLiteral("Status"));
    return records;
}

QString Simulation::storedStatus(const QString& id)
{
    return data.db().query(QStringLiteral("select Status from tb_Plan where ID = ") + id).fieldText(QStringLiteral("Status"));
}
