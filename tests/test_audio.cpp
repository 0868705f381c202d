// Plays real MP3 files through a private test sound server (scripts/test starts one and sets
// ZV_TEST_PULSE=1) and listens to its output sink's monitor.
#include "core/clock.h"
#include "model/mainmodel.h"
#include "model/texts.h"
#include "schedule/pulsemp3player.h"
#include "schedule/pulsestream.h"
#include "schedule/pulsetexts.h"
#include "schedule/pulsetrack.h"
#include "schedule/volumecontrol.h"
#include "settings/inifile.h"
#include "store/database.h"
#include "store/planrecord.h"
#include "store/statements.h"
#include "store/vocabulary.h"
#include "support/failingsource.h"
#include "support/fakes.h"
#include "support/fifo.h"
#include "support/printers.h"
#include "support/tempdata.h"
#include "support/tones.h"
#include "support/sourcetexts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QScopeGuard>
#include <QTranslator>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const auto* const english = ::testing::AddGlobalTestEnvironment(new SourceTextsEverywhere);

// The test tone: long enough that a stop which did not work cannot pass for the music's end.
constexpr int kToneMs = 4000;
// One MPEG frame at 44.1 kHz lasts 1152 samples, about 26 ms.
constexpr int kFrameMs = 27;
// Recorded silence this long after a stop counts as "the sound has stopped".
constexpr int kQuietMs = 300;
// Deadlines only bound a failing test; a passing one returns as soon as the sound says so.
constexpr int kDeadlineMs = 20000;

QString runForOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The files every test plays or refuses, made once.
struct Media {
    QTemporaryDir dir;
    QString tone, wav, text, empty, missing, disguised, folder, unreadable, broken;
    QString error;

    Media()
    {
        const auto path = [this](const char* name) { return dir.filePath(QLatin1String(name)); };
        tone = path("tone.mp3");
        wav = path("tone.wav");
        text = path("notes.mp3");
        empty = path("empty.mp3");
        missing = path("missing.mp3");
        disguised = path("disguised.mp3");
        folder = path("folder.mp3");
        unreadable = path("unreadable.mp3");
        broken = path("broken.mp3");
        error = runTool(QStringLiteral("sox"),
                        {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                         QStringLiteral("-c"), QStringLiteral("2"), wav, QStringLiteral("synth"),
                         QString::number(kToneMs / 1000.0), QStringLiteral("sine"),
                         QStringLiteral("440"), QStringLiteral("vol"), QStringLiteral("0.5")});
        if (error.isEmpty())
            error =
                runTool(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-b"),
                                                 QStringLiteral("128"), wav, tone});
        // A few real frames in front of WAV data: the decoder alone would accept it as a short MP3.
        QFile mp3File(tone), wavFile(wav), disguisedFile(disguised);
        if (error.isEmpty() && mp3File.open(QIODevice::ReadOnly) &&
            wavFile.open(QIODevice::ReadOnly) && disguisedFile.open(QIODevice::WriteOnly)) {
            disguisedFile.write(mp3File.read(2000));
            disguisedFile.write(wavFile.readAll());
        }
        // The tone with a run of zeros three quarters in, longer than the decoder looks for the
        // next frame: its first part plays, then decoding fails.
        QFile brokenFile(broken);
        if (error.isEmpty() && mp3File.seek(0) && brokenFile.open(QIODevice::WriteOnly)) {
            const QByteArray music = mp3File.readAll();
            const qsizetype cut = music.size() * 3 / 4;
            brokenFile.write(music.left(cut) + QByteArray(8192, '\0') + music.mid(cut));
        }
        QFile textFile(text);
        if (textFile.open(QIODevice::WriteOnly))
            for (int i = 0; i < 200; ++i)
                textFile.write("This is not music, only a text file with an mp3 name.\n");
        QFile emptyFile(empty);
        if (!emptyFile.open(QIODevice::WriteOnly))
            error += QStringLiteral(" cannot write ") + empty;
        QDir(dir.path()).mkdir(QStringLiteral("folder.mp3"));
        if (error.isEmpty() && QFile::copy(tone, unreadable))
            QFile::setPermissions(unreadable, QFileDevice::Permissions());
        // The superuser reads any file whatever its permissions; this one it cannot read either.
        if (QFile probe(unreadable); probe.open(QIODevice::ReadOnly))
            unreadable = QStringLiteral("/proc/self/mem");
    }
};

const Media& media()
{
    static const Media made;
    return made;
}

// Records the default sink's monitor and sorts it into 10 ms blocks, loud or silent.
class MonitorRecorder {
public:
    static constexpr int kBlockMs = 10;
    static constexpr int kBlockBytes = 44100 * 2 * 2 * kBlockMs / 1000;
    // The tone peaks near 16000; the idle null sink gives exact zeros.
    static constexpr int kLoudSample = 1000;

