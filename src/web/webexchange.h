#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>
#include <optional>

// A music file sent in a form, as the server stored it while it arrived.
struct WebUpload {
    QString stagedPath; // a hidden file in the music folder; empty when the form held no file
    QString sentName;   // the file's name as the client gave it
    qint64 size = 0;
    QHash<QString, QByteArray> fields; // the form's other fields, each short
};

// One request as the server received it: what the console's answer depends on.
struct WebRequest {
    QByteArray method; // upper case: GET, POST, PUT, DELETE, …
    QString path;
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;                        // a body that is not a form
    std::optional<WebUpload> upload;        // a form's file and fields
    QString peer;                           // the client's address
};

struct WebResponse {
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
};

// What may follow a request's headers, decided before any of its body is read.
struct WebAdmission {
    std::optional<WebResponse> refusal; // answered at once; the body is never read
    qint64 maxBodyBytes = 0;            // a longer body ends the connection
    QString uploadFolder;               // not empty: the body is a form whose file goes there
};

// Answers requests: first from the headers alone, then with the body.
class WebHandler {
public:
    virtual ~WebHandler() = default;
    virtual WebAdmission admit(const WebRequest& head) = 0;
    virtual WebResponse handle(const WebRequest& request) = 0;
};
