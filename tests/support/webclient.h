#pragma once

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QSslError>
#include <QUrl>

// A client of the web console over a real socket: it keeps the session cookie and the request
// token itself, so a test decides exactly what each request carries.
class WebClient {
public:
    struct Reply {
        int status = 0;
        QByteArray body;
        QList<QNetworkReply::RawHeaderPair> headers;
        QJsonDocument json() const { return QJsonDocument::fromJson(body); }
        QJsonObject object() const { return json().object(); }
        QJsonArray array() const { return json().array(); }
        QString error() const { return object().value(QStringLiteral("error")).toString(); }
        QByteArray header(const QByteArray& name) const
        {
            for (const auto& [key, value] : headers) {
                if (key.compare(name, Qt::CaseInsensitive) == 0)
                    return value;
            }
            return {};
        }
    };

    explicit WebClient(QString base) : m_base(std::move(base)) {}

    QByteArray cookie; // "name=value" sent as the Cookie header when not empty
    QByteArray csrf;   // sent as X-CSRF-Token when not empty

    Reply send(const QByteArray& method, const QString& path, const QByteArray& body = {},
               const QByteArray& contentType = "application/json")
    {
        QNetworkRequest request(QUrl(m_base + path));
        // The test keeps the cookie, not the manager.
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        if (!cookie.isEmpty())
            request.setRawHeader("Cookie", cookie);
        if (!csrf.isEmpty())
            request.setRawHeader("X-CSRF-Token", csrf);
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        QNetworkReply* reply = m_manager.sendCustomRequest(request, method, body);
        QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                         [reply](const QList<QSslError>&) { reply->ignoreSslErrors(); });
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(30000);
        Reply answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        answer.headers = reply->rawHeaderPairs();
        reply->deleteLater();
        return answer;
    }
    Reply get(const QString& path) { return send("GET", path); }
    Reply post(const QString& path, const QJsonObject& body = {})
    {
        return send("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact));
    }
    Reply put(const QString& path, const QJsonObject& body)
    {
        return send("PUT", path, QJsonDocument(body).toJson(QJsonDocument::Compact));
    }

    // Logs in and keeps the session's cookie and token; the reply as it came.
    Reply login(const QString& password)
    {
        const Reply reply = post(QStringLiteral("/api/login"), {{QStringLiteral("password"), password}});
        if (reply.status == 200) {
            cookie = reply.header("Set-Cookie").split(';').first();
            csrf = reply.object().value(QStringLiteral("csrf")).toString().toLatin1();
        }
        return reply;
    }

private:
    QString m_base;
    QNetworkAccessManager m_manager;
};