    MonitorRecorder()
    {
        m_process.start(QStringLiteral("parec"),
                        {QStringLiteral("--device=@DEFAULT_MONITOR@"), QStringLiteral("--raw"),
                         QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                         QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=20")});
    }
    ~MonitorRecorder()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // True once the recorder delivers sound data.
    bool start()
    {
        return waitUntil([this] { return m_loud.size() >= 5; });
    }

    // The block count now: what the blocks after it sound like is asked with it.
    size_t mark()
    {
        pump(0);
        return m_loud.size();
    }
    bool anyLoudSince(size_t mark) const { return loudMsSince(mark) > 0; }
    int loudMsSince(size_t mark) const
    {
        int blocks = 0;
        for (size_t i = mark; i < m_loud.size(); ++i)
            blocks += m_loud[i] ? 1 : 0;
        return blocks * kBlockMs;
    }
    // The same for one channel: 0 left, 1 right.
    int loudMsSince(size_t mark, int channel) const
    {
        int blocks = 0;
        for (size_t i = mark; i < m_loudChannels.size(); ++i)
            blocks += m_loudChannels[i][size_t(channel)] ? 1 : 0;
        return blocks * kBlockMs;
    }
    // Records for about `ms` more.
    void listen(int ms)
    {
        const size_t from = mark();
        waitUntil([&] { return mark() - from >= size_t(ms / kBlockMs); });
    }
    int trailingQuietMs() const
    {
        int blocks = 0;
        for (auto it = m_loud.rbegin(); it != m_loud.rend() && !*it; ++it)
            ++blocks;
        return blocks * kBlockMs;
    }

    // Records until `done` holds; false when the deadline passes first.
    bool waitUntil(const std::function<bool()>& done, int deadlineMs = kDeadlineMs)
    {
        const QDeadlineTimer deadline(deadlineMs);
        while (!done()) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return false;
            pump(20);
        }
        return true;
    }
    bool waitForSoundSince(size_t mark)
    {
        return waitUntil([&] { return anyLoudSince(mark); });
    }
    bool waitForQuiet()
    {
        return waitUntil([&] { return trailingQuietMs() >= kQuietMs; });
    }

    QString error() const { return m_process.errorString(); }

private:
    void pump(int waitMs)
    {
        // The player's news comes through the event loop.
        QCoreApplication::processEvents();
        if (m_process.bytesAvailable() == 0 && waitMs > 0)
            m_process.waitForReadyRead(waitMs);
        m_pending += m_process.readAllStandardOutput();
        qsizetype used = 0;
        for (; m_pending.size() - used >= kBlockBytes; used += kBlockBytes) {
            const auto* samples = reinterpret_cast<const qint16*>(m_pending.constData() + used);
            std::array<int, 2> peaks{0, 0};
            for (int i = 0; i < kBlockBytes / 2; ++i)
                peaks[size_t(i % 2)] = std::max(peaks[size_t(i % 2)], std::abs(int(samples[i])));
            m_loud.push_back(std::max(peaks[0], peaks[1]) >= kLoudSample);
            m_loudChannels.push_back({peaks[0] >= kLoudSample, peaks[1] >= kLoudSample});
        }
        m_pending.remove(0, used);
    }

    QProcess m_process;
    QByteArray m_pending;
    std::vector<bool> m_loud;
    std::vector<std::array<bool, 2>> m_loudChannels;
};

// Sets an environment variable for one scope.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const QByteArray& value)
        : m_name(name),
          m_old(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        qputenv(m_name, value);
    }
    ~EnvironmentOverride()
    {
        if (m_old)
            qputenv(m_name, *m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<QByteArray> m_old;
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qgetenv("ZV_TEST_PULSE") != "1")
            GTEST_SKIP() << "needs the test sound server: run scripts/test (sets ZV_TEST_PULSE=1)";
        ASSERT_TRUE(media().error.isEmpty()) << media().error.toStdString();
        for (const char* tool : {"parec", "pactl"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) << tool;
    }

    // A player with the tone open and sounding, and the recorder that heard it.
    void startTone(PulseMp3Player& player, MonitorRecorder& recorder)
    {
        ASSERT_TRUE(recorder.start())
            << "no data from the monitor: " << recorder.error().toStdString();
        player.setFileName(media().tone);
        ASSERT_NO_THROW(player.open());
        const size_t before = recorder.mark();
        player.play();
        ASSERT_TRUE(recorder.waitForSoundSince(before)) << "no sound came from play()";
    }
};

TEST_F(AudioTest, OpenGivesTheExactLengthAndStaysSilentUntilPlay)
{
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.start());
    PulseMp3Player player;
    player.setFileName(media().tone);
    ASSERT_NO_THROW(player.open());
    EXPECT_NEAR(player.lengthMs(), kToneMs, kFrameMs);
    EXPECT_FALSE(player.isPaused());
    const size_t opened = recorder.mark();
    ASSERT_TRUE(recorder.waitUntil([&] { return recorder.trailingQuietMs() >= kQuietMs; }));
    EXPECT_EQ(recorder.loudMsSince(opened), 0) << "open() alone must not sound";
    player.close();
    EXPECT_EQ(player.lengthMs(), 0);
}

// Each way of stopping the sound: the rest of the tone must not be heard.
struct StopCase {
    const char* name;
    std::function<void(std::unique_ptr<PulseMp3Player>&)> stop;
    bool pausedAfter;
};

