/*
 * Implements the handler's two steps for HttpServer. admit() judges a request from its headers
 * alone (method, media type, session cookie, CSRF header and declared length) and sets how many
 * body bytes may follow, or where an upload is written. handle() then routes the complete request
 * to a built-in page, to login, or to the session-guarded API. A session is found in WebSessions
 * by its cookie token, and every request that changes something must also carry that session's
 * csrf value in X-CSRF-Token. A StoreError thrown while handling becomes a server-error answer.
 */
#include "web/webapi.h"

#include "settings/inifile.h"
#include "store/storeerror.h"
#include "web/passwordhash.h"
#include "web/webjson.h"
#include "web/webplans.h"
#include "web/websessions.h"
#include "web/websettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <sodium.h>

// The routes of the API and the sessions they need: what is refused from the headers, the
// login and logout, the page, and the answer to a change.

using namespace webjson;

namespace {

// Returns the first cookie whose name matches exactly. For name "a", "ab=1; a=2" gives "2", since
// "ab=" does not start with "a=". The result is empty when the cookie is absent.
QByteArray cookieValue(const QByteArray& cookieHeader, const QByteArray& name)
{
    for (const QByteArray& item : cookieHeader.split(';')) {
        const QByteArray pair = item.trimmed();
        if (pair.startsWith(name + '='))
            return pair.mid(name.size() + 1);
    }
    return {};
}

bool sameToken(const QByteArray& a, const QByteArray& b)
{
    // sodium_memcmp takes the same time wherever the bytes differ. An empty a never matches, so a
    // missing header fails even against an empty csrf.
    return !a.isEmpty() && a.size() == b.size()
           && sodium_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

bool changes(const QByteArray& method)
{
    // Every method other than GET and HEAD counts as a change, which needs the CSRF header and a
    // body check.
    return method != "GET" && method != "HEAD";
}

// A media type without its parameters, in lower case.
QByteArray mediaType(const QByteArray& contentType)
{
    return contentType.split(';').first().trimmed().toLower();
}

// The declared length of a body; -1 when the headers give none.
qint64 declaredLength(const WebRequest& head)
{
    bool ok = false;
    const qint64 length = head.headers.value("content-length").toLongLong(&ok);
    // A missing or non-numeric header gives -1, which passes any limit in bodyOf; the server's
    // running count of received bytes still applies.
    return ok ? length : -1;
}

// Whether a request may carry a body of `most` bytes; a refusal when its headers say more.
WebAdmission bodyOf(const WebRequest& head, qint64 most)
{
    WebAdmission admission;
    admission.maxBodyBytes = most;
    // Refuses only on the declared length; maxBodyBytes is what bounds the bytes that actually
    // arrive.
    if (declaredLength(head) > most)
        admission.refusal = failure(kTooLarge, QStringLiteral("the request is too large"));
    return admission;
}

} // namespace

WebApi::WebApi(const Parts& parts, bool secure) : m_parts(parts), m_secure(secure) {}

WebAdmission WebApi::admit(const WebRequest& head)
{
    const auto refuse = [](WebResponse response) {
        WebAdmission admission;
        admission.refusal = std::move(response);
        return admission;
    };
    // Paths outside the API accept only GET and HEAD and are admitted with a default WebAdmission.
    if (!head.path.startsWith(QStringLiteral("/api/"))) {
        if (head.method != "GET" && head.method != "HEAD")
            return refuse(failure(kMethodNotAllowed, kMethodRefused));
        return {};
    }
    const QByteArray type = mediaType(head.headers.value("content-type"));
    // A chunked body declares no Content-Length, so Transfer-Encoding also counts as having a
    // body.
    const bool hasBody = declaredLength(head) > 0 || head.headers.contains("transfer-encoding");
    if (head.path == QStringLiteral("/api/login")) {
        if (head.method != "POST")
            return refuse(failure(kMethodNotAllowed, kMethodRefused));
        // A form or a text body could be posted by any page the operator opens.
        if (type != "application/json")
            return refuse(failure(kUnsupportedType, QStringLiteral("the body must be application/json")));
        // Login is checked before the session lookup, since it comes with no session.
        return bodyOf(head, kMaxJsonBodyBytes);
    }
    const QByteArray token = cookieValue(head.headers.value("cookie"), kSessionCookie);
    const std::optional<WebSessions::Session> session = m_parts.sessions.find(token);
    if (!session)
        return refuse(failure(kUnauthorized, QStringLiteral("not logged in")));
    // Any change needs the X-CSRF-Token header to equal the session's csrf value, which a page on
    // another site cannot read.
    if (changes(head.method) && !sameToken(head.headers.value("x-csrf-token"), session->csrf))
        return refuse(failure(kForbidden, QStringLiteral("the X-CSRF-Token header is missing or wrong")));
    if (head.path == QStringLiteral("/api/music") && head.method == "POST") {
        if (type != "multipart/form-data")
            return refuse(failure(kUnsupportedType, QStringLiteral("the body must be multipart/form-data")));
        WebAdmission admission = bodyOf(head, kMaxUploadBodyBytes);
        if (admission.refusal)
            admission.refusal = failure(kTooLarge, QCoreApplication::translate("WebApi", "The file is larger than %1 MB")
                                                         .arg(kMaxUploadBytes / (1024 * 1024)));
        const QString folder = musicFolder();
        // The folder is created when the upload is admitted, so the post processor can open its
        // temporary file there.
        if (!admission.refusal && !QDir().mkpath(folder))
            admission.refusal = failure(kServerError, QStringLiteral("cannot make the music folder %1").arg(folder));
        admission.uploadFolder = folder;
        return admission;
    }
    if (!changes(head.method))
        return bodyOf(head, 0);
    // A change sent without a body needs no Content-Type.
    if (hasBody && type != "application/json")
        return refuse(failure(kUnsupportedType, QStringLiteral("the body must be application/json")));
    return bodyOf(head, kMaxJsonBodyBytes);
}

WebResponse WebApi::handle(const WebRequest& request)
{
    if (!request.path.startsWith(QStringLiteral("/api/")))
        return page(request.path);
    // mid(5) strips "/api/", so "/api/plans/3" becomes ["plans", "3"] and "/api/" becomes [""],
    // which falls through to not found.
    const QStringList parts = request.path.mid(5).split(QLatin1Char('/'));
    if (parts == QStringList{QStringLiteral("login")})
        return login(request);
    // admit() let only a live session through; the find also counts as its use.
    const QByteArray token = cookieValue(request.headers.value("cookie"), kSessionCookie);
    // The session is checked again, because it can end between admit() and handle().
    if (!m_parts.sessions.find(token))
        return failure(kUnauthorized, QStringLiteral("not logged in"));
    try {
        return api(request, parts, token);
    } catch (const StoreError& error) {
        return failure(kServerError, error.text());
    }
}

WebResponse WebApi::page(const QString& path) const
{
    // Only these four paths are served, each from a Qt resource; any other path gets not found.
    static const QHash<QString, std::pair<QString, QByteArray>> kFiles = {
        {QStringLiteral("/"), {QStringLiteral(":/web/index.html"), "text/html; charset=utf-8"}},
        {QStringLiteral("/app.js"), {QStringLiteral(":/web/app.js"), "text/javascript; charset=utf-8"}},
        {QStringLiteral("/app.css"), {QStringLiteral(":/web/app.css"), "text/css; charset=utf-8"}},
        {QStringLiteral("/favicon.svg"), {QStringLiteral(":/web/zivevediza.svg"), "image/svg+xml"}},
    };
    const auto it = kFiles.constFind(path);
    if (it == kFiles.constEnd())
        return failure(kNotFound, kNoSuchRoute);
    QFile file(it->first);
    if (!file.open(QIODevice::ReadOnly))
        return failure(kServerError, QStringLiteral("the page is missing from the program"));
    WebResponse response;
    response.contentType = it->second;
    response.body = file.readAll();
    return response;
}

WebResponse WebApi::login(const WebRequest& request)
{
    WebSessions& sessions = m_parts.sessions;
    const auto tooMany = [](qint64 seconds, const QString& text) {
        WebResponse response = failure(kTooMany, text);
        response.headers << qMakePair(QByteArray("Retry-After"), QByteArray::number(seconds));
        return response;
    };
    const QString blockedText = QStringLiteral("too many wrong passwords; try again in a minute");
    // A blocked peer is refused before its body is parsed or any hash is checked.
    if (sessions.blocked(request.peer))
        return tooMany(WebSessions::kBlockMs / 1000, blockedText);
    WebResponse error;
    const std::optional<QJsonObject> body = bodyObject(request, error);
    if (!body)
        return error;
    const std::optional<QString> password = textField(*body, "password", QString(), error);
    if (!password)
        return error;
    // Checked before the slow argon2id verification; a refusal is answered with a one-second
    // Retry-After.
    if (!sessions.takePasswordCheck())
        return tooMany(1, QStringLiteral("too many logins at once; try again in a second"));
    const QString hash = m_parts.config.readString(websettings::kSection, websettings::kPasswordHash);
    // verify() is false for an empty hash, so while no hash is stored every password is refused.
    if (!passwordhash::verify(hash, password->toUtf8())) {
        // A true result means this failure has just blocked the peer, so the answer is the
        // blocking one.
        if (sessions.failed(request.peer))
            return tooMany(WebSessions::kBlockMs / 1000, blockedText);
        return failure(kUnauthorized, QStringLiteral("wrong password"));
    }
    const WebSessions::Session session = sessions.open();
    // The csrf value goes back in the body for the page to send as a header. The session token
    // goes only into an HttpOnly, SameSite=Strict cookie, which script cannot read and requests
    // from other sites do not carry.
    WebResponse response = json(QJsonObject{{QStringLiteral("csrf"), QString::fromLatin1(session.csrf)}});
    response.headers << qMakePair(QByteArray("Set-Cookie"),
                                  kSessionCookie + '=' + session.token + "; HttpOnly; SameSite=Strict; Path=/"
                                      + (m_secure ? "; Secure" : ""));
    return response;
}

WebResponse WebApi::api(const WebRequest& request, const QStringList& parts, const QByteArray& token)
{
    const QString& head = parts.first();
    const QByteArray& method = request.method;
    if (head == QStringLiteral("logout") && parts.size() == 1) {
        if (method != "POST")
            return failure(kMethodNotAllowed, kMethodRefused);
        m_parts.sessions.close(token);
        WebResponse response = json(QJsonObject{});
        // Max-Age=0 with the same attributes makes the browser drop the cookie.
        response.headers << qMakePair(QByteArray("Set-Cookie"),
                                      kSessionCookie + "=; Max-Age=0; HttpOnly; SameSite=Strict; Path=/"
                                          + (m_secure ? "; Secure" : ""));
        return response;
    }
    if (head == QStringLiteral("state") && parts.size() == 1)
        return method == "GET" ? state() : failure(kMethodNotAllowed, kMethodRefused);
    if (head == QStringLiteral("plans"))
        return plans(request, parts);
    if (head == QStringLiteral("holidays"))
        return holidays(request, parts);
    if (head == QStringLiteral("log") && parts.size() == 1)
        return method == "GET" ? log(request) : failure(kMethodNotAllowed, kMethodRefused);
    // Matches "/api/playing/<row>/stop", and passes the row text through as it is.
    if (head == QStringLiteral("playing") && parts.size() == 3 && parts.at(2) == QStringLiteral("stop"))
        return method == "POST" ? stopRow(request, parts.at(1)) : failure(kMethodNotAllowed, kMethodRefused);
    if (head == QStringLiteral("music") && parts.size() == 1) {
        if (method == "GET")
            return music();
        if (method == "POST")
            return upload(request);
        return failure(kMethodNotAllowed, kMethodRefused);
    }
    return failure(kNotFound, kNoSuchRoute);
}

// Maps a plan outcome to an answer. Success gives its text as message. A declined change that has
// a warning gives kConflict, with the warning as both error and warning. A store failure gives a
// server error with the outcome's text, or the store's last error, or a fixed text, in that order.
// Anything else gives a bad request with the outcome's text.
WebResponse WebApi::answer(const PlanService::Outcome& outcome, const std::optional<QString>& warning) const
{
    using Problem = PlanService::Problem;
    if (outcome.ok())
        return json(QJsonObject{{QStringLiteral("message"), outcome.text}});
    if (outcome.problem == Problem::Declined && warning)
        return json(QJsonObject{{QStringLiteral("error"), *warning}, {QStringLiteral("warning"), *warning}},
                    kConflict);
    if (outcome.problem == Problem::StoreFailed) {
        const QString text = !outcome.text.isEmpty() ? outcome.text : m_parts.plans.lastStoreError();
        return failure(kServerError, text.isEmpty() ? QStringLiteral("the store refused the change") : text);
    }
    return failure(kBadRequest, outcome.text);
}
