/*
 * Builds the holiday list model from two store lists, days off and make-up working days, merged
 * into one list ordered by first date. text picks a column's text from whichever kind a row holds;
 * status and value take the status, ID and kind from the same variant.
 */
#include "lists/holidaylistmodel.h"

#include "store/storedtexts.h"
#include "store/vocabulary.h"

#include <algorithm>

namespace {

// A row's first date as the list shows it: the rows are ordered by this text.
QString beginText(const HolidayEntry& entry)
{
    // A day off is keyed by its begin date, a working day by its single date.
    if (const auto* holiday = std::get_if<Holiday>(&entry.value))
        return storedtexts::fieldText(*holiday, HolidayField::BeginDate);
    return storedtexts::fieldText(std::get<Workday>(entry.value), WorkdayField::Date);
}

QString holidayText(const Holiday& holiday, int column)
{
    using namespace holidaycol;
    switch (column) {
    case kStatus:
        return storedtexts::fieldText(holiday, HolidayField::Status);
    case kHolidayName:
        return holiday.name;
    case kBeginDate:
        return storedtexts::fieldText(holiday, HolidayField::BeginDate);
    case kEndDate:
        return storedtexts::fieldText(holiday, HolidayField::EndDate);
    case kKind:
        // Every day-off row shows the same kind word.
        return vocab::kDayOff;
    default:
        return {};
    }
}

QString workdayText(const Workday& workday, int column)
{
    using namespace holidaycol;
    switch (column) {
    case kStatus:
        return storedtexts::fieldText(workday, WorkdayField::Status);
    case kHolidayName:
        return workday.name;
    // A working day has one date, shown in both the begin and end columns.
    case kBeginDate:
    case kEndDate:
        return storedtexts::fieldText(workday, WorkdayField::Date);
    case kKind:
        // Example: the working-day word, a space, the prefix, then the weekday text it follows.
        return vocab::kWorkday + QLatin1Char(' ') + vocab::kFollowsPrefix
               + storedtexts::fieldText(workday, WorkdayField::Follows);
    default:
        return {};
    }
}

} // namespace

HolidayListModel::HolidayListModel(QObject* parent)
    : ListModel(holidayColumns(), holidaycol::kStatus, Palette::Plans, parent)
{
}

void HolidayListModel::setEntries(const QList<Holiday>& holidays, const QList<Workday>& workdays)
{
    QList<HolidayEntry> entries;
    entries.reserve(holidays.size() + workdays.size());
    for (const Holiday& holiday : holidays)
        entries << HolidayEntry{holiday};
    for (const Workday& workday : workdays)
        entries << HolidayEntry{workday};
    // Each kind comes by date from the store; the two are merged by date, holidays first.
    std::stable_sort(entries.begin(), entries.end(), [](const HolidayEntry& a, const HolidayEntry& b) {
        return beginText(a) < beginText(b);
    });
    // The reset wraps only the swap, so views see the old rows until the sorted list is ready.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

const HolidayEntry* HolidayListModel::entryAt(int row) const
{
    return row >= 0 && row < rows() ? &m_entries.at(row) : nullptr;
}

QString HolidayListModel::text(int row, int column) const
{
    // The caller must pass a row in range, because at() is used unchecked.
    const HolidayEntry& entry = m_entries.at(row);
    // The serial number is the row's position plus one, so it is recomputed at every reload.
    if (column == holidaycol::kSerial)
        return QString::number(row + 1);
    // An ID of 0 shows as empty text.
    if (column == holidaycol::kId)
        return entry.id() ? QString::number(entry.id()) : QString();
    if (const auto* holiday = std::get_if<Holiday>(&entry.value))
        return holidayText(*holiday, column);
    return workdayText(std::get<Workday>(entry.value), column);
}

PlanStatus HolidayListModel::status(int row) const
{
    // Both kinds carry a status field, so one generic visitor reads it.
    return std::visit([](const auto& entry) { return entry.status; }, m_entries.at(row).value);
}

QVariant HolidayListModel::value(int row, int role) const
{
    const HolidayEntry& entry = m_entries.at(row);
    switch (role) {
    case IdRole:
        return entry.id();
    case StatusRole:
        return QVariant::fromValue(status(row));
    case HolidayKindRole:
        return QVariant::fromValue(entry.kind());
    default:
        return {};
    }
}