class AudioStop : public AudioTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(AudioStop, SilencesTheRestOfTheMusic)
{
    MonitorRecorder recorder;
    auto player = std::make_unique<PulseMp3Player>();
    ASSERT_NO_FATAL_FAILURE(startTone(*player, recorder));
    const size_t stopped = recorder.mark();
    GetParam().stop(player);
    ASSERT_TRUE(recorder.waitForQuiet()) << "still sounding after the stop";
    // Most of the tone was still to come; only what was already on its way may be heard.
    EXPECT_LT(recorder.loudMsSince(stopped), kToneMs / 4);
    if (player) {
        EXPECT_EQ(player->isPaused(), GetParam().pausedAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AudioStop,
    ::testing::Values(StopCase{"Close", [](auto& p) { p->close(); }, false},
                      StopCase{"PauseToggle", [](auto& p) { p->pauseToggle(); }, true},
                      StopCase{"OpenAnotherFile", [](auto& p) { p->open(); }, false},
                      StopCase{"DestroyWhilePlaying", [](auto& p) { p.reset(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, ResumeContinuesWhereThePauseFellAndPlayAtTheEndStartsAgain)
{
    MonitorRecorder recorder;
    PulseMp3Player player;
    const size_t start = recorder.mark();
    ASSERT_NO_FATAL_FAILURE(startTone(player, recorder));

    ASSERT_TRUE(recorder.waitUntil([&] { return recorder.loudMsSince(start) >= kToneMs / 4; }));
    player.pauseToggle();
    EXPECT_TRUE(player.isPaused());
    ASSERT_TRUE(recorder.waitForQuiet());

    const size_t resumed = recorder.mark();
    player.pauseToggle();
    EXPECT_FALSE(player.isPaused());
    ASSERT_TRUE(recorder.waitForSoundSince(resumed)) << "no sound after resuming";
    ASSERT_TRUE(recorder.waitForQuiet()) << "the music did not end";
    // Played once through, with nothing repeated or skipped around the pause. A restart from
    // the beginning would add at least the quarter heard before the pause; the margin below that
    // absorbs blocks the monitor recording drops on a loaded machine.
    EXPECT_NEAR(recorder.loudMsSince(start), kToneMs, kToneMs / 8);

    const size_t again = recorder.mark();
    player.play();
    ASSERT_TRUE(recorder.waitForSoundSince(again)) << "play at the end did not start again";
    player.resume(); // already playing: nothing changes
    EXPECT_FALSE(player.isPaused());
    player.close();
}

TEST_F(AudioTest, DrainedTellsOnceTheWholeToneHasSoundedAndNotBefore)
{
    MonitorRecorder recorder;
    PulseMp3Player player;
    std::atomic<int> told{0};
    player.setNewsNotifier([&](MediaPlayer::News news) {
        if (news == MediaPlayer::News::Drained)
            ++told;
    });
    const size_t start = recorder.mark();
    ASSERT_NO_FATAL_FAILURE(startTone(player, recorder));
    EXPECT_FALSE(player.drained());

    ASSERT_TRUE(recorder.waitUntil([&] { return recorder.loudMsSince(start) >= kToneMs / 2; }));
    player.pauseToggle();
    ASSERT_TRUE(recorder.waitForQuiet());
    EXPECT_EQ(told, 0) << "paused music has not sounded out";
    EXPECT_FALSE(player.drained());
    player.pauseToggle();

    ASSERT_TRUE(recorder.waitUntil([&] { return told > 0; })) << "no news of the end";
    const size_t toldAt = recorder.mark();
    EXPECT_TRUE(player.drained());
    ASSERT_TRUE(recorder.waitForQuiet());
    // Only what the recorder had not fetched yet may come after the news.
    // Told too early, when the last of it was written, a whole server buffer would come after.
    EXPECT_LT(recorder.loudMsSince(toldAt), PulseStream::kPlayBuffer.count() / 2)
        << "told before the end was heard";
    EXPECT_NEAR(recorder.loudMsSince(start), kToneMs, kToneMs / 8);
    EXPECT_EQ(told, 1);

    player.play();
    EXPECT_FALSE(player.drained()) << "playing again from the start";
    player.close();
    EXPECT_FALSE(player.drained());
}

TEST_F(AudioTest, APreparedFileStaysSilentUntilItsOpenAndPlayAndAnUnplayableOneIsRefusedThen)
{
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.start());
    PulseMp3Player player;
    const size_t prepared = recorder.mark();
    player.prepare(media().tone);
    EXPECT_NO_THROW(player.prepare(media().missing)) << "a later prepare replaces it quietly";
    player.prepare(media().tone);
    player.close(); // closes the open file only
    EXPECT_EQ(player.lengthMs(), 0) << "prepared is not open";
    ASSERT_TRUE(recorder.waitForQuiet());
    EXPECT_EQ(recorder.loudMsSince(prepared), 0) << "prepare alone must not sound";

    player.setFileName(media().tone);
    ASSERT_NO_THROW(player.open());
    EXPECT_NEAR(player.lengthMs(), kToneMs, kFrameMs);
    const size_t played = recorder.mark();
    player.play();
    ASSERT_TRUE(recorder.waitForSoundSince(played)) << "the prepared file did not sound";
    player.close();
    ASSERT_TRUE(recorder.waitForQuiet());

    player.prepare(media().missing);
    player.setFileName(media().missing);
    EXPECT_THROW(player.open(), MediaError);
}

TEST_F(AudioTest, ResumeOnAPausedPlayerThatNeverPlayedStartsTheMusic)
{
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.start());
    PulseMp3Player player;
    player.setFileName(media().tone);
    ASSERT_NO_THROW(player.open());
    player.pauseToggle();
    EXPECT_TRUE(player.isPaused());
    const size_t resumed = recorder.mark();
    player.resume();
    EXPECT_FALSE(player.isPaused());
    ASSERT_TRUE(recorder.waitForSoundSince(resumed));
}

struct RefusedCase {
    const char* name;
    QString Media::*file;
    QString (*cause)();
};

class AudioRefused : public AudioTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(AudioRefused, OpenNamesTheCauseKeepsTheDecodersTextAndLeavesThePlayerClosed)
{
    const QString file = media().*GetParam().file;
    PulseMp3Player player;
    player.setFileName(file);
    try {
        player.open();
        FAIL() << "opened " << file.toStdString();
    } catch (const MediaError& e) {
        // "CAUSE: FILE (DETAIL)", the detail being the decoder's own words.
        const QString lead = GetParam().cause() + QStringLiteral(": ") + file + QStringLiteral(" (");
        EXPECT_TRUE(e.text().startsWith(lead)) << e.text().toStdString();
        EXPECT_TRUE(e.text().endsWith(QLatin1Char(')'))) << e.text().toStdString();
        EXPECT_GT(e.text().size(), lead.size() + 5) << "no detail: " << e.text().toStdString();
    }
    EXPECT_EQ(player.lengthMs(), 0);
    EXPECT_FALSE(player.isPaused());
    EXPECT_THROW(player.pauseToggle(), MediaError);
    EXPECT_NO_THROW(player.play());
    EXPECT_NO_THROW(player.close());
}

INSTANTIATE_TEST_SUITE_P(
    Files, AudioRefused,
    ::testing::Values(RefusedCase{"Missing", &Media::missing, &playertexts::missing},
                      RefusedCase{"Folder", &Media::folder, &playertexts::folder},
                      RefusedCase{"Unreadable", &Media::unreadable, &playertexts::unreadable},
                      RefusedCase{"Text", &Media::text, &playertexts::notMp3},
                      RefusedCase{"Wav", &Media::wav, &playertexts::notMp3},
                      RefusedCase{"Empty", &Media::empty, &playertexts::notMp3},
                      RefusedCase{"WavBehindAFewFrames", &Media::disguised, &playertexts::notMp3}),
    [](const auto& info) { return std::string(info.param.name); });

// The player's own words follow the translation the program installs (the window always installs
// the Chinese one); the decoder's words stay as the decoder has them.
TEST_F(AudioTest, TheDetailAfterTheCauseIsInTheInstalledLanguage)
{
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral(":/i18n/zivevediza_zh_CN.qm")));
    const auto openError = [](const QString& file) {
        PulseMp3Player player;
        player.setFileName(file);
        try {
            player.open();
        } catch (const MediaError& e) {
            return e.text();
        }
        return QString();
    };
    const QString english = openError(media().disguised);
    QCoreApplication::installTranslator(&chinese);
    const QString translated = openError(media().disguised);
    QCoreApplication::removeTranslator(&chinese);
    EXPECT_EQ(english, QStringLiteral("Not a playable MP3 file: ") + media().disguised
                           + QStringLiteral(" (The file holds no MPEG audio)"));
    EXPECT_EQ(translated, QString::fromUtf8("不是可播放的MP3文件: ") + media().disguised
                              + QString::fromUtf8(" (文件中没有 MPEG 音频)"));
}

TEST_F(AudioTest, AMissingFileReadsAsTheOperatorsMessage)
{
    QTranslator chinese; // the window's language
    ASSERT_TRUE(chinese.load(QStringLiteral(":/i18n/zivevediza_zh_CN.qm")));
    QCoreApplication::installTranslator(&chinese);
    const auto english = qScopeGuard([&chinese] { QCoreApplication::removeTranslator(&chinese); });
    PulseMp3Player player;
    player.setFileName(media().missing);
    try {
        player.open();
        FAIL() << "opened a missing file";
    } catch (const MediaError& e) {
        EXPECT_EQ(e.text(),
                  QStringLiteral("音乐文件不存在: %1 (File access error.)").arg(media().missing));
    }
}

// Refused for what it is, not for being late: a reader that waited on the FIFO would be refused
// as not ready once the player's wait ran out (and the FIFO lets it go then, so the test ends).
TEST_F(AudioTest, AFifoOrADeviceNamedMp3IsRefusedAtOnceWithoutBlockingAnything)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.mp3"));
    const Fifo pipe(fifo);
    ASSERT_TRUE(pipe.made());
    PulseMp3Player player;
    // Prepared ahead, as the coming bell is, then opened at its second; and never prepared.
    player.prepare(fifo);
    for (const QString& file : {fifo, fifo, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(file.toStdString());
        player.setFileName(file);
        try {
            player.open();
            FAIL() << "opened";
        } catch (const MediaError& e) {
            const QString lead = playertexts::notRegular() + QStringLiteral(": ") + file + QStringLiteral(" (");
            EXPECT_TRUE(e.text().startsWith(lead)) << e.text().toStdString();
        }
    }
    EXPECT_EQ(player.lengthMs(), 0);
}

// A FIFO as a plan's music, through the whole model with the real player: its row fails with a
// report, and the bell queued behind it rings.
TEST_F(AudioTest, AFifoAsAPlansMusicFailsItsRowAndTheNextBellRings)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.mp3"));
    const Fifo pipe(fifo);
    ASSERT_TRUE(pipe.made());
    TempData data;
    ManualClock clock(QDateTime::fromString(QStringLiteral("2016-02-10 07:59:58.000"),
                                            QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    FakePrompter prompter;
    PulseMp3Player player;
    FakeVolumeDevice volume;
    FakePowerCommands power;
    const IniFile config(data.configPath());
    for (const auto& [name, music] : {std::pair{"fifo", fifo}, std::pair{"tone", media().tone}}) {
        data.exec(statements::insertPlan(PlanRecord{
            QString(), vocab::kPlanTypeDaily, vocab::kStatusEnabled, QLatin1String(name),
            vocab::kPlayDateDaily, QStringLiteral("08:00:00"), QStringLiteral("08:10:00"), music,
            vocab::kUnlimited, vocab::kUnlimited}));
    }
    MainModel model({clock, data.db(), prompter, player, volume, power, config});
    model.loadAll();
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.start());
    const size_t before = recorder.mark();

    for (int tick = 0; tick < 9; ++tick) {
        clock.set(clock.now().addMSecs(333));
        model.checkPlans();
        QCoreApplication::processEvents();
    }
    // Told twice: in the start's look at today's music files, and when its bell failed. The
    // cause shows the tick was not held: a player that waited on the FIFO would have given up
    // on it as not ready.
    ASSERT_EQ(prompter.reports.size(), 2);
    EXPECT_TRUE(prompter.reports.first().startsWith(texts::todaysMusicProblems()))
        << prompter.reports.first().toStdString();
    EXPECT_TRUE(prompter.reports.last().startsWith(playertexts::notRegular()))
        << prompter.reports.last().toStdString();
    const QString logged = data.db()
                               .query(QStringLiteral("select * from tb_Log where PlanName = 'fifo'"))
                               .fieldText(QStringLiteral("Status"));
    EXPECT_EQ(logged, vocab::kStatusPlayFailed);
    ASSERT_EQ(model.queue().size(), 1);
    EXPECT_EQ(model.queue().at(0)->plan.name, QStringLiteral("tone"));
    EXPECT_TRUE(recorder.waitForSoundSince(before)) << "the next bell did not ring";
    model.stopForExit();
}

TEST_F(AudioTest, AClosedPlayerRefusesPauseAndClosesQuietly)
{
    PulseMp3Player player;
    EXPECT_THROW(player.pauseToggle(), MediaError);
    EXPECT_FALSE(player.isPaused());
    EXPECT_EQ(player.lengthMs(), 0);
    EXPECT_NO_THROW(player.close());
    EXPECT_NO_THROW(player.close());
    player.setFileName(QString());
    EXPECT_THROW(player.open(), MediaError);
}

TEST_F(AudioTest, WithoutAServerOpenFailsAndTheVolumeIsKeptForLater)
{
    const QString socket = media().dir.filePath(QStringLiteral("no-server/native"));
    const EnvironmentOverride server("PULSE_SERVER",
                                     QStringLiteral("unix:%1").arg(socket).toUtf8());
    PulseMp3Player player;
    player.setFileName(media().tone);
    try {
        player.open();
        FAIL() << "opened without a server";
    } catch (const MediaError& e) {
        EXPECT_TRUE(
            e.text().startsWith(playertexts::noServer() + QStringLiteral(": ") + media().tone))
            << e.text().toStdString();
    }
    EXPECT_EQ(player.lengthMs(), 0);
    // The volume is the player's own: kept without a server, for the streams to come.
    player.setVolume(0x4000);
    EXPECT_EQ(player.volume(), 0x4000u);
}

// The raw channel volumes pactl reports for the default sink, left and right.
std::pair<long, long> sinkChannelVolumes()
{
    const QString out = runForOutput(QStringLiteral("pactl"), {QStringLiteral("get-sink-volume"),
                                                               QStringLiteral("@DEFAULT_SINK@")});
    const auto value = [&](const QString& channel) {
        const QRegularExpression re(channel + QStringLiteral(":\\s*(\\d+)"));
        const QRegularExpressionMatch m = re.match(out);
        return m.hasMatch() ? m.captured(1).toLong() : -1L;
    };
    return {value(QStringLiteral("front-left")), value(QStringLiteral("front-right"))};
}

// The sliders are the program's own: they set its streams, the one that plays and every one it
// opens later in the run, and leave the sink (every other program's sound) as it was.
TEST_F(AudioTest, TheSlidersSetTheProgramsOwnStreamsAndLeaveTheSinkAlone)
{
    const auto sinkBefore = sinkChannelVolumes();
    ASSERT_GT(sinkBefore.first, 0) << "the test sink reads as silent or missing";
    MonitorRecorder recorder;
    PulseMp3Player player;
    VolumeControl control(player);
    EXPECT_EQ(control.readVolume(), (VolumeControl::Positions{255, 255})) << "starts at full";
    constexpr int kLeft = 0, kRight = 1;
    constexpr int kHearMs = 400;

    control.leftChanged(0); // before any stream: the first one starts with the left silent
    startTone(player, recorder);
    size_t mark = recorder.mark();
    recorder.listen(kHearMs);
    EXPECT_EQ(recorder.loudMsSince(mark, kLeft), 0);
    EXPECT_GT(recorder.loudMsSince(mark, kRight), kHearMs / 2);

    control.leftChanged(255); // while it plays
    mark = recorder.mark();
    ASSERT_TRUE(recorder.waitUntil([&] { return recorder.loudMsSince(mark, kLeft) > 0; }))
        << "the playing stream stayed silent on the left";

    control.rightChanged(0);
    player.close();
    player.setFileName(media().tone);
    ASSERT_NO_THROW(player.open()); // a new stream of the run keeps the volume set
    player.play();
    mark = recorder.mark();
    ASSERT_TRUE(recorder.waitForSoundSince(mark));
    recorder.listen(kHearMs);
    EXPECT_EQ(recorder.loudMsSince(mark, kRight), 0);
    EXPECT_GT(recorder.loudMsSince(mark, kLeft), kHearMs / 2);
    player.close();

    EXPECT_EQ(sinkChannelVolumes(), sinkBefore) << "the sink's own volume was changed";
}

// A sound server of the test's own, started like the test run's one, so that it can be killed
// or stopped without touching the server every other test plays through.
class PrivateSoundServer {
public:
    PrivateSoundServer()
    {
        const QString dir = m_dir.path();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("PULSE_SERVER"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("HOME"), dir);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("/config"));
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("PULSE_STATE_PATH"), dir + QStringLiteral("/state"));
        m_server.setProcessEnvironment(env);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(
            QStringLiteral("pulseaudio"),
            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
             QStringLiteral("--system=false"), QStringLiteral("--use-pid-file=no"),
             QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--realtime=no"),
             QStringLiteral("--high-priority=no"), QStringLiteral("-L"),
             QStringLiteral("module-native-protocol-unix socket=%1/native auth-anonymous=1")
                 .arg(dir),
             QStringLiteral("-L"),
             QStringLiteral("module-null-sink sink_name=zvprivate rate=44100 channels=2")});
    }
    ~PrivateSoundServer()
    {
        resume();
        kill();
    }

    QByteArray address() const
    {
        return "unix:" + QFile::encodeName(m_dir.filePath(QStringLiteral("native")));
    }

    // True once the server answers.
    bool waitUntilServing()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), QString::fromLocal8Bit(address()));
        const QDeadlineTimer deadline(kDeadlineMs);
        while (!deadline.hasExpired() && m_server.state() != QProcess::NotRunning) {
            QProcess info;
            info.setProcessEnvironment(env);
            info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
            if (info.waitForFinished(2000) && info.exitStatus() == QProcess::NormalExit &&
                info.exitCode() == 0)
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    QString output() { return QString::fromLocal8Bit(m_server.readAll()); }

    void kill()
    {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
    // Hangs it: the connection stays open, and nothing answers on it.
    void stop() { ::kill(pid_t(m_server.processId()), SIGSTOP); }
    void resume() { ::kill(pid_t(m_server.processId()), SIGCONT); }
    pid_t pid() const { return pid_t(m_server.processId()); }

    // Runs a client tool against this server.
    QString client(const QStringList& arguments) const
    {
        QProcess tool;
        tool.setProcessEnvironment(clientEnvironment());
        tool.start(QStringLiteral("pactl"), arguments);
        tool.waitForFinished(kDeadlineMs);
        return QString::fromLocal8Bit(tool.readAllStandardOutput());
    }
    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), QString::fromLocal8Bit(address()));
        return env;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
};

