#pragma once

#include <QString>

class QTextStream;

// Sets the web console's password of a Data folder: read from `in`, asked twice (and compared)
// when it is a terminal, with `prompt` asking; stored only as its hash. Answers the exit status.
int setWebPassword(const QString& dataDir, QTextStream& in, bool terminal, QTextStream& prompt,
                   QTextStream& err);
// The same on standard input, with echo off while a terminal reads it.
int runWebPassword(const QString& dataDir);
