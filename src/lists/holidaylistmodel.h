#pragma once

#include "lists/listmodel.h"

#include <variant>

// The two kinds of row of the holiday list: days off, and a make-up working day.
enum class HolidayKind { DayOff, Workday };

// One row of the holiday list.
struct HolidayEntry {
    std::variant<Holiday, Workday> value;

    HolidayKind kind() const
    {
        return std::holds_alternative<Holiday>(value) ? HolidayKind::DayOff : HolidayKind::Workday;
    }
    // The store ID within its kind's own table: the two tables' IDs meet.
    qint64 id() const
    {
        return std::visit([](const auto& entry) { return entry.id; }, value);
    }
};

// The holidays and the make-up working days in one list, by their first date, numbered from 1;
// the kind column says which a row is ("放假", "调休上班 按周五").
class HolidayListModel : public ListModel {
    Q_OBJECT
public:
    explicit HolidayListModel(QObject* parent = nullptr);

    // Replaces every row, as a reload does.
    void setEntries(const QList<Holiday>& holidays, const QList<Workday>& workdays = {});
    // Null for a row out of range.
    const HolidayEntry* entryAt(int row) const;

protected:
    int rows() const override { return static_cast<int>(m_entries.size()); }
    QString text(int row, int column) const override;
    PlanStatus status(int row) const override;
    QVariant value(int row, int role) const override;

private:
    QList<HolidayEntry> m_entries;
};
