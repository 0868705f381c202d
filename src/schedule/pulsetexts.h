#pragma once

#include <QString>

#include <cstring>

// What the player tells the operator. A failure with a file reads "CAUSE: FILE (DETAIL)": the
// cause first, so the operator knows what to do, and the decoder's or the sound server's own
// text last, for whoever digs deeper.
namespace playertexts {
inline const QString kFailureFormat = QStringLiteral("%1: %2 (%3)"); // cause, file, detail

inline const QString kMissing = QStringLiteral("音乐文件不存在");
inline const QString kFolder = QStringLiteral("音乐文件是一个文件夹");
inline const QString kUnreadable = QStringLiteral("音乐文件无法读取");
inline const QString kNotMp3 = QStringLiteral("不是可播放的MP3文件");
inline const QString kNotRegular = QStringLiteral("音乐文件不是普通文件"); // a FIFO, a device
inline const QString kNotReady = QStringLiteral("音乐文件未能及时打开, 未能播放");
inline const QString kNoServer = QStringLiteral("无法连接声音服务器, 未能播放");
inline const QString kServerLost = QStringLiteral("声音服务器中断, 播放停止");
// The file failed part-way, to read or to decode: the bell stops where it broke off.
inline const QString kBrokenOff = QStringLiteral("音乐文件读取中断, 播放停止");
inline const QString kServerStalled = QStringLiteral("声音服务器没有响应, 播放停止");
// The process is out of descriptors, memory or threads; the detail is the system's own words
// ("Too many open files"). The next bell plays once the shortage is over.
inline const QString kNoResources = QStringLiteral("系统资源不足, 未能播放");

inline const QString kNoFileName = QStringLiteral("没有指定音乐文件");
inline const QString kNotOpen = QStringLiteral("没有打开的音乐文件");

// "CAUSE: FILE (DETAIL)".
inline QString failureText(const QString& cause, const QString& file, const QString& detail)
{
    return kFailureFormat.arg(cause, file, detail);
}
// The system's own words for an errno.
inline QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace playertexts
