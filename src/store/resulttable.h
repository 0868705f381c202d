#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// All rows of one query, held in memory after the statement has finished.
class ResultTable {
public:
    ResultTable() = default;
    ResultTable(QStringList columns, std::vector<QStringList> rows);

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    bool eof() const { return m_current >= rowCount(); }
    void next();
    // The current row's value of the named column (case-insensitive); empty past the end or for
    // an unknown column.
    QString fieldText(const QString& name) const;

private:
    QHash<QString, int> m_columnIndex; // lower-cased name -> column
    std::vector<QStringList> m_rows;
    int m_current = 0;
};
