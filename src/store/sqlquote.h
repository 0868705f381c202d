#pragma once

#include <QString>
#include <QStringList>

// Statement building: every value goes through sqlQuote, every key through sqlId.
QString sqlQuote(const QString& value);

// The decimal text of a record key, checked to be digits only; throws StoreError otherwise.
QString sqlId(const QString& id);

// Joins statement lines, each followed by CR LF.
QString sqlLines(const QStringList& lines);
