#pragma once

#include <QDate>
#include <optional>

class Database;
class LogListModel;

// Fills the log list from the store. The load queries first, so a failed query (StoreError)
// leaves the list as it was; then the list is rebuilt whole, in query order (newest first).
class ListLoader {
public:
    explicit ListLoader(Database& db) : m_db(db) {}

    // The records of the day or, without one, all records.
    void loadLogList(LogListModel& log, const std::optional<QDate>& day);

private:
    Database& m_db;
};