// Lets a stopped server go on after the deadline, should the test still be waiting for a call
// then: a call that waits for the hung server's answer returns only after that, and resumedIt()
// tells. Whether a call waits is told by what happened first, not by how long it took.
class HungServerGuard {
public:
    explicit HungServerGuard(pid_t server)
        : m_thread([this, server] {
              std::unique_lock lock(m_mutex);
              if (!m_over.wait_for(lock, std::chrono::milliseconds(kDeadlineMs),
                                   [this] { return m_cancelled; })) {
                  m_resumed = true;
                  ::kill(server, SIGCONT);
              }
          })
    {
    }
    ~HungServerGuard()
    {
        {
            std::lock_guard lock(m_mutex);
            m_cancelled = true;
        }
        m_over.notify_all();
        m_thread.join();
    }
    HungServerGuard(const HungServerGuard&) = delete;
    HungServerGuard& operator=(const HungServerGuard&) = delete;

    bool resumedIt() const { return m_resumed; }

private:
    std::mutex m_mutex;
    std::condition_variable m_over;
    bool m_cancelled = false;
    std::atomic<bool> m_resumed{false};
    std::thread m_thread;
};

bool waitFor(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(kDeadlineMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return true;
}

// Whether the server plays a stream of ours: one that is there and not corked.
bool soundingOn(const PrivateSoundServer& server)
{
    return server.client({QStringLiteral("list"), QStringLiteral("sink-inputs")})
        .contains(QStringLiteral("Corked: no"));
}

// What happens to the sound server while a plan plays, and what the player must say about it.
struct ServerFault {
    const char* name;
    void (PrivateSoundServer::*strike)();
    QString (*cause)();
};

class AudioServerFault : public AudioTest, public ::testing::WithParamInterface<ServerFault> {};

TEST_P(AudioServerFault, ThePlayerReportsItWithoutHoldingTheCallerAndPlaysOnceAServerIsBack)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty());
    auto server = std::make_unique<PrivateSoundServer>();
    ASSERT_TRUE(server->waitUntilServing()) << server->output().toStdString();
    std::optional<EnvironmentOverride> address(std::in_place, "PULSE_SERVER", server->address());

    PulseMp3Player player;
    std::atomic<int> failedNews{0};
    player.setNewsNotifier([&](MediaPlayer::News news) {
        if (news == MediaPlayer::News::Failed)
            ++failedNews;
    });
    player.setFileName(media().tone);
    ASSERT_NO_THROW(player.open());
    player.play();
    ASSERT_TRUE(waitFor([&] { return soundingOn(*server); })) << "the private server took no sound";
    EXPECT_EQ(player.failure(), QString());

    ((*server).*GetParam().strike)();
    ASSERT_TRUE(waitFor([&] { return !player.failure().isEmpty(); }))
        << "the player did not notice";
    const QString lead =
        GetParam().cause() + QStringLiteral(": ") + media().tone + QStringLiteral(" (");
    EXPECT_TRUE(player.failure().startsWith(lead)) << player.failure().toStdString();
    if (GetParam().strike == &PrivateSoundServer::kill) {
        EXPECT_TRUE(waitFor([&] { return failedNews > 0; })) << "the player did not tell";
    }

    // The next plan while the server is still dead or hung: it fails too, and neither closing the
    // last one nor opening the next waits for the server's answer: a hung one is still hung when
    // they have returned.
    std::optional<HungServerGuard> hung;
    if (GetParam().strike == &PrivateSoundServer::stop)
        hung.emplace(server->pid());
    player.close();
    EXPECT_EQ(player.failure(), QString());
    QString refused;
    try {
        player.open();
        player.play();
    } catch (const MediaError& e) {
        refused = e.text();
    }
    ASSERT_TRUE(waitFor([&] { return !refused.isEmpty() || !player.failure().isEmpty(); }));
    const QString next = refused.isEmpty() ? player.failure() : refused;
    EXPECT_TRUE(next.startsWith(playertexts::noServer()) ||
                next.startsWith(playertexts::serverStalled()))
        << next.toStdString();
    player.close();
    if (hung) {
        EXPECT_FALSE(hung->resumedIt()) << "a call waited for the hung server";
        hung.reset();
    }

    address.reset();
    server.reset();
    PrivateSoundServer back;
    ASSERT_TRUE(back.waitUntilServing()) << back.output().toStdString();
    const EnvironmentOverride backAddress("PULSE_SERVER", back.address());
    ASSERT_NO_THROW(player.open());
    player.play();
    EXPECT_TRUE(waitFor([&] { return soundingOn(back); })) << "nothing played on the new server";
    EXPECT_EQ(player.failure(), QString());
    player.close();
}

