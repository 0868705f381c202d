#include "web/webconsole.h"

#include "settings/inifile.h"
#include "web/webapi.h"
#include "web/webserver.h"
#include "web/websessions.h"
#include "web/websettings.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>

namespace {

const QString kNotStarted = QStringLiteral("网页控制台未启动: ");

std::optional<QSslKey> readKey(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray pem = file.readAll();
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec}) {
        const QSslKey key(pem, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!key.isNull())
            return key;
    }
    return std::nullopt;
}

} // namespace

WebConsole::WebConsole(MainModel& model, const IniFile& config, const Clock& clock, Reporter problem,
                       Reporter note, QObject* parent)
    : QObject(parent),
      m_model(model),
      m_config(config),
      m_problem(std::move(problem)),
      m_note(std::move(note)),
      m_sessions(std::make_unique<WebSessions>(clock))
{
}

WebConsole::~WebConsole() = default;

std::optional<WebConsole::Address> WebConsole::parseListen(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype colon = trimmed.lastIndexOf(QLatin1Char(':'));
    QString host = colon < 0 ? QString() : trimmed.left(colon);
    const QString portText = trimmed.mid(colon + 1);
    bool ok = false;
    const uint port = portText.toUInt(&ok);
    if (!ok || port > 65535 || portText != QString::number(port))
        return std::nullopt;
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    else if (host.contains(QLatin1Char(':')))
        return std::nullopt; // an IPv6 address goes in brackets
    Address address;
    address.port = static_cast<quint16>(port);
    if (host.isEmpty() || host == QStringLiteral("localhost"))
        address.host = QHostAddress(QHostAddress::LocalHost);
    else if (!address.host.setAddress(host))
        return std::nullopt;
    return address;
}

bool WebConsole::start(const QString& listen)
{
    const QString text =
        listen.isEmpty() ? m_config.readString(websettings::kSection, websettings::kListen).trimmed() : listen;
    if (text.isEmpty())
        return false;
    const std::optional<Address> address = parseListen(text);
    if (!address) {
        m_problem(kNotStarted + QStringLiteral("地址 '%1' 无效，应为 ADDRESS:PORT").arg(text));
        return false;
    }
    if (m_config.readString(websettings::kSection, websettings::kPasswordHash).isEmpty()) {
        m_problem(kNotStarted + QStringLiteral("尚未设置密码，请先运行 zivevediza web-password"));
        return false;
    }
    const QString certificatePath = m_config.readString(websettings::kSection, websettings::kCertificate).trimmed();
    const QString keyPath = m_config.readString(websettings::kSection, websettings::kKey).trimmed();
    if (certificatePath.isEmpty() != keyPath.isEmpty()) {
        m_problem(kNotStarted + QStringLiteral("[Web] Certificate 与 Key 须同时设置"));
        return false;
    }
    m_secure = !certificatePath.isEmpty();
    m_api = std::make_unique<WebApi>(m_model, m_config, *m_sessions, m_secure);
    m_server = std::make_unique<WebServer>(*m_api);
    if (m_secure) {
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(certificatePath);
        const std::optional<QSslKey> key = readKey(keyPath);
        if (certificates.isEmpty() || !key) {
            m_problem(kNotStarted
                      + QStringLiteral("无法读取证书 %1 或私钥 %2 (PEM)").arg(certificatePath, keyPath));
            m_server.reset();
            return false;
        }
        m_server->sslSetup(certificates.first(), *key);
    }
    m_port = m_server->listen(address->host, address->port);
    if (m_port == 0) {
        m_problem(kNotStarted + QStringLiteral("无法监听 %1").arg(text));
        m_server.reset();
        return false;
    }
    const QString where = QStringLiteral("%1://%2:%3/")
                              .arg(m_secure ? QStringLiteral("https") : QStringLiteral("http"),
                                   address->host.protocol() == QAbstractSocket::IPv6Protocol
                                       ? QLatin1Char('[') + address->host.toString() + QLatin1Char(']')
                                       : address->host.toString())
                              .arg(m_port);
    m_note(QStringLiteral("网页控制台: ") + where);
    if (!m_secure && !address->host.isLoopback())
        m_problem(QStringLiteral("警告: 网页控制台在 %1 上未使用 TLS，密码将以明文在网络上传输；"
                                 "请在 Config.ini 的 [Web] 中设置 Certificate 和 Key").arg(text));
    return true;
}
