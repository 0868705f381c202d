#pragma once

#include "web/webapi.h"

#include <QAbstractHttpServer>

// Carries requests from Qt's HTTP server to the console's answers and the answers back; all of
// it on the user-interface thread, as every other change of the model.
class WebServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    WebServer(WebApi& api, QObject* parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    WebApi& m_api;
};