// A slider step only tells the server: one that has stopped answering holds no step up.
TEST_F(AudioTest, SliderStepsOverAPlayingStreamDoNotWaitForAHungServer)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty());
    PrivateSoundServer server;
    ASSERT_TRUE(server.waitUntilServing()) << server.output().toStdString();
    const EnvironmentOverride address("PULSE_SERVER", server.address());
    PulseMp3Player player;
    player.setFileName(media().tone);
    ASSERT_NO_THROW(player.open());
    player.play();
    VolumeControl control(player);

    server.stop();
    {
        const HungServerGuard hung(server.pid());
        for (int position = 200; position < 250; ++position)
            control.leftChanged(position);
        EXPECT_FALSE(hung.resumedIt()) << "a step waited for the hung server";
    }
    EXPECT_EQ(control.readVolume().left, 249);
    server.resume();
    player.close();
}

// A file that breaks off with an error part-way has not played out: the player tells of a
// failure that names the cause, never that it drained. (One that merely ends early is told in
// test_mp3source: it plays what it has.)
TEST_F(AudioTest, AFileThatBreaksOffPartWayFailsInsteadOfDraining)
{
    PulseMp3Player player;
    std::atomic<int> drainedNews{0};
    std::atomic<int> failedNews{0};
    player.setNewsNotifier([&](MediaPlayer::News news) {
        ++(news == MediaPlayer::News::Drained ? drainedNews : failedNews);
    });
    player.setFileName(media().broken);
    ASSERT_NO_THROW(player.open());
    player.play();
    ASSERT_TRUE(waitFor([&] { return drainedNews > 0 || failedNews > 0; })) << "no news";
    EXPECT_EQ(drainedNews, 0) << "told drained";
    EXPECT_FALSE(player.drained());
    EXPECT_TRUE(player.failure().startsWith(playertexts::brokenOff() + QStringLiteral(": ") +
                                            media().broken + QStringLiteral(" (")))
        << player.failure().toStdString();
    player.close();
}

