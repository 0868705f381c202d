#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// Comma-separated values as RFC 4180 has them: UTF-8, CRLF line ends, a field quoted when it
// holds a comma, a quote or a line break, a quote inside doubled.
namespace csv {

// A spreadsheet runs a cell that starts with = + - @ (or a tab or CR before one) as a formula,
// so such a field is written with a leading ' , which the spreadsheet shows as text; reading
// takes that ' off again. A field that already starts with ' before one of them gets one more,
// so that writing and reading give back every text exactly.
QString guardFormula(const QString& field);
QString unguardFormula(const QString& field);

// One record with its CRLF, each field guarded and quoted where needed.
QString line(const QStringList& fields);

struct Record {
    int line = 0; // the line of the file the record starts on, from 1
    QStringList fields;
};
struct Parsed {
    std::vector<Record> records;
    // Empty when the whole text was read; else why it stopped, and where.
    QString error;
    int errorLine = 0;
    // Not 0 when the bytes were not UTF-8 but GB18030 and were read as such: the first line
    // that is not UTF-8.
    int gb18030Line = 0;
};
// Reads every record, each field unguarded; blank lines between records are skipped. Accepts LF
// line ends and a leading byte-order mark as spreadsheets write them. Bytes that are not UTF-8
// text but GB18030 text (a spreadsheet's CSV on Chinese Windows) are read as GB18030; other bytes,
// or a NUL byte, stop it with the line they are on.
Parsed parse(const QByteArray& bytes);

} // namespace csv
