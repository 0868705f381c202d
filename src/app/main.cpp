#include "app/desktopsetup.h"
#include "app/editorhub.h"
#include "app/instancelock.h"
#include "app/mainwindow.h"
#include "app/messageboxprompter.h"
#include "app/trayicon.h"
#include "core/clock.h"
#include "core/datetext.h"
#include "model/mainmodel.h"
#include "model/texts.h"
#include "schedule/pulsemp3player.h"
#include "schedule/pulsevolumedevice.h"
#include "settings/autostart.h"
#include "settings/inifile.h"
#include "settings/processpowercommands.h"
#include "settings/settingsdialog.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "store/vocabulary.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QStyleFactory>
#include <cstdio>

namespace {

// The Data folder: beside the executable unless --data-dir names another. Empty on bad arguments.
QString dataDirFromArguments(const QStringList& args)
{
    if (args.size() == 1)
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Data"));
    if (args.size() == 3 && args.at(1) == QStringLiteral("--data-dir"))
        return QDir(args.at(2)).absolutePath();
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(texts::kCaption);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(applicationIcon());
    installQtTranslations(app);

    const QString dataDir = dataDirFromArguments(app.arguments());
    if (dataDir.isEmpty()) {
        std::fprintf(stderr, "usage: zivevediza [--data-dir DIR]\n");
        return 2;
    }

    InstanceLock instanceLock(dataDir);
    switch (instanceLock.tryLock()) {
    case InstanceLock::Result::Acquired:
        break;
    case InstanceLock::Result::Busy:
        QMessageBox::warning(nullptr, texts::kCaption, texts::kAlreadyRunning);
        return 1;
    case InstanceLock::Result::Unavailable:
        // Nothing to guard (the store will say what is wrong with the folder): start anyway.
        std::fprintf(stderr, "zivevediza: no instance lock: %s\n",
                     qPrintable(instanceLock.errorText()));
        break;
    }

    const IniFile config(QDir(dataDir).filePath(vocab::kConfigFile));
    Database db(QDir(dataDir).filePath(vocab::kDatabaseFile), [&config] {
        const QString key = config.readString(vocab::kSectionDatabase, vocab::kKeyDatabaseKey);
        if (key.isEmpty())
            throw StoreError(QStringLiteral("Database key missing: no \"%1\" in section [%2] of \"%3\"")
                                 .arg(vocab::kKeyDatabaseKey, vocab::kSectionDatabase, config.path()));
        return key.toUtf8();
    });

    SystemClock clock;
    MessageBoxPrompter prompter(clock);
    db.setFailureReporter([&prompter](const QString& text) { prompter.report(text); });
    PulseMp3Player player;
    PulseVolumeDevice volume;
    ProcessPowerCommands power;

    MainModel model({clock, db, prompter, player, volume, power, config});
    MainWindow window(model);
    prompter.setOwner(&window);
    EditorHub editors(window, model);
    TrayIcon tray(window, model.forecast());

    XdgAutostart autostart;
    SettingsDialog settings(config, autostart, prompter, clock,
                            QCoreApplication::applicationFilePath(),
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
    return app.exec();
}
