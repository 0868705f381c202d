#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class Database;
class QIODevice;

// Plans and holidays in one CSV file, for moving a schedule to another machine or preparing one
// away from it. A row's first column says whether it is a plan or a holiday; a plan row leaves the
// holiday columns empty and the other way round.
namespace planexchange {

inline const QString kKindPlan = QStringLiteral("plan");
inline const QString kKindHoliday = QStringLiteral("holiday");
// A make-up working day: PlayDate holds the weekday it follows ("周五"), BeginDate and EndDate its
// date.
inline const QString kKindWorkday = QStringLiteral("workday");
// The header row, in the order export writes the columns; import takes them in any order.
extern const QStringList kColumns;

// The plans of the four plan lists (enabled or disabled), every holiday and every make-up working
// day. Throws StoreError.
QByteArray exportCsv(Database& db);

// The largest file import reads: far more than any schedule needs, and small enough to hold.
inline constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

struct FileBytes {
    QByteArray bytes;
    // "FILE:1: reason" when the file is refused unread; empty when `bytes` holds all of it.
    QString problem;
};
// Reads an open file to import. A regular file larger than kMaxFileBytes is refused by its size
// before any of it is read; anything else (a pipe, a device) is read up to one byte more than
// the limit and refused when it has that byte.
FileBytes readImportFile(QIODevice& file, const QString& fileName);

struct ImportResult {
    // "FILE:LINE: reason" for every row that cannot be stored; nothing was stored when not empty.
    QStringList problems;
    // "FILE:LINE: warning: reason" for rows imported that will likely not ring as meant.
    QStringList warnings;
    int plans = 0;
    int holidays = 0;
    int workdays = 0;
    // "FILE:LINE: note: …" about how the file was read (GB18030 text, not UTF-8).
    QStringList notes;
    // "FILE:LINE: note: …; skipped" for each entry that is stored already as it is.
    QStringList skipped;
};
// Checks every row as the editors would and stores all of them in one transaction, or none.
// Throws StoreError when the store fails.
// A one-time plan whose moment is not after `now` can never ring and is refused.
ImportResult importCsv(Database& db, const QByteArray& bytes, const QString& fileName,
                       const QDateTime& now);

} // namespace planexchange
