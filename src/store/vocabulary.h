#pragma once

#include "core/datetext.h"

#include <QString>

// The fixed texts of the system: what the store holds and what the settings file is keyed by.
// Code refers to these names, never to the literals.
namespace vocab {

inline const QString kPlanTypeOnce = QStringLiteral("一次性定时播放");
inline const QString kPlanTypeDaily = QStringLiteral("每天定时播放");
inline const QString kPlanTypeWeekly = QStringLiteral("每周定时播放");
inline const QString kPlanTypeMonthly = QStringLiteral("每月定时播放");
// The plan types in list order: every per-type table (lists, menus, editors) is indexed by this.
inline constexpr int kPlanTypeCount = 4;
inline const QString* const kPlanTypes[kPlanTypeCount] = {&kPlanTypeOnce, &kPlanTypeDaily,
                                                          &kPlanTypeWeekly, &kPlanTypeMonthly};
// The index of a plan type in kPlanTypes; -1 for any other text.
inline int planTypeIndex(const QString& planType)
{
    for (int i = 0; i < kPlanTypeCount; ++i) {
        if (*kPlanTypes[i] == planType)
            return i;
    }
    return -1;
}

inline const QString kStatusEnabled = QStringLiteral("已启用");
inline const QString kStatusDisabled = QStringLiteral("已禁用");
inline const QString kStatusWaiting = QStringLiteral("等待播放");
inline const QString kStatusPlaying = QStringLiteral("正在播放");
inline const QString kStatusCompleted = QStringLiteral("成功完成");
inline const QString kStatusStoppedByUser = QStringLiteral("用户终止播放");
// A run that could not start because its music file could not be opened.
inline const QString kStatusPlayFailed = QStringLiteral("播放失败");
// A bell the program reached too late to ring in its time (asleep, not running, a clock jump, the
// row before it ran long): logged so and never sounded.
inline const QString kStatusMissed = QStringLiteral("错过播放");

inline const QString kUnlimited = QStringLiteral("不限制");
inline const QString kPlayDateDaily = QStringLiteral("每天");
inline const QString kWeekPrefix = QStringLiteral("周");
inline const QString kWeekSeparator = QStringLiteral("、");
inline const QString kMonthPrefix = QStringLiteral("每月");
inline const QString kMonthSuffix = QStringLiteral("号");

using datetext::kDateFormat;
using datetext::kStampFormat;
using datetext::kTimeFormat;
inline const QString kZeroTime = QStringLiteral("00:00:00");

// A stored date that cannot be read: the plan or the holiday, the column by its list header,
// and the text found there.
inline const QString kColumnPlayDate = QStringLiteral("播放日期");
inline const QString kColumnLimitBegin = QStringLiteral("开始限制日期");
inline const QString kColumnLimitEnd = QStringLiteral("结束限制日期");
inline const QString kColumnHolidayBegin = QStringLiteral("开始日期");
inline const QString kColumnHolidayEnd = QStringLiteral("结束日期");
inline const QString kColumnWorkDate = QStringLiteral("日期");
inline const QString kColumnFollows = QStringLiteral("按周");
inline QString unreadablePlanDate(const QString& planType, const QString& planName,
                                  const QString& column, const QString& text)
{
    return QStringLiteral("无法读取【%1】计划“%2”的%3: '%4'").arg(planType, planName, column, text);
}
inline QString unreadableHolidayDate(const QString& holidayName, const QString& column,
                                     const QString& text)
{
    return QStringLiteral("无法读取节假日“%1”的%2: '%3'").arg(holidayName, column, text);
}

inline QString unreadableWorkdayText(const QString& workdayName, const QString& column,
                                    const QString& text)
{
    return QStringLiteral("无法读取调休上班日“%1”的%2: '%3'").arg(workdayName, column, text);
}

// The two kinds of row in the holiday list: a day off, and a make-up working day that follows a
// weekday's timetable ("调休上班 按周五").
inline const QString kDayOff = QStringLiteral("放假");
inline const QString kWorkday = QStringLiteral("调休上班");
inline const QString kFollowsPrefix = QStringLiteral("按");

// The longest texts a plan or holiday may hold, in UTF-16 code units as a line edit counts them.
// The editors' line edits set no limit of their own (a line edit's default is 32767); these are
// the limits the import holds a file's fields to.
inline constexpr int kMaxNameLength = 255;
inline constexpr int kMaxMusicUrlLength = 4096;
// Any other field of a file (types, statuses, dates, times) is far shorter when it is right.
inline constexpr int kMaxOtherFieldLength = 255;

// Data folder and its files.
inline const QString kDatabaseFile = QStringLiteral("Data.dll");
inline const QString kConfigFile = QStringLiteral("Config.ini");

// Settings file sections and keys.
inline const QString kSectionMain = QStringLiteral("Main");
inline const QString kSectionDatabase = QStringLiteral("Database");
inline const QString kKeyDatabaseKey = QStringLiteral("Key");
inline const QString kDefaultDatabaseKey = QStringLiteral("zv16k02");
inline const QString kKeyAutorun = QStringLiteral("Autorun");
inline const QString kKeyShutdown1 = QStringLiteral("Shutdown1");
inline const QString kKeyShutdown2 = QStringLiteral("Shutdown2");
inline const QString kKeyShutdown3 = QStringLiteral("Shutdown3");
inline const QString kKeyShutTime1 = QStringLiteral("ShutTime1");
inline const QString kKeyShutTime2 = QStringLiteral("ShutTime2");
inline const QString kKeyShutTime3 = QStringLiteral("ShutTime3");
inline const QString kKeyRestart1 = QStringLiteral("Restart1");
inline const QString kKeyRestart2 = QStringLiteral("Restart2");
inline const QString kKeyRestart3 = QStringLiteral("Restart3");
inline const QString kKeyRestTime1 = QStringLiteral("RestTime1");
inline const QString kKeyRestTime2 = QStringLiteral("RestTime2");
inline const QString kKeyRestTime3 = QStringLiteral("RestTime3");
// How the settings file stores yes and no.
inline const QString kIniYes = QStringLiteral("-1");
inline const QString kIniNo = QStringLiteral("0");

} // namespace vocab
