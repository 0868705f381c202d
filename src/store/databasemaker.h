#pragma once

#include <QByteArray>
#include <QString>

// Creates a keyed database file from a schema script. Returns an error text, empty on success.
// An existing file is left alone and counts as success.
QString makeDatabase(const QString& filePath, const QByteArray& key, const QString& schemaSql);
