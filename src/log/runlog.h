#pragma once

#include "domain/plan.h"

#include <QObject>
#include <QString>

class Clock;
class Database;
class GridTable;
class ListLoader;
class RecordWriter;

// The record of every plan that left the playing list, and the log list that shows it: today's
// records or all of them.
class RunLog : public QObject {
    Q_OBJECT
public:
    static const QString kTipToday;
    static const QString kTipAll;

    RunLog(Database& db, ListLoader& loader, GridTable& logList, const Clock& clock,
           RecordWriter& writer, QObject* parent = nullptr);

    // Records the plan with its end status, stamped with the present time, and shows today's
    // log once the record is in. A Once plan's stored status changes in the same transaction,
    // so a crash between the two cannot make it ring again. A busy store delays the record;
    // it never loses it.
    void writeRunLog(const Plan& plan, PlanStatus endStatus);
    // Switches the caption first, then reloads the chosen view.
    void loadRunLog(bool todayOnly);
    // Deletes every record and empties the list, whatever the outcome of the delete; a refused
    // delete then escapes as StoreError.
    void deleteAllRunLog();

    const QString& logTip() const { return m_logTip; }

Q_SIGNALS:
    void logTipChanged(const QString& tip);
    // A Once plan's stored status was written with its record.
    void onceStatusWritten();

private:
    // Shows a record that has just landed as today's view would after a reload: the list is
    // brought up to date in place when it already shows today's records in query order, else
    // reloaded. A big log then costs nothing at a plan's end.
    void showRecord(const QStringList& cells);

    Database& m_db;
    ListLoader& m_loader;
    GridTable& m_logList;
    const Clock& m_clock;
    RecordWriter& m_writer;
    QString m_logTip = kTipToday;
    // What the list holds: loaded whole for this day (empty for all records), untouched since
    // but for records shown in place.
    bool m_shownLoaded = false;
    QString m_shownDay;
    bool m_shownInQueryOrder = false;
    // The CreateTime of the newest record the list shows; empty when it shows none.
    QString m_newestShown;
};