// The same for a file that cannot be read any more part-way, as on a failing disk: the read
// error fails the track with the system's words.
TEST_F(AudioTest, AFileUnreadablePartWayFailsItsTrackInsteadOfDraining)
{
    auto made = std::make_unique<FailingSource>(media().tone);
    FailingSource& source = *made;
    std::atomic<int> drainedNews{0};
    std::atomic<int> failedNews{0};
    PulseTrack track(
        std::move(made),
        [&](MediaPlayer::News news) {
            ++(news == MediaPlayer::News::Drained ? drainedNews : failedNews);
        },
        0xFFFFFFFF);
    ASSERT_EQ(track.waitOpened(std::chrono::milliseconds(kDeadlineMs)), QString());
    // Corked, the writer has read no further than its first few frames.
    source.failFrom = QFileInfo(media().tone).size() / 2;
    track.play();
    ASSERT_TRUE(waitFor([&] { return drainedNews > 0 || failedNews > 0; })) << "no news";
    EXPECT_EQ(drainedNews, 0) << "told drained";
    EXPECT_EQ(track.failure(),
              playertexts::brokenOff() + QStringLiteral(": ") + media().tone + QStringLiteral(" (") +
                  QString::fromLocal8Bit(std::strerror(EIO)) + QStringLiteral(")"));
}

