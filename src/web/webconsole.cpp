/*
 * Builds and runs the web console process. WebConsole owns the scheduler link, plan access and
 * sessions from construction, but the WebApi and HttpServer only after a successful start().
 * start() checks the listen address, then the password hash, then the certificate and key pairing,
 * then the plain-HTTP rule, reporting the first failure through the problem reporter. Only after
 * all of these pass does it read the PEM files and open the server. runWebConsole prepares the
 * process, resolves the address before opening the store, and runs the Qt event loop until a stop
 * signal, stopping the server before the console goes.
 */
#include "web/webconsole.h"

#include "console/commandline.h"
#include "console/datafolder.h"
#include "console/language.h"
#include "console/schedulercontrol.h"
#include "console/stopsignals.h"
#include "core/clock.h"
#include "settings/inifile.h"
#include "store/database.h"
#include "store/vocabulary.h"
#include "web/httpserver.h"
#include "web/schedulerlink.h"
#include "web/webapi.h"
#include "web/webplans.h"
#include "web/websessions.h"
#include "web/websettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// In front of why the console did not start.
QString notStarted()
{
    // Every refusal message is this prefix followed by its reason, so each reason reads as its
    // continuation.
    return QCoreApplication::translate("WebConsole", "The web console did not start: ");
}

// The file's text when it opens and carries a PEM header; nullopt for a file that cannot be opened
// or one without "-----BEGIN ".
std::optional<QByteArray> readPem(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A PEM file is small; anything larger is not one.
    const QByteArray pem = file.read(1024 * 1024);
    if (!pem.contains("-----BEGIN "))
        return std::nullopt;
    return pem;
}

// Matches after trimming and lower-casing, so " Yes " and "TRUE" count; empty text or any other
// word is false.
bool isTrue(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t == QStringLiteral("true") || t == QStringLiteral("1") || t == QStringLiteral("yes");
}

} // namespace

WebConsole::WebConsole(Database& db, const IniFile& config, const Clock& clock, const QString& schedulerSocket,
                       Reporter problem, Reporter note)
    : m_db(db),
      m_config(config),
      m_clock(clock),
      m_problem(std::move(problem)),
      m_note(std::move(note)),
      m_scheduler(std::make_unique<SchedulerLink>(schedulerSocket)),
      m_sessions(std::make_unique<WebSessions>(clock))
{
    // Created in the body because the callback captures this and uses m_scheduler, which is
    // initialized before it; whenever WebPlans calls it, the scheduler is asked to reload.
    m_plans = std::make_unique<WebPlans>(db, clock, [this] {
        // The scheduler reads the lists again; one that does not answer reads them at its start.
        m_scheduler->ask({{QStringLiteral("op"), QStringLiteral("reload")}});
    });
}

// Stopping here means a console that is never stopped explicitly still ends its server before the
// other members are destroyed.
WebConsole::~WebConsole() { stop(); }

std::optional<WebConsole::Address> WebConsole::parseListen(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The port follows the last colon, so "[::1]:8080" splits into "[::1]" and "8080"; with no
    // colon, lastIndexOf gives -1 and the whole text, such as "8080", becomes the port with an
    // empty host.
    const qsizetype colon = trimmed.lastIndexOf(QLatin1Char(':'));
    QString host = colon < 0 ? QString() : trimmed.left(colon);
    const QString portText = trimmed.mid(colon + 1);
    bool ok = false;
    const uint port = portText.toUInt(&ok);
    // Comparing with the number's own text refuses forms such as "080" or "+80" that toUInt
    // accepts.
    if (!ok || port > 65535 || portText != QString::number(port))
        return std::nullopt;
    // Brackets are stripped only as a pair; an unbracketed host holding a colon, such as "::1"
    // from "::1:8080", is refused.
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    else if (host.contains(QLatin1Char(':')))
        return std::nullopt; // an IPv6 address goes in brackets
    Address address;
    // Port 0 passes and asks for any free port; m_port later records the one chosen.
    address.port = static_cast<quint16>(port);
    // An empty host (":8080" or "8080") and "localhost" both mean the IPv4 loopback; any other
    // host must parse as a literal address, since names are not resolved.
    if (host.isEmpty() || host == QStringLiteral("localhost"))
        address.host = QHostAddress(QHostAddress::LocalHost);
    else if (!address.host.setAddress(host))
        return std::nullopt;
    return address;
}

