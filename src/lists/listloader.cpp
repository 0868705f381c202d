#include "lists/listloader.h"

#include "lists/loglistmodel.h"
#include "store/database.h"
#include "store/planrecord.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <iterator>

namespace {

// The number written in the digits of text[from, from + count); -1 for anything but digits.
int digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The "yyyy-MM-dd HH:mm:ss" stamp, read by its fixed places: a big log has a hundred thousand
// of them, and a format parser takes many times as long. Anything else reads as no date.
void readStamp(QStringView stamp, LogRecord& record)
{
    if (stamp.size() != 19 || stamp.at(4) != u'-' || stamp.at(7) != u'-' || stamp.at(10) != u' '
        || stamp.at(13) != u':' || stamp.at(16) != u':')
        return;
    const int parts[] = {digitsAt(stamp, 0, 4),  digitsAt(stamp, 5, 2),  digitsAt(stamp, 8, 2),
                         digitsAt(stamp, 11, 2), digitsAt(stamp, 14, 2), digitsAt(stamp, 17, 2)};
    if (std::find(std::begin(parts), std::end(parts), -1) != std::end(parts))
        return;
    record.createDate = QDate(parts[0], parts[1], parts[2]);
    record.createTime = QTime(parts[3], parts[4], parts[5]);
}

// The texts of a record that are read into typed values: all but the name and the music path.
struct TypedTexts {
    std::array<QString, 7> texts;
    bool operator==(const TypedTexts&) const = default;
};

size_t qHash(const TypedTexts& key, size_t seed = 0)
{
    return qHashRange(key.texts.begin(), key.texts.end(), seed);
}

} // namespace

void ListLoader::loadLogList(LogListModel& log, const std::optional<QDate>& day)
{
    ResultTable result = m_db.query(statements::selectLog(
        day ? std::optional<QString>(day->toString(vocab::kDateFormat)) : std::nullopt));
    // A log record is a plan row stamped with its CreateTime, its status the plan's end; the
    // plan's own ID is not kept. The name and the music path are read as they are; the other
    // texts repeat from record to record (the same plans ring day after day), so each set of
    // them is read into typed values once.
    QHash<TypedTexts, Plan> read;
    QList<LogRecord> records;
    records.reserve(result.rowCount());
    for (; !result.eof(); result.next()) {
        const TypedTexts typed{{result.fieldText(QStringLiteral("PlanType")),
                                result.fieldText(QStringLiteral("Status")),
                                result.fieldText(QStringLiteral("PlayDate")),
                                result.fieldText(QStringLiteral("BeginTime")),
                                result.fieldText(QStringLiteral("EndTime")),
                                result.fieldText(QStringLiteral("LimitBeginDate")),
                                result.fieldText(QStringLiteral("LimitEndDate"))}};
        auto found = read.constFind(typed);
        if (found == read.constEnd()) {
            const auto& [type, status, playDate, begin, end, limitBegin, limitEnd] = typed.texts;
            found = read.insert(typed, storedtexts::planFrom({QString(), type, status, QString(), playDate,
                                                              begin, end, QString(), limitBegin, limitEnd}));
        }
        LogRecord& record = records.emplace_back();
        record.id = result.fieldText(QStringLiteral("ID")).toLongLong();
        readStamp(result.fieldText(QStringLiteral("CreateTime")), record);
        record.plan = *found;
        record.plan.name = result.fieldText(QStringLiteral("PlanName"));
        record.plan.musicUrl = result.fieldText(QStringLiteral("MusicUrl"));
    }
    log.setRecords(std::move(records));
}
