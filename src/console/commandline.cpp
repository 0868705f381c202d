/*
 * Parses the program's arguments into an Invocation or an error text, and supplies the usage, hint
 * and version strings. Parsing runs in two passes. The first pass pulls out --data-dir and --web
 * wherever they stand and keeps the other arguments in order. The second pass takes the first
 * remaining word as the command, then accepts only the options that command allows, each at most
 * once. Checks after the loop cover rules that span several options: export and import need a
 * file, and --days goes with the calendar export only.
 */
#include "console/commandline.h"

#include "core/datetext.h"

#include <QCoreApplication>

namespace {

// The largest --days accepted, for next and for export --ical alike: ten years of 366 days.
constexpr int kMaxDays = 3660;

// Translated where it is shown: this is read before any translation is installed.
// clang-format off
const char kUsage[] = QT_TRANSLATE_NOOP(
    "CommandLine",
    "usage:\n"
    "  zivevediza [--data-dir DIR]              the window\n"
    "  zivevediza --headless [--data-dir DIR]   the scheduler without a screen; reports go to\n"
    "                                           standard error, SIGTERM or SIGINT stops it\n"
    "  zivevediza next [--from \"yyyy-MM-dd HH:mm[:ss]\"] [--days N]\n"
    "                                           the bells that will ring (default: now, 7 days):\n"
    "                                           time, plan type, ID, plan name, music file\n"
    "  zivevediza plans                         every stored plan\n"
    "  zivevediza holidays                      every holiday\n"
    "  zivevediza log [--all]                   today's run log (all of it with --all), newest first\n"
    "  zivevediza export FILE.csv               plans and holidays as CSV\n"
    "  zivevediza export --ical FILE.ics [--days N]\n"
    "                                           the coming bells as calendar events (default 7 days)\n"
    "  zivevediza import FILE.csv               adds the plans and holidays of a CSV file: all rows\n"
    "                                           or, when any row is wrong, none; not while a\n"
    "                                           scheduler runs on the Data folder\n"
    "  zivevediza import FILE.ics               adds each all-day event of a calendar file as a\n"
    "                                           holiday: all events or none, as with CSV\n"
    "  zivevediza web-password                  sets the web console's password, read from standard\n"
    "                                           input (asked twice on a terminal)\n"
    "  zivevediza web [--web ADDRESS:PORT]      the web console alone, beside a scheduler that runs\n"
    "                                           on the same Data folder (the window and --headless\n"
    "                                           start it themselves when asked for a console)\n"
    "  zivevediza --help                        this text\n"
    "  zivevediza --version                     the program's version\n"
    "\n"
    "The window and --headless take --web ADDRESS:PORT: the web console listens there (else on\n"
    "[Web] Listen= of Config.ini, if set), in a process of its own; it starts only once a password\n"
    "is set, and off loopback only with TLS or [Web] AllowPlainHttp=true.\n"
    "\n"
    "Every command takes --data-dir DIR. The Data folder is DIR, else a Data folder beside the\n"
    "executable, else $XDG_DATA_HOME/zivevediza/Data (~/.local/share/zivevediza/Data), made on the\n"
    "first start. Output is one line per row, fields separated by tabs; a tab, line break or\n"
    "backslash inside a field is written \\t, \\n or \\\\, any other control character \\xHH.\n"
    "Exit status: 0 done, 1 a store error or refused import, 2 a bad command line, 3 a scheduler\n"
    "runs on the Data folder already (--headless), 4 the web console is not set up to start (web).\n");
// clang-format on

} // namespace

QString usageText()
{
    // kUsage is marked with QT_TRANSLATE_NOOP under this same context, so the lookup here finds
    // its translation at run time.
    return QCoreApplication::translate("CommandLine", kUsage);
}

QString usageHint()
{
    return QCoreApplication::translate("CommandLine", "Try 'zivevediza --help' for the usage.");
}

QString versionText()
{
    // ZV_VERSION is a macro that expands to a string literal; it joins the name by literal
    // concatenation.
    return QStringLiteral("zivevediza " ZV_VERSION);
}

