#pragma once

#include <QByteArray>
#include <QString>

// Creates a keyed database file from a schema script. Returns an error text, empty on success.
// An existing file is left alone and counts as success.
QString makeDatabase(const QString& filePath, const QByteArray& key, const QString& schemaSql);

// Gives an existing database file a new key: opened with `oldKey`, written anew under `newKey`
// beside it and renamed over it (a full disk leaves it as it was and says so), and
// opened once more with the new key to be sure. Returns an error text, empty on success; the
// error never holds either key.
QString rekeyDatabase(const QString& filePath, const QByteArray& oldKey, const QByteArray& newKey);

// A fresh database key of the setting's shape: kDatabaseKeyLength letters and digits from the
// system's cryptographic random source.
QString newDatabaseKey();
inline constexpr int kDatabaseKeyLength = 7;
