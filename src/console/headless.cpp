#include "console/headless.h"

#include "console/commandline.h"
#include "console/datafolder.h"
#include "console/instancelock.h"
#include "console/schedulercontrol.h"
#include "console/servicenotifier.h"
#include "console/stopsignals.h"
#include "console/streamprompter.h"
#include "core/clock.h"
#include "core/datetext.h"
#include "model/mainmodel.h"
#include "model/texts.h"
#include "schedule/pulsemp3player.h"
#include "settings/inifile.h"
#include "settings/processpowercommands.h"
#include "store/database.h"
#include "store/recordwriter.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstring>
#include <unistd.h>

QString lastTryForRecords(RecordWriter& records)
{
    // A record the store was too busy for gets one more try now, whenever the last one was.
    records.retryNow();
    if (records.waitingCount() == 0)
        return {};
    return QCoreApplication::translate("Headless",
                                       "%1 run-log records could not be written and are lost")
        .arg(records.waitingCount());
}

int runHeadless(const QString& dataDir, const HeadlessCompanion& companion)
{
    // Unbuffered: a line that cannot be written is gone at once instead of piling up.
    QFile err;
    err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered,
             QFileDevice::DontCloseHandle);
    SystemClock clock;
    StreamPrompter prompter(clock, err, isJournalStream(STDERR_FILENO));
    using Priority = StreamPrompter::Priority;
    const auto write = [&prompter](const QString& text) { prompter.write(text, Priority::Info); };

    InstanceLock instanceLock(dataDir);
    switch (instanceLock.tryLock()) {
    case InstanceLock::Result::Acquired:
        break;
    case InstanceLock::Result::Busy:
        prompter.write(texts::alreadyRunning() + QStringLiteral(" (") + dataDir + QLatin1Char(')'),
                       Priority::Error);
        return kExitAlreadyRunning;
    case InstanceLock::Result::Unavailable:
        // Nothing to guard (the store will say what is wrong with the folder): start anyway.
        prompter.write(QCoreApplication::translate("Headless", "no instance lock: %1")
                           .arg(instanceLock.errorText()),
                       Priority::Warning);
        break;
    }

    const IniFile config(QDir(dataDir).filePath(vocab::kConfigFile));
    const std::unique_ptr<Database> db = openStore(dataDir);
    PulseMp3Player player;
    ProcessPowerCommands power;
    // The sliders set the player's own volume.
    MainModel model({clock, *db, prompter, player, player, power, config});

    ServiceNotifier service;
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &model, [&](int number) {
        service.stopping();
        write(QCoreApplication::translate("Headless", "stopping on %1")
                  .arg(QString::fromLocal8Bit(::strsignal(number))));
        model.stopForExit();
        QCoreApplication::quit();
    });

    // The journal shows that bells rang: a line when each starts and when it ends.
    const auto named = [](const Plan& plan) {
        return QStringLiteral("【%1】%2 %3").arg(storedtexts::planTypeText(plan.type), plan.name,
                                                datetext::timeToText(plan.begin));
    };
    QObject::connect(&model.playback(), &Playback::bellStarted, &model, [&](const Plan& plan) {
        write(QCoreApplication::translate("Headless", "bell starts: %1 %2")
                  .arg(named(plan), plan.musicUrl));
    });
    QObject::connect(&model.playback(), &Playback::bellEnded, &model,
                     [&](const Plan& plan, PlanStatus status) {
                         prompter.write(QCoreApplication::translate("Headless", "bell ends: %1 %2")
                                            .arg(named(plan), storedtexts::statusText(status)),
                                        status == PlanStatus::PlayFailed ? Priority::Error
                                                                         : Priority::Info);
                     });

    write(QCoreApplication::translate("Headless", "running without a screen on the Data folder %1")
              .arg(dataDir));
    model.loadAll();
    model.startTimers();
    // The watchdog hears from the plan check itself, after its work: a user-interface thread that
    // hangs stops the pings, and the service manager starts the scheduler again.
    QObject::connect(&model, &MainModel::plansChecked, &model, [&service] { service.alive(); });
    SchedulerControl control(model, dataDir);
    if (!control.listen())
        prompter.write(QCoreApplication::translate("Headless", "the web console cannot reach this scheduler: %1")
                           .arg(control.errorText()),
                       Priority::Warning);
    const std::unique_ptr<QObject> beside = companion ? companion(model, write) : nullptr;
    service.ready();
    const int status = QCoreApplication::exec();
    service.stopping();

    if (const QString lost = lastTryForRecords(model.recordWriter()); !lost.isEmpty())
        prompter.write(lost, Priority::Error);
    write(QCoreApplication::translate("Headless", "stopped"));
    return status;
}