ParsedCommandLine parseCommandLine(const QStringList& arguments)
{
    using Mode = Invocation::Mode;
    Invocation invocation;
    QStringList rest;
    // --data-dir may stand anywhere; the rest is a command and its options.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QStringLiteral("--data-dir")) {
            // An empty value is refused. Otherwise the next argument becomes the folder whatever
            // it looks like, even one starting with --.
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty())
                return {std::nullopt,
                        QCoreApplication::translate("CommandLine", "--data-dir needs a folder")};
            // A second --data-dir is an error, rather than the later one winning.
            if (!invocation.dataDir.isEmpty())
                return {std::nullopt,
                        QCoreApplication::translate("CommandLine", "--data-dir given twice")};
            invocation.dataDir = arguments.at(++i);
        } else if (arguments.at(i) == QStringLiteral("--web")) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty())
                return {std::nullopt, QStringLiteral("--web needs ADDRESS:PORT")};
            if (!invocation.webListen.isEmpty())
                return {std::nullopt, QStringLiteral("--web given twice")};
            invocation.webListen = arguments.at(++i);
        } else {
            rest << arguments.at(i);
        }
    }
    // With no command left, the invocation keeps its default mode, with whatever --data-dir and
    // --web were given.
    if (rest.isEmpty())
        return {invocation, {}};
    // --web is allowed with no command, with --headless and with web; for example, 'plans --web X'
    // fails here, before the command word is checked.
    const bool takesWeb = rest.first() == QStringLiteral("--headless") || rest.first() == QStringLiteral("web");
    if (!invocation.webListen.isEmpty() && !takesWeb)
        return {std::nullopt, QStringLiteral("--web goes with the window, --headless or web only")};

    const QString command = rest.takeFirst();
    bool fromSeen = false, daysSeen = false, icalSeen = false;
    // takeValue moves i onto the value it returns. At the end of the list it returns nullopt and
    // leaves i where it was.
    const auto takeValue = [&rest](qsizetype& i) -> std::optional<QString> {
        if (i + 1 >= rest.size())
            return std::nullopt;
        return rest.at(++i);
    };

    // Command words are matched exactly, case included; -h and -V are the only short forms.
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h"))
        invocation.mode = Mode::Help;
    else if (command == QStringLiteral("--version") || command == QStringLiteral("-V"))
        invocation.mode = Mode::Version;
    else if (command == QStringLiteral("--headless"))
        invocation.mode = Mode::Headless;
    else if (command == QStringLiteral("next"))
        invocation.mode = Mode::Next;
    else if (command == QStringLiteral("plans"))
        invocation.mode = Mode::Plans;
    else if (command == QStringLiteral("holidays"))
        invocation.mode = Mode::Holidays;
    else if (command == QStringLiteral("log"))
        invocation.mode = Mode::Log;
    else if (command == QStringLiteral("export"))
        invocation.mode = Mode::ExportCsv;
    else if (command == QStringLiteral("import"))
        invocation.mode = Mode::Import;
    else if (command == QStringLiteral("web-password"))
        invocation.mode = Mode::WebPassword;
    else if (command == QStringLiteral("web"))
        invocation.mode = Mode::Web;
    else
        return {std::nullopt,
                QCoreApplication::translate("CommandLine", "unknown command '%1'").arg(command)};

    // Each option is accepted once per command. The Seen flags and the filled fields make a second
    // occurrence fall through to 'unexpected argument'.
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QString& arg = rest.at(i);
        // ExportCsv is included because --days may come before --ical turns the mode into
        // ExportIcal. The check after the loop refuses --days when --ical never came.
        const bool takesDays = invocation.mode == Mode::Next ||
                               invocation.mode == Mode::ExportCsv ||
                               invocation.mode == Mode::ExportIcal;
        if (arg == QStringLiteral("--from") && invocation.mode == Mode::Next && !fromSeen) {
            const std::optional<QString> value = takeValue(i);
            // Seconds may be left out: a bell is asked for by its minute as often as not.
            for (const QString& format : {datetext::kStampFormat, QStringLiteral("yyyy-MM-dd HH:mm")}) {
                // A value with seconds matches the first format, and one without seconds matches
                // the second. Once a format matches, from is valid and the second format is
                // skipped. A missing value leaves from invalid, so it fails below.
                if (value && !invocation.from.isValid())
                    invocation.from = QDateTime::fromString(*value, format);
            }
            if (!invocation.from.isValid())
                return {std::nullopt,
                        QCoreApplication::translate(
                            "CommandLine",
                            "--from needs a time \"yyyy-MM-dd HH:mm:ss\" or \"yyyy-MM-dd HH:mm\"")};
            fromSeen = true;
        } else if (arg == QStringLiteral("--days") && takesDays && !daysSeen) {
            const std::optional<QString> value = takeValue(i);
            bool ok = false;
            // A missing value or one that is not a whole number leaves ok false; 1 and 3660 are
            // accepted, while 0 and 3661 are refused.
            invocation.days = value ? value->toInt(&ok) : 0;
            if (!ok || invocation.days < 1 || invocation.days > kMaxDays)
                return {std::nullopt, QCoreApplication::translate(
                                          "CommandLine", "--days needs a number from 1 to %1")
                                          .arg(kMaxDays)};
            daysSeen = true;
        } else if (arg == QStringLiteral("--all") && invocation.mode == Mode::Log &&
                   !invocation.allLog) {
            invocation.allLog = true;
        } else if (arg == QStringLiteral("--ical") && invocation.mode == Mode::ExportCsv &&
                   !icalSeen && invocation.file.isEmpty()) {
            icalSeen = true;
            invocation.mode = Mode::ExportIcal;
            const std::optional<QString> value = takeValue(i);
            // Its value is taken directly, so a missing value, an empty one or another option in
            // its place is refused here.
            if (!value || value->isEmpty() || value->startsWith(QStringLiteral("--")))
                return {std::nullopt,
                        QCoreApplication::translate("CommandLine", "--ical needs a file")};
            invocation.file = *value;
        } else if ((invocation.mode == Mode::ExportCsv || invocation.mode == Mode::Import) &&
                   invocation.file.isEmpty() && !arg.isEmpty() &&
                   !arg.startsWith(QStringLiteral("--"))) {
            // The first plain word is the file for export or import; a second plain word falls
            // through as unexpected.
            invocation.file = arg;
        } else {
            return {std::nullopt,
                    QCoreApplication::translate("CommandLine", "unexpected argument '%1' for %2")
                        .arg(arg, command)};
        }
    }
    // ExportIcal always has a file by now, because --ical either sets one or fails; ExportCsv and
    // Import may still lack theirs.
    if ((invocation.mode == Mode::ExportCsv || invocation.mode == Mode::Import) &&
        invocation.file.isEmpty())
        return {std::nullopt,
                QCoreApplication::translate("CommandLine", "%1 needs a file").arg(command)};
    // Only after the loop does the mode show whether --ical came, so --days with a plain CSV
    // export is refused here.
    if (invocation.mode == Mode::ExportCsv && daysSeen)
        return {std::nullopt,
                QCoreApplication::translate("CommandLine", "--days goes with export --ical only")};
    return {invocation, {}};
}
