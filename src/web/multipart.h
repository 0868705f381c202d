#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The parts of a multipart/form-data body (RFC 7578), as a browser's upload form sends them.
namespace multipart {

struct Part {
    QString name;     // the form field's name
    QString fileName; // the file name the browser sent; empty for a plain field
    QByteArray data;
};

// The boundary named in a Content-Type header; empty when it is no multipart/form-data type.
QByteArray boundaryOf(const QByteArray& contentType);
// Every part; nullopt when the body is not well formed.
std::optional<QList<Part>> parse(const QByteArray& body, const QByteArray& boundary);

} // namespace multipart
