/*
 * Checks how stored plan and holiday rows turn into in-memory values and back, and how the texts
 * that name weekdays, month days and limit ranges are read and written. `record` builds a
 * `PlanRecord` with a fixed ID, name and music path, so each case varies only the type, status,
 * day, time and limit texts. `day` turns ISO text into the dates that the match checks use. The
 * round-trip test requires `recordOf(planFrom(row))` to give back every field unchanged, even for
 * texts no editor writes. The other tests pin the days each parsed rule matches, and require each
 * writer of day texts to be undone by its reader.
 */
#include "store/storedtexts.h"
#include "store/vocabulary.h"

#include <gtest/gtest.h>

using namespace storedtexts;

namespace {

// The braces fill the record by position, so the order of these arguments has to follow the order
// of `PlanRecord`'s fields.
PlanRecord record(const char* type, const char* status, const char* playDate, const char* begin,
                  const char* end, const char* limitBegin, const char* limitEnd)
{
    return {QStringLiteral("7"),         QString::fromUtf8(type),      QString::fromUtf8(status),
            QStringLiteral("上课铃"),     QString::fromUtf8(playDate),  QString::fromUtf8(begin),
            QString::fromUtf8(end),      QStringLiteral("/m/a.mp3"),   QString::fromUtf8(limitBegin),
            QString::fromUtf8(limitEnd)};
}

// `QDate::fromString` with `Qt::ISODate` gives an invalid date for any text that is not
// YYYY-MM-DD.
QDate day(const char* text) { return QDate::fromString(QString::fromLatin1(text), Qt::ISODate); }

} // namespace

// Whatever the store holds, read and written back is the same text: the store never changes a
// row it did not mean to change.
TEST(StoredTexts, EveryRowWritesBackAsItWasRead)
{
    // The first four rows are written as the editors write them, one for each plan type. The rows
    // after them hold unpadded times, reordered weekdays, a month day with a leading zero, a
    // thirteenth month, empty fields and an unknown type, and each must still write back text for
    // text.
    const PlanRecord rows[] = {
        record("一次性定时播放", "已启用", "2026-12-24", "08:00:00", "08:00:30", "不限制", "不限制"),
        record("每天定时播放", "已禁用", "每天", "23:59:59", "23:59:59", "2026-01-01", "2026-02-01"),
        record("每周定时播放", "等待播放", "周一、三、五", "07:00:00", "07:01:00", "不限制", "不限制"),
        record("每月定时播放", "已启用", "每月 31 号", "12:00:00", "12:00:05", "不限制", "不限制"),
        // Texts no editor writes, as an old or hand-made store may hold them.
        record("每周定时播放", "已启用", "周五、一", "7:00:00", "07:01", "2026-13-01", "明天"),
        record("每月定时播放", "?", "每月 05 号", "", "x", "不限制", "2026-01-01"),
        record("每天定时播放", "已启用", "每日", "08:00:00", "08:00:01", "", ""),
        record("其他", "已启用", "2026-12-24", "08:00:00", "08:00:01", "不限制", "不限制"),
        record("一次性定时播放", "已启用", "2026-2-3", "08:00:00", "08:00:01", "不限制", "不限制"),
    };
    // Streaming the play date names the failing row, since every row shares the same ID and name.
    for (const PlanRecord& row : rows)
        EXPECT_EQ(recordOf(planFrom(row)), row) << row.playDate.toStdString();

    // The second holiday has an unknown status, a begin date that is not ISO and an empty end
    // date. It must still come back exactly as stored.
    const HolidayRecord holidays[] = {
        {QStringLiteral("3"), QStringLiteral("已启用"), QStringLiteral("国庆"),
         QStringLiteral("2026-10-01"), QStringLiteral("2026-10-07")},
        {QStringLiteral("4"), QStringLiteral("坏"), QStringLiteral("x"), QStringLiteral("10/1"),
         QString()},
    };
    for (const HolidayRecord& row : holidays)
        EXPECT_EQ(recordOf(holidayFrom(row)), row);
}

TEST(StoredTexts, DayRulesRingOnTheDaysTheirTextsName)
{
    // Every case uses a date in late 2026. "每月 31 号" is checked on 30 November: a month without a
    // 31st does not fall back to its last day. A once plan whose text is not a date, and the
    // unknown type "其他", match no day.
    struct Case {
        const char* type;
        const char* playDate;
        const char* date;
        bool rings;
    } cases[] = {
        {"一次性定时播放", "2026-12-24", "2026-12-24", true},
        {"一次性定时播放", "2026-12-24", "2026-12-25", false},
        {"一次性定时播放", "圣诞", "2026-12-24", false},
        {"每天定时播放", "每天", "2026-12-25", true},
        {"每周定时播放", "周一、三、五", "2026-12-14", true},  // Monday
        {"每周定时播放", "周一、三、五", "2026-12-15", false}, // Tuesday
        {"每周定时播放", "周日", "2026-12-13", true},           // Sunday
        {"每月定时播放", "每月 13 号", "2026-12-13", true},
        {"每月定时播放", "每月 13 号", "2026-12-03", false},
        {"每月定时播放", "每月13号", "2026-12-13", true},
        {"每月定时播放", "每月 013 号", "2026-12-13", false},
        {"每月定时播放", "每月 31 号", "2026-11-30", false},
        {"其他", "2026-12-24", "2026-12-24", false},
    };
    // Every plan is enabled, unlimited and shares one time, so only the type and the play-date
    // text decide whether the date matches.
    for (const Case& c : cases) {
        const Plan plan = planFrom(record(c.type, "已启用", c.playDate, "08:00:00", "08:00:01",
                                          "不限制", "不限制"));
        EXPECT_EQ(plan.day.matches(day(c.date)), c.rings) << c.playDate << " on " << c.date;
    }
}

