#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// What the program was asked to do, read from its arguments.
struct Invocation {
    enum class Mode {
        Window,
        Headless,
        Help,
        Version,
        Next,
        Plans,
        Holidays,
        Log,
        ExportCsv,
        ExportIcal,
        Import,
        WebPassword,
        Web
    };

    Mode mode = Mode::Window;
    QString dataDir; // --data-dir; empty: the usual place
    QDateTime from;  // next: --from; invalid: now
    int days = 7;    // next and export --ical: --days
    bool allLog = false;
    QString file; // export and import
    QString webListen; // --web ADDRESS:PORT, the window, --headless and web; empty: Config.ini
};

struct ParsedCommandLine {
    std::optional<Invocation> invocation;
    QString error; // why the arguments were refused
};

// The arguments after the program name.
ParsedCommandLine parseCommandLine(const QStringList& arguments);
QString usageText();
// What a mistake on the command line is followed by: where the usage is, not the whole of it.
QString usageHint();
// "zivevediza 16.2.10".
QString versionText();

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;
// Another scheduler holds the Data folder. The systemd unit names it in RestartPreventExitStatus,
// so a service started beside a running window is not restarted every few seconds.
constexpr int kExitAlreadyRunning = 3;
// The web console will not start as it is set up (no password, a bad address, plain HTTP off
// loopback): whoever watches it does not start it again.
constexpr int kExitWebRefused = 4;