bool WebConsole::start(const QString& listen)
{
    // An empty argument falls back to the [Web] Listen setting; an empty result returns false
    // without any message.
    const QString text =
        listen.isEmpty() ? m_config.readString(websettings::kSection, websettings::kListen).trimmed() : listen;
    if (text.isEmpty())
        return false;
    const std::optional<Address> address = parseListen(text);
    if (!address) {
        m_problem(notStarted() + QCoreApplication::translate("WebConsole", "address '%1' is not valid, it should be ADDRESS:PORT").arg(text));
        return false;
    }
    // Only the presence of a hash is checked here.
    if (m_config.readString(websettings::kSection, websettings::kPasswordHash).isEmpty()) {
        m_problem(notStarted() + QCoreApplication::translate("WebConsole", "no password is set yet, run zivevediza web-password first"));
        return false;
    }
    const QString certificatePath = m_config.readString(websettings::kSection, websettings::kCertificate).trimmed();
    const QString keyPath = m_config.readString(websettings::kSection, websettings::kKey).trimmed();
    // Refuses exactly one of the two being set; both empty means plain HTTP, both set means TLS.
    if (certificatePath.isEmpty() != keyPath.isEmpty()) {
        m_problem(notStarted() + QCoreApplication::translate("WebConsole", "[Web] Certificate and Key must be set together"));
        return false;
    }
    // Set before the plain-HTTP check; it also decides the Secure cookie flag passed to WebApi,
    // and port() reads it.
    m_secure = !certificatePath.isEmpty();
    const bool plainAllowed = isTrue(m_config.readString(websettings::kSection, websettings::kAllowPlainHttp));
    // Plain HTTP is accepted on loopback, and elsewhere only with AllowPlainHttp; the warning
    // further down still fires in that allowed case.
    if (!m_secure && !address->host.isLoopback() && !plainAllowed) {
        m_problem(notStarted()
                  + QCoreApplication::translate(
                        "WebConsole", "%1 is not a loopback address, the password would cross the "
                                      "network in plain text; set Certificate and Key in [Web] of "
                                      "Config.ini, or set AllowPlainHttp=true")
                        .arg(text));
        return false;
    }
    std::optional<HttpServer::Tls> tls;
    if (m_secure) {
        const std::optional<QByteArray> certificate = readPem(certificatePath);
        const std::optional<QByteArray> key = readPem(keyPath);
        // Both files are read before either is checked, so one message names both paths.
        if (!certificate || !key) {
            m_problem(notStarted()
                      + QCoreApplication::translate("WebConsole", "cannot read the certificate %1 or the key %2 (PEM)")
                            .arg(certificatePath, keyPath));
            return false;
        }
        tls = HttpServer::Tls{*certificate, *key};
    }
    // The API is built only now, with references to members that outlive it, because it needs the
    // m_secure of this start.
    m_api = std::make_unique<WebApi>(WebApi::Parts{*m_plans, m_db, m_config, m_clock, *m_sessions, *m_scheduler},
                                     m_secure);
    HttpServer::Limits limits;
    // The server's form-file limit matches the largest upload the API keeps.
    limits.maxFormFileBytes = WebApi::kMaxUploadBytes;
    m_server = std::make_unique<HttpServer>(*m_api, limits);
    if (!m_server->start(address->host, address->port, tls)) {
        m_problem(notStarted() + QCoreApplication::translate("WebConsole", "cannot listen on %1").arg(text));
        // A server that failed to listen is dropped, so port() stays 0.
        m_server.reset();
        return false;
    }
    // Read back from the server so that a requested port 0 reports the port actually bound.
    m_port = m_server->port();
    const QString host = address->host.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + address->host.toString() + QLatin1Char(']')
                             : address->host.toString();
    m_note(QCoreApplication::translate("WebConsole", "The web console: %1://%2:%3/")
               .arg(m_secure ? QStringLiteral("https") : QStringLiteral("http"), host)
               .arg(m_port));
    // True only when AllowPlainHttp let a plain non-loopback address through.
    if (!m_secure && !address->host.isLoopback())
        m_problem(QCoreApplication::translate(
                      "WebConsole", "Warning: the web console on %1 does not use TLS, the password "
                                    "crosses the network in plain text; set Certificate and Key in "
                                    "[Web] of Config.ini")
                      .arg(text));
    return true;
}

void WebConsole::stop()
{
    // The server's thread ends before what it answers from goes.
    m_server.reset();
    m_port = 0;
}

int runWebConsole(const QString& dataDir, const QString& listen)
{
    // Ends with the scheduler that started it, and never takes a core from it.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::setpriority(PRIO_PROCESS, 0, 10);
    // A client that hangs up mid-answer must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    // The console's answers are the editors' Chinese whatever the server's locale.
    language::installTranslations(QLocale(QLocale::Chinese, QLocale::China));

    // One writer serves as both the problem and the note reporter, prefixing each line and
    // flushing so it appears at once.
    const auto write = [](const QString& text) {
        std::fprintf(stderr, "zivevediza web: %s\n", qPrintable(text));
        std::fflush(stderr);
    };
    const IniFile config(QDir(dataDir).filePath(vocab::kConfigFile));
    const QString wanted =
        listen.isEmpty() ? config.readString(websettings::kSection, websettings::kListen).trimmed() : listen;
    // The address is checked before the store is opened, so a console with no address never opens
    // the store.
    if (wanted.isEmpty()) {
        write(notStarted()
              + QCoreApplication::translate("WebConsole", "no address given (--web ADDRESS:PORT or [Web] Listen=)"));
        return kExitWebRefused;
    }
    const std::unique_ptr<Database> db = openStore(dataDir);
    SystemClock clock;
    WebConsole console(*db, config, clock, SchedulerControl::socketPath(dataDir), write, write);
    // start() has already written its reason through write before this refusal.
    if (!console.start(wanted))
        return kExitWebRefused;
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, QCoreApplication::instance(),
                     [] { QCoreApplication::quit(); });
    // Runs until a stop signal quits the loop; the console is then stopped before the loop's
    // status is returned.
    const int status = QCoreApplication::exec();
    console.stop();
    return status;
}
