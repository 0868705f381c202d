#pragma once

#include <QString>
#include <QStringList>

// Texts for the command line's tab-separated output: one record per line, so a tab, a line break
// or a backslash inside a field is written as \t, \n or \\ and no field can split a record. Any
// other control character (U+0000 to U+001F, U+007F) is written as \xHH, so that no text can
// command the terminal.
namespace tabtext {

QString escapeField(const QString& text);
// The fields escaped and joined by tabs, without the line end.
QString line(const QStringList& fields);

} // namespace tabtext
