#include "app/desktopsetup.h"
#include "app/dialogfilechooser.h"
#include "app/editorhub.h"
#include "app/mainwindow.h"
#include "app/messageboxprompter.h"
#include "app/trayicon.h"
#include "console/commandline.h"
#include "console/commands.h"
#include "console/datafolder.h"
#include "console/headless.h"
#include "console/instancelock.h"
#include "console/language.h"
#include "console/schedulercontrol.h"
#include "console/showrequests.h"
#include "console/stopsignals.h"
#include "console/webprocess.h"
#include "core/clock.h"
#include "model/mainmodel.h"
#include "model/texts.h"
#include "schedule/pulsemp3player.h"
#include "settings/autostart.h"
#include "settings/inifile.h"
#include "settings/processpowercommands.h"
#include "settings/settingsdialog.h"
#include "store/database.h"
#include "store/vocabulary.h"
#include "web/websettings.h"
#include "web/webconsole.h"
#include "web/webpassword.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QStyleFactory>
#include <QTextStream>
#include <cstdio>

namespace {

// How long a second start waits for the running window to answer.
constexpr std::chrono::milliseconds kAskToShowWait{3000};

int runWindow(int argc, char** argv, const QString& requestedDataDir, const QString& webListen)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(texts::kCaption);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(applicationIcon());
    installQtTranslations(app);

    const DataFolder dataFolder = DataFolder::resolve(DataFolder::processPlaces(requestedDataDir));
    if (!dataFolder.error.isEmpty()) {
        // The text names folders, shown as written.
        QMessageBox box(QMessageBox::Critical, texts::kCaption, QString(), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.setText(QString(dataFolder.error).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        box.exec();
        return 1;
    }
    const QString& dataDir = dataFolder.path;

    InstanceLock instanceLock(dataDir);
    switch (instanceLock.tryLock()) {
    case InstanceLock::Result::Acquired:
        break;
    case InstanceLock::Result::Busy:
        // A window runs on the folder already: bring it to the front. Only a scheduler without a
        // window (headless) leaves nothing to show.
        if (ShowRequests::askToShow(dataDir, kAskToShowWait))
            return 0;
        QMessageBox::warning(nullptr, texts::kCaption, texts::alreadyRunning());
        return 1;
    case InstanceLock::Result::Unavailable:
        // Nothing to guard (the store will say what is wrong with the folder): start anyway.
        std::fprintf(stderr, "zivevediza: no instance lock: %s\n",
                     qPrintable(instanceLock.errorText()));
        break;
    }

    const IniFile config(QDir(dataDir).filePath(vocab::kConfigFile));
    const std::unique_ptr<Database> db = openStore(dataDir);

    SystemClock clock;
    MessageBoxPrompter prompter(clock);
    PulseMp3Player player;
    ProcessPowerCommands power;

    // The sliders set the player's own volume.
    MainModel model({clock, *db, prompter, player, player, power, config});
    MainWindow window(model);
    prompter.setOwner(&window);
    DialogFileChooser files(&window);
    EditorHub editors(window, model, files);
    TrayIcon tray(window, model.forecast());
    ShowRequests showRequests(dataDir);
    if (!showRequests.listen())
        std::fprintf(stderr, "zivevediza: a second start cannot bring this window up: %s\n",
                     qPrintable(showRequests.errorText()));
    QObject::connect(&showRequests, &ShowRequests::showRequested, &window, &MainWindow::bringToFront);

    XdgAutostart autostart;
    SettingsDialog settings(
        config, autostart, prompter, clock, QCoreApplication::applicationFilePath(),
        [&model] { model.loadShutdownSettings(); }, &window);
    QObject::connect(&window, &MainWindow::settingsRequested, &settings, [&settings] {
        settings.show();
        settings.raise();
        settings.activateWindow();
    });
    // Without a window manager (a bare X server) maximising does nothing; fill the screen anyway.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    model.startTimers();
    SchedulerControl control(model, dataDir);
    if (!control.listen())
        std::fprintf(stderr, "zivevediza: the web console cannot reach this scheduler: %s\n",
                     qPrintable(control.errorText()));
    const std::unique_ptr<WebProcess> web = WebProcess::startIfWanted(
        QCoreApplication::applicationFilePath(), dataDir, webListen,
        config.readString(websettings::kSection, websettings::kListen),
        [](const QString& text) { std::fprintf(stderr, "zivevediza: %s\n", qPrintable(text)); },
        [&prompter](const QString& text) { prompter.report(text); });
    // A stop signal (the session ending, a kill) is a close answered 是 with nobody there to ask
    // anything: the bell that plays is recorded, records the store could not take get their last
    // try, and the program ends. exit, not quit: quit would close the window, and its close asks.
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &model, [&model] {
        model.stopForExit();
        if (const QString lost = lastTryForRecords(model.recordWriter()); !lost.isEmpty())
            std::fprintf(stderr, "zivevediza: %s\n", qPrintable(lost));
        QCoreApplication::exit(0);
    });
    // Closing the window (or the tray's 退出) has stopped the model already, its records made
    // before the question about records the store could not take. Any other way out (the
    // session ending) still records the bell that plays before the store closes.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &model, [&model] { model.stopForExit(); });
    return app.exec();
}

// The headless run and the commands need no display: a core application only.
int runWithoutScreen(int argc, char** argv, const Invocation& invocation)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(texts::kCaption);
    language::installTranslations(language::messagesLocale());
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (invocation.mode == Invocation::Mode::Help) {
        out << usageText();
        return 0;
    }
    if (invocation.mode == Invocation::Mode::Version) {
        out << versionText() << '\n';
        return 0;
    }
    const DataFolder dataFolder =
        DataFolder::resolve(DataFolder::processPlaces(invocation.dataDir));
    if (!dataFolder.error.isEmpty()) {
        err << "zivevediza: " << QString(dataFolder.error).replace(QLatin1Char('\r'), QLatin1Char('\n'))
            << '\n';
        return kExitFailure;
    }
    if (invocation.mode == Invocation::Mode::Headless) {
        const QString webListen = invocation.webListen;
        const QString dataDir = dataFolder.path;
        return runHeadless(dataDir, [webListen, dataDir](MainModel& model, const auto& write) -> std::unique_ptr<QObject> {
            return WebProcess::startIfWanted(
                QCoreApplication::applicationFilePath(), dataDir, webListen,
                model.config().readString(websettings::kSection, websettings::kListen), write,
                [&model](const QString& text) { model.prompter().report(text); });
        });
    }
    if (invocation.mode == Invocation::Mode::WebPassword)
        return runWebPassword(dataFolder.path);
    if (invocation.mode == Invocation::Mode::Web)
        return runWebConsole(dataFolder.path, invocation.webListen);
    const SystemClock clock;
    return runCommand(invocation, dataFolder.path, clock, out, err);
}

} // namespace

int main(int argc, char** argv)
{
    // Whatever reads the program's output may go away; the bells go on.
    surviveBrokenPipes();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    if (!parsed.invocation) {
        // Read again once the translations are in, so that it speaks the user's language.
        QCoreApplication app(argc, argv);
        language::installTranslations(language::messagesLocale());
        std::fprintf(stderr, "zivevediza: %s\n%s\n", qPrintable(parseCommandLine(arguments).error),
                     qPrintable(usageHint()));
        return kExitUsage;
    }
    if (parsed.invocation->mode == Invocation::Mode::Window)
        return runWindow(argc, argv, parsed.invocation->dataDir, parsed.invocation->webListen);
    return runWithoutScreen(argc, argv, *parsed.invocation);
}
