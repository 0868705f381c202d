#pragma once

// The outside world of a benchmark's model: reports printed, no mixer, no power commands.
#include "core/prompter.h"
#include "schedule/volumedevice.h"
#include "settings/powercommands.h"

#include <QProcess>
#include <cstdio>

class PrintingPrompter : public Prompter {
public:
    bool confirm(const QString&) override { return false; }
    void info(const QString&) override {}
    void error(const QString& text) override { report(text); }
    void report(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
};

class NoVolume : public VolumeDevice {
public:
    quint32 volume() override { return 0; }
    void setVolume(quint32) override {}
};

class NoPower : public PowerCommands {
public:
    void shutdown() override {}
    void restart() override {}
    void abort() override {}
};

// A 440 Hz stereo tone as MP3 (sox and lame).
inline bool makeTone(const QString& mp3, double seconds, double volume)
{
    const QString wav = mp3 + QStringLiteral(".wav");
    return QProcess::execute(QStringLiteral("sox"),
                             {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                              QStringLiteral("-c"), QStringLiteral("2"), wav, QStringLiteral("synth"),
                              QString::number(seconds), QStringLiteral("sine"), QStringLiteral("440"),
                              QStringLiteral("vol"), QString::number(volume)}) == 0
           && QProcess::execute(QStringLiteral("lame"), {QStringLiteral("--quiet"), wav, mp3}) == 0;
}
