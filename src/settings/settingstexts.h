#pragma once

#include <QString>

// Fixed texts of the settings dialog and of the timed shutdown and restart. A lone "\r" is a
// line break; the message box turns it into one.
namespace settingstexts {

inline const QString kDialogTitle = QStringLiteral("系统设置");
inline const QString kTopHint =
    QStringLiteral("提示: \r\n登录启动项位于 ~/.config/autostart（即 $XDG_CONFIG_HOME/autostart），"
                   "须桌面会话允许启动项，以保证设置成功生效。\r\n");
inline const QString kAutorun = QStringLiteral("开机自动启动");
inline const QString kShutdown1 = QStringLiteral("定时关机1  (24小时制):");
inline const QString kShutdown2 = QStringLiteral("定时关机2  (24小时制):");
inline const QString kShutdown3 = QStringLiteral("定时关机3  (24小时制):");
inline const QString kRestart1 = QStringLiteral("定时重启1  (24小时制):");
inline const QString kRestart2 = QStringLiteral("定时重启2  (24小时制):");
inline const QString kRestart3 = QStringLiteral("定时重启3  (24小时制):");
inline const QString kHintIdle = QStringLiteral("提示: -");
inline const QString kHintPrefix = QStringLiteral("提示: ");
inline const QString kSavedSuffix = QStringLiteral(" 设置保存成功！");
inline const QString kSave = QStringLiteral("保存");
inline const QString kReset = QStringLiteral("全部取消");
inline const QString kClose = QStringLiteral("取消");
inline const QString kAutorunFailed =
    QStringLiteral("设置【开机自动启动】失败，可能被360、金山等软件阻止！");
inline const QString kAutorunRemoveFailed =
    QStringLiteral("取消【开机自动启动】失败，无法删除登录启动项！");
// %1: the settings file.
inline const QString kWriteFailed = QStringLiteral("设置保存失败，无法写入配置文件: %1");
inline const QString kNotSavedSuffix = QStringLiteral(" 设置保存失败！");

// Asked right after the command was started; any answer but Yes calls it off. Both end with a
// blank on purpose.
inline const QString kShutdownQuestion =
    QStringLiteral("您设置了【定时关机】功能\r\r电脑将在【一分钟内关闭】\r\r"
                   "如须取消这次关机操作，请选择【否】 ");
inline const QString kRestartQuestion =
    QStringLiteral("您设置了【定时重启】功能\r\r电脑将在【一分钟内重启】\r\r"
                   "如须取消这次重启操作，请选择【否】 ");

} // namespace settingstexts
