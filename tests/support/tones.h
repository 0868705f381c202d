#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

// Real MP3 files for the tests, made with sox and lame.

// Runs a tool to completion; the error text, empty on success.
inline QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll()) +
               process.errorString();
    return {};
}

// Makes `dir`/`name`.mp3, a 440 Hz stereo tone at 44.1 kHz `seconds` long; the error text, empty
// on success.
inline QString makeTone(const QDir& dir, const QString& name, double seconds, QString* mp3)
{
    const QString wav = dir.filePath(name + QStringLiteral(".wav"));
    *mp3 = dir.filePath(name + QStringLiteral(".mp3"));
    const QString error =
        runTool(QStringLiteral("sox"),
                {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                 QStringLiteral("-c"), QStringLiteral("2"), wav, QStringLiteral("synth"),
                 QString::number(seconds), QStringLiteral("sine"), QStringLiteral("440")});
    return error.isEmpty() ? runTool(QStringLiteral("lame"), {QStringLiteral("--quiet"), wav, *mp3})
                           : error;
}
