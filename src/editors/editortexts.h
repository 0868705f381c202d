#pragma once

#include "service/planmessages.h"
#include "store/vocabulary.h"

#include <QString>

// Fixed texts of the plan and holiday editors: captions, hints and questions as the operator
// sees them.
namespace editortexts {

// The OK button's caption in each mode.
inline const QString kAdd = QStringLiteral("添加");
inline const QString kEdit = QStringLiteral("修改");
inline const QString kCancel = QStringLiteral("取消");
// Window captions: prefix + plan type text, or the holiday captions.
inline const QString kAddCaptionPrefix = QStringLiteral("添加: ");
inline const QString kEditCaptionPrefix = QStringLiteral("修改: ");
inline const QString kHolidayCaptionAdd = QStringLiteral("添加: 排除节假日");
inline const QString kHolidayCaptionEdit = QStringLiteral("修改: 排除节假日");

// Plan editor controls.
inline const QString kGroupTime = QStringLiteral("定时信息");
inline const QString kGroupMusic = QStringLiteral("播放内容（MP3格式，支持拖放）");
inline const QString kMusicFile = QStringLiteral("音乐文件:");
inline const QString kSelectFileHint = QStringLiteral("选择音乐文件");
inline const QString kGroupPlayTime = QStringLiteral("播放时间");
inline const QString kPlayTimeNotice = QStringLiteral("温馨提示: 音乐播放结束或到了结束时间则该计划成功完成");
inline const QString kBeginTime = QStringLiteral("开始时间:");
inline const QString kEndTime = QStringLiteral("结束时间:");
inline const QString kHour = QStringLiteral("时");
inline const QString kMinute = QStringLiteral("分");
inline const QString kSecond = QStringLiteral("秒");
inline const QString kPlanLongAtDesign = QStringLiteral("持续时长:");
inline const QString kGroupLimit = QStringLiteral("限制日期");
inline const QString kLimitRange = QStringLiteral("日期范围:");
inline const QString kTo = QStringLiteral("至");
inline const QString kHintAtDesign = QStringLiteral("提示:-");
inline const QString kPlanName = QStringLiteral("计划名称:");
inline const QString kPlayDate = QStringLiteral("播放日期:");
inline const QString kPlayDateDaily = QStringLiteral("播放日期:  每天");
inline const QString kPlayDateMonthHead = QStringLiteral("播放日期:   每月");
inline const QString kPlayDateMonthTail = QStringLiteral("号");
// The file dialog's filter: MP3 files only.
inline const QString kMp3Filter = QStringLiteral("Mp3音乐 (*.mp3)");
inline const QString kMp3Extension = QStringLiteral(".mp3");

// Duration display.
inline const QString kPlanLongPrefix = QStringLiteral("持续时长: ");
inline const QString kPlanLongInvalid = QStringLiteral("持续时长:【结束时间】必须大于【开始时间】！");

// Hint line.
inline const QString kHintCleared = QStringLiteral("提示: ");
using planmessages::noMusic;
using planmessages::endNotAfterBegin;
using planmessages::limitOrder;
using planmessages::nameTaken;
using planmessages::added;
using planmessages::addFailed;
inline const QString kOnlyMp3 = QStringLiteral("提示: 只能选择mp3！");
using planmessages::noPlanName;
using planmessages::noWeekday;
// A stored date that cannot be read is reported instead of opening the editor.
using vocab::kColumnHolidayBegin;
using vocab::kColumnHolidayEnd;
using vocab::kColumnLimitBegin;
using vocab::kColumnLimitEnd;
using vocab::kColumnPlayDate;
using vocab::unreadableHolidayDate;
using vocab::unreadablePlanDate;

// Boxes after an edit.
using planmessages::edited;
using planmessages::editFailed;

// Holiday editor.
inline const QString kHolidayName = QStringLiteral("节假日名称:");
inline const QString kBeginDate = QStringLiteral("开始日期:");
inline const QString kEndDate = QStringLiteral("结束日期:");
inline const QString kKind = QStringLiteral("类型:");
inline const QString kFollows = QStringLiteral("按周:");
inline const QString kWorkDate = QStringLiteral("日期:");
using vocab::kColumnWorkDate;
using vocab::kDayOff;
using vocab::kWorkday;
using vocab::unreadableWorkdayText;
using planmessages::noHolidayName;
using planmessages::holidayDateOrder;
using planmessages::holidayNameTaken;
using planmessages::holidayAdded;
using planmessages::holidayAddFailed;

} // namespace editortexts
