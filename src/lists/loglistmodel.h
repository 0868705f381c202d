#pragma once

#include "lists/listmodel.h"

#include <QDate>
#include <QTime>

// A record of a plan that left the playing list.
struct LogRecord {
    qint64 id = 0;
    // When it was written, to the second, by the local clock: the wall-clock date and time its
    // stamp says, which is also what the store orders the records by.
    QDate createDate;
    QTime createTime;
    // The plan as it was when it ended; its status is the end's.
    Plan plan;

    bool operator==(const LogRecord&) const = default;
};

// The run log list: the records newest first, numbered from 1.
class LogListModel : public ListModel {
    Q_OBJECT
public:
    explicit LogListModel(QObject* parent = nullptr);

    // Replaces every row, as a reload does.
    void setRecords(QList<LogRecord> records);
    // Puts a record on top; the rows below keep their order, each numbered one higher.
    void prepend(const LogRecord& record);
    void clear() { setRecords({}); }
    // Null for a row out of range.
    const LogRecord* recordAt(int row) const;

protected:
    int rows() const override { return static_cast<int>(m_rows.size()); }
    QString text(int row, int column) const override;
    PlanStatus status(int row) const override;
    QVariant value(int row, int role) const override;

private:
    struct Row {
        LogRecord record;
        // Rows are numbered from the top: a row's number is the top's place less its own.
        qint64 place = 0;
    };
    QList<Row> m_rows; // prepends without moving the rows below
    qint64 m_topPlace = 0;
};