TEST(StoredTexts, WeekdayAndMonthDayTextsHaveOneWriter)
{
    // Bit 0 is Monday, bit 2 Wednesday and bit 6 Sunday, which is why the written text is
    // "周一、三、日": only the first numeral carries the prefix.
    Weekdays days;
    days.set(0).set(2).set(6);
    EXPECT_EQ(weekdaysText(days), QStringLiteral("周一、三、日"));
    EXPECT_EQ(weekdaysFrom(QStringLiteral("周一、三、日")), days);
    MonthDays month;
    // Month-day bits count from zero, so bit 14 is written as the 15th.
    month.set(14);
    EXPECT_EQ(monthDaysText(month), QStringLiteral("每月 15 号"));
    EXPECT_EQ(monthDaysFrom(QStringLiteral("每月 15 号")), month);
    // 2026-12-13 is a Sunday, and its numeral is the same "日" that the weekday text uses.
    EXPECT_EQ(weekdayNumeral(day("2026-12-13")), QStringLiteral("日"));
}

// The one reader of the weekday and month-day texts: a text names its days, or none at all.
TEST(StoredTexts, DayTextsNameTheirDaysOrNone)
{
    // Turns the 1-based weekday numbers of the table into the 0-based bits that `Weekdays` holds,
    // so 1 becomes bit 0 and 7 becomes bit 6.
    const auto weekdays = [](std::initializer_list<int> numbers) {
        Weekdays days;
        for (const int n : numbers)
            days.set(static_cast<size_t>(n - 1));
        return days;
    };
    // Order does not matter ("周五、一" is Monday and Friday), a repeated prefix or another separator
    // still counts, and an out-of-range numeral such as 八 is skipped. A text with no weekday
    // numeral names no day at all.
    const struct {
        const char* text;
        Weekdays days;
    } weekCases[] = {
        {"周一、三、五", weekdays({1, 3, 5})},
        {"周五、一", weekdays({1, 5})},
        {"每周一", weekdays({1})},
        {"周一、周三", weekdays({1, 3})},
        {"周日", weekdays({7})},
        // A numeral anywhere names its day, whatever stands around it: a stored text rings as it
        // always has, and the import and the web console take what rings.
        {"周一、八", weekdays({1})},
        {"周一,三", weekdays({1, 3})},
        {"一、三", weekdays({1, 3})},
        {"星期日", weekdays({7})},
        {"周", {}},
        {"周八", {}},
        {"每天", {}},
    };
    for (const auto& c : weekCases)
        EXPECT_EQ(weekdaysFrom(QString::fromUtf8(c.text)), c.days) << c.text;

    // The numbers come back sorted ("31、1" gives {1, 31}). The space before the numbers and the
    // one before 号 are optional, but a space after the separator, a missing number, a missing
    // prefix, 0 or 32 makes the whole text name no day.
    const struct {
        const char* text;
        QList<int> days;
    } monthCases[] = {
        {"每月 15 号", {15}},
        {"每月 1、15 号", {1, 15}},
        {"每月 31、1 号", {1, 31}},
        {"每月1号", {1}},
        {"每月 0 号", {}},
        {"每月 32 号", {}},
        {"每月 1、 15 号", {}},
        {"每月 号", {}},
        {"15 号", {}},
    };
    // Both readers must agree: the numbers listed and the count of bits set.
    for (const auto& c : monthCases) {
        EXPECT_EQ(monthDayNumbers(QString::fromUtf8(c.text)), c.days) << c.text;
        EXPECT_EQ(monthDaysFrom(QString::fromUtf8(c.text)).count(), size_t(c.days.size())) << c.text;
    }
}

TEST(StoredTexts, UnlimitedAndLimitedRanges)
{
    const Plan unlimited = planFrom(record("每天定时播放", "已启用", "每天", "08:00:00", "08:00:01",
                                           "不限制", "不限制"));
    // "不限制" in both limit fields leaves `limit` empty, so the plan is not bounded by dates.
    EXPECT_FALSE(unlimited.limit);
    const Plan limited = planFrom(record("每天定时播放", "已启用", "每天", "08:00:00", "08:00:01",
                                         "2026-12-01", "2026-12-31"));
    // ASSERT rather than EXPECT, so the dereferences below never run on an empty limit.
    ASSERT_TRUE(limited.limit);
    // The end date counts as inside the range, and the day after it does not.
    EXPECT_TRUE(limited.limit->contains(day("2026-12-31")));
    EXPECT_FALSE(limited.limit->contains(day("2027-01-01")));
    // Both limit texts are valid ISO dates here, and the test expects `keptTexts` to stay empty.
    EXPECT_TRUE(limited.keptTexts.isEmpty());
}