// Once the whole file is written the writer is done, and the last of the music waits in the
// server's buffer: a server that goes away then is still told as lost, at once.
TEST_F(AudioTest, AServerLostWhileTheLastOfTheMusicWaitsInItsBufferIsToldAtOnce)
{
    // Shorter than the buffer a sounding stream grows to: all of it is written at the start.
    QTemporaryDir dir;
    QString shortTone;
    ASSERT_EQ(makeTone(QDir(dir.path()), QStringLiteral("short"), 1.5, &shortTone), QString());
    auto server = std::make_unique<PrivateSoundServer>();
    ASSERT_TRUE(server->waitUntilServing()) << server->output().toStdString();
    EnvironmentOverride address("PULSE_SERVER", server->address());

    std::atomic<int> failedNews{0};
    PulseTrack track(
        shortTone,
        [&](MediaPlayer::News news) {
            if (news == MediaPlayer::News::Failed)
                ++failedNews;
        },
        0xFFFFFFFF);
    ASSERT_EQ(track.waitOpened(std::chrono::milliseconds(kDeadlineMs)), QString());
    track.play();
    // The writer has handed over the whole file, most of which has still to sound.
    ASSERT_TRUE(waitFor([&] { return track.allWritten(); })) << "the file was not written";
    server->kill();
    ASSERT_TRUE(waitFor([&] { return failedNews > 0; })) << "the track did not tell";
    // Told as the loss it is: a stall is judged, never told, and reads otherwise.
    EXPECT_TRUE(track.failure().startsWith(playertexts::serverLost()))
        << track.failure().toStdString();
    EXPECT_FALSE(track.drained());
}

// Keeps the process out of file descriptors for one scope, as a process with a thousand sockets
// open is: the soft limit comes down to kLimit and every descriptor left below it is taken (dups
// of /dev/null). Whatever happens, they are closed and the limit restored when it goes.
class DescriptorShortage {
public:
    static constexpr rlim_t kLimit = 1024;

    DescriptorShortage()
    {
        if (::getrlimit(RLIMIT_NOFILE, &m_saved) != 0) {
            m_stoppedBy = errno;
            return;
        }
        rlimit lower = m_saved;
        lower.rlim_cur = std::min(m_saved.rlim_cur, kLimit);
        if (::setrlimit(RLIMIT_NOFILE, &lower) != 0) {
            m_stoppedBy = errno;
            return;
        }
        m_lowered = true;
        const int base = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (base < 0) {
            m_stoppedBy = errno;
            return;
        }
        m_taken.push_back(base);
        for (;;) {
            const int fd = ::fcntl(base, F_DUPFD_CLOEXEC, 0);
            if (fd < 0) {
                m_stoppedBy = errno;
                break;
            }
            m_taken.push_back(fd);
        }
    }
    ~DescriptorShortage()
    {
        release(m_taken.size());
        if (m_lowered)
            ::setrlimit(RLIMIT_NOFILE, &m_saved);
    }
    DescriptorShortage(const DescriptorShortage&) = delete;
    DescriptorShortage& operator=(const DescriptorShortage&) = delete;

    // EMFILE once every descriptor is taken; else why taking them stopped.
    int stoppedBy() const { return m_stoppedBy; }
    // Gives `count` back: exactly that many are free then.
    void release(size_t count)
    {
        for (; count > 0 && !m_taken.empty(); --count) {
            ::close(m_taken.back());
            m_taken.pop_back();
        }
    }
    // Whether a descriptor can be had now (one is made and closed again).
    static bool oneIsFree()
    {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0;
    }

private:
    rlimit m_saved{};
    bool m_lowered = false;
    std::vector<int> m_taken;
    int m_stoppedBy = 0;
};

// A process out of file descriptors (a thousand sockets open, say) cannot give the player its
// wakeup pipe, its socket or the file: the bell fails with the system's own words, the process
// goes on, and the next bell, once descriptors are free again, plays to its end.
TEST_F(AudioTest, OutOfDescriptorsABellFailsWithTheSystemsWordsAndTheNextOnePlays)
{
    QTemporaryDir dir;
    QString bell;
    ASSERT_EQ(makeTone(QDir(dir.path()), QStringLiteral("bell"), 0.5, &bell), QString());
    const QString tooMany = QString::fromLocal8Bit(std::strerror(EMFILE));
    const QString expected = playertexts::noResources() + QStringLiteral(": ") + bell +
                             QStringLiteral(" (") + tooMany + QStringLiteral(")");
    PulseMp3Player player;
    std::atomic<int> failedNews{0};
    player.setNewsNotifier([&](MediaPlayer::News news) {
        if (news == MediaPlayer::News::Failed)
            ++failedNews;
    });
    QString refused;
    QString prepared;
    {
        DescriptorShortage shortage;
        ASSERT_EQ(shortage.stoppedBy(), EMFILE) << std::strerror(shortage.stoppedBy());
        ASSERT_FALSE(DescriptorShortage::oneIsFree());
        player.setFileName(bell);
        try {
            player.open();
            player.play();
        } catch (const MediaError& e) {
            refused = e.text();
        }
        // The coming bell, prepared ahead while no descriptor is free, and opened at its second.
        player.prepare(bell);
        try {
            player.open();
        } catch (const MediaError& e) {
            prepared = e.text();
        }
        EXPECT_EQ(player.lengthMs(), 0);
        EXPECT_EQ(player.failure(), QString());
        player.close();
    }
    ASSERT_TRUE(DescriptorShortage::oneIsFree()) << "the descriptors were not given back";
    EXPECT_EQ(refused, expected);
    EXPECT_EQ(prepared, expected);
    // Every track made meanwhile is gone, its writer ended: any news it posted waits here.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(failedNews, 0) << "a refused file has no news: it never opened";

    // Prepared while short, opened once descriptors are free again: it is made anew and plays.
    // (Its connection is made before prepare() returns, so it is unusable from then on, whenever
    // its writer gives up.)
    {
        DescriptorShortage shortage;
        ASSERT_EQ(shortage.stoppedBy(), EMFILE);
        player.prepare(bell);
    }
    player.setFileName(bell);
    ASSERT_NO_THROW(player.open());
    EXPECT_NEAR(player.lengthMs(), 500, kFrameMs);
    player.play();
    EXPECT_TRUE(waitFor([&] { return player.drained() || !player.failure().isEmpty(); }));
    EXPECT_TRUE(player.drained()) << "the bell after the shortage did not play to its end: "
                                  << player.failure().toStdString();
    EXPECT_EQ(player.failure(), QString());
    player.close();
}

