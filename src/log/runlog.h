#pragma once

#include "domain/plan.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>
#include <utility>

class Clock;
class Database;
class ListLoader;
class LogListModel;
struct LogRecord;
class RecordWriter;

// The record of every plan that left the playing list, and the log list that shows it: today's
// records or all of them.
class RunLog : public QObject {
    Q_OBJECT
public:
    // What the log list shows.
    enum class View { Today, All };


    RunLog(Database& db, ListLoader& loader, LogListModel& logList, const Clock& clock,
           RecordWriter& writer, QObject* parent = nullptr);

    // Records the plan with its end status, stamped with the present time, and shows today's
    // log once the record is in. A Once plan's stored status changes in the same transaction,
    // so a crash between the two cannot make it ring again. A busy store delays the record;
    // it never loses it.
    void writeRunLog(const Plan& plan, PlanStatus endStatus);
    // Switches the caption first, then reloads the chosen view.
    void loadRunLog(View view);
    // Deletes every record and empties the list, whatever the outcome of the delete; a refused
    // delete then escapes as StoreError.
    void deleteAllRunLog();

    View view() const { return m_view; }
    // The log list's caption.
    // The log's caption for its view.
    QString logTip() const;

Q_SIGNALS:
    void logTipChanged(const QString& tip);
    // A Once plan's stored status was written with its record.
    void onceStatusWritten();

private:
    // Shows a record that has just landed as today's view would after a reload: the list is
    // brought up to date in place when it already shows today's records, else reloaded. A big
    // log then costs nothing at a plan's end.
    void showRecord(const LogRecord& record);

    Database& m_db;
    ListLoader& m_loader;
    LogListModel& m_logList;
    const Clock& m_clock;
    RecordWriter& m_writer;
    View m_view = View::Today;
    // What the list holds: loaded whole for this day (none for all records), untouched since
    // but for records shown in place.
    bool m_shownLoaded = false;
    std::optional<QDate> m_shownDay;
    // The stamp of the newest record the list shows; none when it shows none.
    std::optional<std::pair<QDate, QTime>> m_newestShown;
};
