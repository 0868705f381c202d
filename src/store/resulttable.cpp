/*
 * Holds the rows with a cursor starting at row 0. Column names are lower-cased once here and again
 * at each lookup, so case never matters.
 */
#include "store/resulttable.h"

ResultTable::ResultTable(QStringList columns, std::vector<QStringList> rows)
    : m_rows(std::move(rows))
{
    for (int i = 0; i < columns.size(); ++i)
        m_columnIndex.insert(columns.at(i).toLower(), i);
}

void ResultTable::next()
{
    if (!eof())
        ++m_current;
}

QString ResultTable::fieldText(const QString& name) const
{
    if (eof())
        return {};
    const auto it = m_columnIndex.constFind(name.toLower());
    if (it == m_columnIndex.constEnd())
        return {};
    return m_rows[static_cast<size_t>(m_current)].value(*it);
}
