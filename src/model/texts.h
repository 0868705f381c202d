#pragma once

#include <QString>

// Fixed texts of the main window.
namespace texts {
inline const QString kCaption = QStringLiteral("zivevediza");
inline const QString kVersion = QStringLiteral("V16.02.10");
inline const QString kCloseQuestion =
    QStringLiteral("是否要关闭软件？\r\r选择【是】关闭软件，选择【否】取消操作");
inline const QString kAlreadyRunning = QStringLiteral("zivevediza 已经在运行，不能再次启动。");
// The title-bar links' addresses, from the settings file; a link without an address is not shown.
inline const QString kSectionLinks = QStringLiteral("Links");
inline const QString kKeyHomePage = QStringLiteral("HomePage");
inline const QString kKeyDownload = QStringLiteral("Download");
// The clock group's title where the local time is Beijing's.
inline const QString kBeijingTime = QStringLiteral("北京时间");
// Once plans found queued at the start whose bell can no longer ring in time: the heading, then
// one kOverdueOnce line each.
inline const QString kOverdueOncePlans =
    QStringLiteral("以下一次性计划未能按时播放，已记为错过播放：\r");
// Queued plans about to start when their time was over (they waited behind another): the
// heading, then one kOverdueOnce line each.
// At the start and when the day turns: today's coming bells whose music will not play.
inline const QString kTodaysMusicProblems =
    QStringLiteral("今天还要播放的以下计划，音乐文件有问题，到时将无法播放：\r");
// Plan type, name, begin time, the cause, the file.
inline const QString kTodaysMusicProblem = QStringLiteral("【%1】%2（%3）：音乐文件%4：%5");
inline const QString kOverduePlans = QStringLiteral("以下计划未能按时播放，已记为错过播放：\r");
// One plan of either report: plan type, name, date, begin time, why.
inline const QString kOverdueOnce = QStringLiteral("【%1】%2 (%3 %4)：%5");
inline const QString kOverduePlayDateUnreadable = QStringLiteral("播放日期无法识别");
inline const QString kOverduePlayDatePassed = QStringLiteral("播放日期已过");
inline const QString kOverduePlayDateAhead = QStringLiteral("播放日期未到");
inline const QString kOverdueEndTimePassed = QStringLiteral("结束时间已过");
inline const QString kOverdueGracePassed = QStringLiteral("开始时间已过 10 秒以上");
// Bells that came due while nothing could ring them, found at the start or after a gap: the
// heading, then one kOverdueOnce line each with one of the causes below.
inline const QString kMissedBells = QStringLiteral("以下铃声未能按时播放，已记为错过播放：\r");
inline const QString kMissedNotRunning = QStringLiteral("程序未运行");
inline const QString kMissedAsleep = QStringLiteral("电脑休眠");
inline const QString kMissedClockJump = QStringLiteral("时钟调整");
// Closing while run-log records still wait for a busy or missing store: %1 is their number.
inline const QString kRecordsWouldBeLost =
    QStringLiteral("有 %1 条运行记录尚未写入数据库（数据库忙或不可用），现在关闭软件将丢失这些记录。\r\r"
                   "选择【是】仍然关闭，选择【否】取消操作");
} // namespace texts
