#pragma once

#include "core/filechooser.h"
#include "core/prompter.h"
#include "schedule/mediaplayer.h"
#include "schedule/volumedevice.h"
#include "settings/powercommands.h"

#include <QCoreApplication>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <deque>

// Records every box; answers questions from a queue (No when the queue is empty).
class FakePrompter : public Prompter {
public:
    bool confirm(const QString& text) override
    {
        questions << text;
        if (onConfirm)
            onConfirm();
        if (answers.empty())
            return unanswered;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void info(const QString& text) override
    {
        infos << text;
        if (onInfo)
            onInfo();
    }
    void error(const QString& text) override { errors << text; }
    void report(const QString& text) override { reports << text; }

    std::deque<bool> answers;
    bool unanswered = false; // the answer once `answers` is used up
    std::function<void()> onConfirm; // runs while the question is "open"
    std::function<void()> onInfo;    // runs while the box is "open"
    QStringList questions, infos, errors, reports;
};

// Answers each file question with `answer` (empty: the operator cancelled) and records it.
class FakeFileChooser : public FileChooser {
public:
    QString openFile(const QString& caption, const QString& filter) override
    {
        questions << caption + QLatin1Char('|') + filter;
        return answer;
    }

    QString answer;
    QStringList questions;
};

// A player that records its calls; files named in `unplayable` fail to open, setting
// `breakdown` while a file is open makes it stop sounding on its own with that explanation, and
// drain() plays the open file out to its end. Its news comes through the event loop, as the real
// player's does.
class FakeMediaPlayer : public MediaPlayer {
public:
    void setFileName(const QString& path) override { fileName = path; calls << QStringLiteral("setFileName"); }
    void open() override
    {
        calls << QStringLiteral("open");
        openFile.clear();
        breakdown.clear();
        paused = false;
        if (unplayable.contains(fileName))
            throw MediaError(QStringLiteral("cannot open ") + fileName);
        openFile = fileName;
        opened << fileName;
        isDrained = false;
    }
    void play() override
    {
        calls << QStringLiteral("play");
        playing = !openFile.isEmpty();
        paused = false;
        isDrained = false;
    }
    void pauseToggle() override
    {
        calls << QStringLiteral("pause");
        if (openFile.isEmpty())
            throw MediaError(QStringLiteral("no file open"));
        paused = !paused;
        playing = !paused;
    }
    void resume() override { calls << QStringLiteral("resume"); paused = false; playing = !openFile.isEmpty(); }
    void close() override
    {
        calls << QStringLiteral("close");
        openFile.clear();
        breakdown.clear();
        paused = false;
        playing = false;
        isDrained = false;
    }
    void prepare(const QString& path) override { prepared << path; }
    qint64 lengthMs() const override { return openFile.isEmpty() ? 0 : lengthOf.value(openFile, defaultLengthMs); }
    bool isPaused() const override { return paused; }
    QString failure() const override { return openFile.isEmpty() ? QString() : breakdown; }
    bool drained() const override { return isDrained; }
    bool tellsItsEnd() const override { return tellsEnd; }
    void setNewsNotifier(std::function<void(News)> notify) override { notifier = std::move(notify); }
    // The open, playing file reaches its end; the notifier is told as the real player tells it.
    void drain()
    {
        if (openFile.isEmpty() || !playing)
            return;
        playing = false;
        isDrained = true;
        post(News::Drained);
    }
    // The open file stops sounding on its own with `why`, and says so.
    void breakDown(const QString& why)
    {
        breakdown = why;
        post(News::Failed);
    }
    void post(News news)
    {
        QMetaObject::invokeMethod(&newsBox, [this, news] { if (notifier) notifier(news); },
                                  Qt::QueuedConnection);
    }

    QString fileName, openFile, breakdown;
    bool paused = false, playing = false, isDrained = false;
    bool tellsEnd = false; // as the real player: a countdown at zero waits for its word
    std::function<void(News)> notifier;
    QObject newsBox; // news still on its way goes with the player
    qint64 defaultLengthMs = 180000;
    QHash<QString, qint64> lengthOf;
    QSet<QString> unplayable;
    QStringList calls;
    QStringList prepared; // every prepare(), apart from the calls
    QStringList opened;   // every file opened, in order
};

class FakeVolumeDevice : public VolumeDevice {
public:
    quint32 volume() override { return word; }
    void setVolume(quint32 w) override { word = w; writes.push_back(w); }
    quint32 word = 0;
    std::vector<quint32> writes;
};

class FakePowerCommands : public PowerCommands {
public:
    void shutdown() override { commands << QStringLiteral("shutdown"); }
    void restart() override { commands << QStringLiteral("restart"); }
    void abort() override { commands << QStringLiteral("abort"); }
    QStringList commands;
};
