#pragma once

#include <QString>

// What the operator is told when a plan or holiday is checked, added or changed: the editors show
// these, and every other way of changing plans answers with the same words.
namespace planmessages {

inline const QString kNoPlanName = QStringLiteral("提示: 请填写计划名称！");
inline const QString kNoWeekday = QStringLiteral("提示: 请至少选择一天！");
inline const QString kNoMusic = QStringLiteral("提示: 请输入播放内容！");
inline const QString kEndNotAfterBegin = QStringLiteral("提示: 【结束时间】必须大于【开始时间】！");
inline const QString kLimitOrder = QStringLiteral("提示: 必须【开始日期】<=【结束日期】！");
inline const QString kNameTaken = QStringLiteral("提示: 此计划名称已存在: ");
inline const QString kAdded = QStringLiteral("提示: 添加成功！");
inline const QString kAddFailed = QStringLiteral("提示: 添加失败！");
inline const QString kOncePassed =
    QStringLiteral("提示: 【播放日期】的【开始时间】已过，此计划不会再播放！");
inline const QString kEdited = QStringLiteral("修改成功！");
inline const QString kEditFailed = QStringLiteral("修改失败！");

inline const QString kNoHolidayName = QStringLiteral("提示: 请填写节假日名称！");
inline const QString kHolidayDateOrder = QStringLiteral("提示: 【结束日期】不能小于【开始日期】！");
inline const QString kHolidayNameTaken = QStringLiteral("此节假日名称已存在: ");
inline const QString kHolidayAdded = QStringLiteral("添加成功！");
inline const QString kHolidayAddFailed = QStringLiteral("添加失败！");

inline const QString kNoWorkdayName = QStringLiteral("提示: 请填写调休上班日名称！");
inline const QString kNoWorkdayDate = QStringLiteral("提示: 请选择调休上班的日期！");
inline const QString kNoFollowedWeekday = QStringLiteral("提示: 请选择调休上班按周几上班！");
// A name is used once in the holiday list, whatever its kind.
inline const QString kWorkdayNameTaken = QStringLiteral("此名称已存在: ");
inline const QString kWorkdayDateTaken = QStringLiteral("这一天已有调休上班: ");
// A make-up day and a holiday on one date: the make-up day wins. %1 and %2 name the other row.
inline const QString kWorkdayInHolidayQuestion = QStringLiteral(
    "这一天在节假日“%1”之内：调休上班优先，当天按调休上班播放。\r仍然保存吗？");
inline const QString kHolidayOverWorkdayQuestion = QStringLiteral(
    "节假日包含调休上班日“%1”（%2）：那一天按调休上班播放。\r仍然保存吗？");

// Warnings before a plan is saved; the operator may still save it (a stick may be plugged in
// later; a plan may wait its turn on purpose). %1 is the cause, %2 the file.
inline const QString kMusicFileQuestion = QStringLiteral("音乐文件%1，仍然保存吗？\r%2");
inline const QString kMusicFileMissing = QStringLiteral("不存在");
inline const QString kMusicFileUnreadable = QStringLiteral("无法读取");
inline const QString kMusicFileNotMp3 = QStringLiteral("不是MP3格式");
// %1 plan type, %2 name, %3 and %4 its begin and end time.
inline const QString kOverlapQuestion = QStringLiteral(
    "与【%1】%2（%3 至 %4）在同一天的播放时间重叠：后开始的计划将排在先开始的计划之后等待播放。"
    "\r仍然保存吗？");

} // namespace planmessages
