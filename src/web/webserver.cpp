/*
 * Connects Qt's QAbstractHttpServer to WebApi. Each request is copied into a WebRequest and
 * answered by WebApi::handle. The answer is written back with its status, length and fixed
 * headers, followed by the answer's own headers. Requests left without a handler get NotFound.
 */
#include "web/webserver.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>

WebServer::WebServer(WebApi& api, QObject* parent) : QAbstractHttpServer(parent), m_api(api) {}

bool WebServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    WebRequest in;
    const QMetaEnum methods = QMetaEnum::fromType<QHttpServerRequest::Method>();
    // The method is the enum key's name upper-cased. For example, the key Get becomes "GET", the
    // form that WebApi compares against.
    in.method = QByteArray(methods.valueToKey(static_cast<int>(request.method()))).toUpper();
    in.path = request.url().path();
    in.query = request.query();
    for (const auto& [name, value] : request.headers())
        in.headers.insert(name.toLower(), value);
    in.body = request.body();
    in.peer = request.remoteAddress().toString();

    const WebResponse out = m_api.handle(in);
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(out.status));
    responder.writeHeader("Content-Type", out.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(out.body.size()));
    responder.writeHeader("Cache-Control", "no-store");
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    for (const auto& [name, value] : out.headers)
        responder.writeHeader(name, value);
    responder.writeBody(out.body);
    // Returning true tells Qt the request was answered, so missingHandler is not used for it.
    return true;
}

void WebServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}
