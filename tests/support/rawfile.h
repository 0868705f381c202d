#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A file's exact bytes, for tests that check what was kept and what was written.
inline bool writeRawFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readRawFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