// Short by any number of descriptors, from none to enough: the player makes its pipe, its
// socket, its stream and opens the file in turn, and wherever it runs out the bell fails with a
// reason or plays to its end; the process never stops. After it all a bell plays as ever.
TEST_F(AudioTest, ShortOfDescriptorsAtAnyStepTheBellFailsWithAReasonOrPlays)
{
    QTemporaryDir dir;
    QString bell;
    ASSERT_EQ(makeTone(QDir(dir.path()), QStringLiteral("bell"), 0.3, &bell), QString());
    const QStringList causes{playertexts::noResources(), playertexts::noServer(),
                             playertexts::serverLost(), playertexts::serverStalled(),
                             playertexts::notReady()};
    PulseMp3Player player;
    player.setFileName(bell);
    constexpr size_t kEnough = 12;
    QStringList outcomes;
    for (size_t free = 0; free <= kEnough; ++free) {
        SCOPED_TRACE(free);
        QString outcome;
        {
            DescriptorShortage shortage;
            ASSERT_EQ(shortage.stoppedBy(), EMFILE);
            shortage.release(free);
            try {
                player.open();
                player.play();
                waitFor([&] { return player.drained() || !player.failure().isEmpty(); });
                outcome = player.drained() ? QStringLiteral("drained") : player.failure();
            } catch (const MediaError& e) {
                outcome = e.text();
            }
            player.close();
        }
        outcomes << QStringLiteral("%1 free: %2").arg(free).arg(outcome);
        if (outcome == QStringLiteral("drained"))
            continue;
        ASSERT_FALSE(outcome.isEmpty()) << "neither played nor failed";
        EXPECT_TRUE(std::any_of(causes.begin(), causes.end(), [&](const QString& cause) {
            return outcome.startsWith(cause + QStringLiteral(": ") + bell + QStringLiteral(" ("));
        })) << outcome.toStdString();
    }
    std::cout << outcomes.join(QLatin1Char('\n')).toStdString() << std::endl;
    EXPECT_TRUE(
        outcomes.first().endsWith(QString::fromLocal8Bit(std::strerror(EMFILE)) + QLatin1Char(')')))
        << outcomes.first().toStdString();
    EXPECT_TRUE(outcomes.last().endsWith(QStringLiteral("drained")))
        << kEnough << " descriptors are not enough: " << outcomes.last().toStdString();

    ASSERT_NO_THROW(player.open());
    player.play();
    EXPECT_TRUE(waitFor([&] { return player.drained(); })) << player.failure().toStdString();
    player.close();
}

// Keeps the process short of address space for one scope: its soft RLIMIT_AS comes down to what
// it maps now and `headroom` bytes more, too little for a thread's stack or libpulse's 64 MiB
// memory pool. The limit is restored when it goes.
class AddressSpaceShortage {
public:
    explicit AddressSpaceShortage(qint64 headroom)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly) || ::getrlimit(RLIMIT_AS, &m_saved) != 0)
            return;
        static const QRegularExpression kSize(QStringLiteral(R"(VmSize:\s*(\d+) kB)"));
        const qint64 mapped =
            kSize.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong() * 1024;
        rlimit lower = m_saved;
        lower.rlim_cur = std::min(m_saved.rlim_cur, rlim_t(mapped + headroom));
        m_lowered = mapped > 0 && ::setrlimit(RLIMIT_AS, &lower) == 0;
    }
    ~AddressSpaceShortage()
    {
        if (m_lowered)
            ::setrlimit(RLIMIT_AS, &m_saved);
    }
    AddressSpaceShortage(const AddressSpaceShortage&) = delete;
    AddressSpaceShortage& operator=(const AddressSpaceShortage&) = delete;

    bool lowered() const { return m_lowered; }

private:
    rlimit m_saved{};
    bool m_lowered = false;
};

// Out of memory a little way in: the writer's thread and libpulse's context cannot be made, and
// the bell fails with the system's words instead of the process ending. (Out of memory further
// on, libpulse itself ends the process: its allocator has no way to fail.)
TEST_F(AudioTest, OutOfMemoryForItsThreadAndContextABellFailsAndTheNextOnePlays)
{
    QTemporaryDir dir;
    QString bell;
    ASSERT_EQ(makeTone(QDir(dir.path()), QStringLiteral("bell"), 0.3, &bell), QString());
    const QString lead = playertexts::noResources() + QStringLiteral(": ") + bell;
    const QString noThread = QString::fromLocal8Bit(std::strerror(EAGAIN));
    const QString noMemory = QString::fromLocal8Bit(std::strerror(ENOMEM));
    PulseMp3Player player;
    player.setFileName(bell);
    QString refused;
    {
        AddressSpaceShortage shortage(4 * 1024 * 1024);
        ASSERT_TRUE(shortage.lowered());
        try {
            player.open();
            player.play();
        } catch (const MediaError& e) {
            refused = e.text();
        }
        player.close();
    }
    EXPECT_TRUE(refused == lead + QStringLiteral(" (") + noThread + QStringLiteral(")") ||
                (refused.startsWith(lead) && refused.contains(noMemory)))
        << refused.toStdString();

    ASSERT_NO_THROW(player.open());
    player.play();
    EXPECT_TRUE(waitFor([&] { return player.drained(); })) << player.failure().toStdString();
    player.close();
}

INSTANTIATE_TEST_SUITE_P(Faults, AudioServerFault,
                         ::testing::Values(ServerFault{"Killed", &PrivateSoundServer::kill,
                                                       &playertexts::serverLost},
                                           ServerFault{"Stopped", &PrivateSoundServer::stop,
                                                       &playertexts::serverStalled}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
