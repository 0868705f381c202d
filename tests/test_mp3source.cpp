// The decoder side of the player, without a sound server: which files it opens and with what
// length, and how a file that ends differs from one that breaks off.
#include "schedule/mp3source.h"
#include "schedule/pulsetexts.h"
#include "support/failingsource.h"
#include "support/tones.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace playertexts;

namespace {

constexpr double kToneSeconds = 2.0;
// One MPEG frame at 44.1 kHz lasts 1152 samples, about 26 ms.
constexpr qint64 kFrameMs = 27;

// How reading a source all through went: the milliseconds of sound it gave and how it stopped.
struct Played {
    qint64 ms = 0;
    Mp3Source::Step last = Mp3Source::Step::More;
};

Played playThrough(Mp3Source& source)
{
    std::vector<unsigned char> buffer(source.sliceBytes());
    qint64 bytes = 0;
    Played played;
    do {
        size_t got = 0;
        played.last = source.read(buffer.data(), got);
        bytes += qint64(got);
    } while (played.last == Mp3Source::Step::More);
    played.ms = bytes * 1000 / (qint64(source.rate()) * source.channels() * qint64(sizeof(qint16)));
    return played;
}

QString lead(const QString& cause, const QString& file)
{
    return cause + QStringLiteral(": ") + file + QStringLiteral(" (");
}

struct Mp3SourceTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_EQ(makeTone(QDir(m_dir.path()), QStringLiteral("tone"), kToneSeconds, &m_tone),
                  QString());
    }
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    // A copy of the tone, to be changed.
    QString toneCopy(const char* name) const
    {
        const QString copy = path(name);
        EXPECT_TRUE(QFile::copy(m_tone, copy));
        return copy;
    }

    QTemporaryDir m_dir;
    QString m_tone;
};

TEST_F(Mp3SourceTest, ATonePlaysOutToItsExactLengthAndAgainAfterARewind)
{
    Mp3Source source(m_tone);
    ASSERT_EQ(source.open(), QString());
    EXPECT_EQ(source.rate(), 44100);
    EXPECT_EQ(source.channels(), 2);
    EXPECT_NEAR(source.lengthMs(), kToneSeconds * 1000, kFrameMs);
    EXPECT_EQ(source.sliceBytes(), size_t(44100 * 2 * 2 * Mp3Source::kSliceMs / 1000));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Played played = playThrough(source);
        EXPECT_EQ(played.last, Mp3Source::Step::End);
        EXPECT_NEAR(played.ms, source.lengthMs(), 1);
        EXPECT_EQ(source.failure(), QString());
        ASSERT_TRUE(source.rewind());
    }
}

// What happens to the file after it was opened, and how its playing must end.
struct LaterCase {
    const char* name;
    std::function<void(const QString& file, FailingSource& source)> strike;
    Mp3Source::Step last;
    const char* detail; // the failure's detail, when it fails
    double playedShare; // at most this share of the length is heard
};

class Mp3SourceLater : public Mp3SourceTest, public ::testing::WithParamInterface<LaterCase> {};

// A file that ends early (cut short since it was opened) plays what it has and ends; one that
// breaks off with an error part-way fails with the cause, after what came before it. A rewind
// meets the same end again.
TEST_P(Mp3SourceLater, EndsOrFailsAsTheFileDoes)
{
    const QString file = toneCopy("changed.mp3");
    FailingSource source(file);
    ASSERT_EQ(source.open(), QString());
    const qint64 length = source.lengthMs();
    GetParam().strike(file, source);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Played played = playThrough(source);
        EXPECT_EQ(played.last, GetParam().last);
        EXPECT_GT(played.ms, length / 4) << "what came before the break is played";
        EXPECT_LE(played.ms, qint64(length * GetParam().playedShare));
        if (GetParam().last == Mp3Source::Step::Failed)
            EXPECT_EQ(source.failure(),
                      lead(brokenOff(), file) + QLatin1String(GetParam().detail) + QLatin1Char(')'));
        else
            EXPECT_EQ(source.failure(), QString());
        ASSERT_TRUE(source.rewind());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, Mp3SourceLater,
    ::testing::Values(LaterCase{"CutShort",
                                [](const QString& file, FailingSource&) {
                                    QFile(file).resize(QFile(file).size() / 2);
                                },
                                Mp3Source::Step::End, "", 0.55},
                      LaterCase{"CutShortElsewhere",
                                [](const QString& file, FailingSource&) {
                                    QFile(file).resize(QFile(file).size() * 2 / 3 + 101);
                                },
                                Mp3Source::Step::End, "", 0.7},
                      LaterCase{"UnreadablePartWay",
                                [](const QString& file, FailingSource& source) {
                                    source.failFrom = QFile(file).size() / 2;
                                },
                                Mp3Source::Step::Failed, "Input/output error", 0.55},
                      LaterCase{"UndecodablePartWay",
                                [](const QString& file, FailingSource&) {
                                    // A run of zeros in place of frames, longer than the decoder
                                    // looks for the next frame.
                                    QFile changed(file);
                                    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
                                    ASSERT_TRUE(changed.seek(changed.size() / 2));
                                    changed.write(QByteArray(8192, '\0'));
                                },
                                Mp3Source::Step::Failed,
                                "Failed to find valid MPEG data within limit on resync.", 0.55}),
    [](const auto& info) { return std::string(info.param.name); });

// Files that never open, each with the cause the operator is told first.
struct RefusedCase {
    const char* name;
    std::function<QString(const Mp3SourceTest&)> make; // the path to open
    QString (*cause)();
    off_t failFrom = std::numeric_limits<off_t>::max();
};

class Mp3SourceRefused : public Mp3SourceTest, public ::testing::WithParamInterface<RefusedCase> {};

// Refused at once, never blocking on what is not a regular file, and with a detail after the
// cause.
TEST_P(Mp3SourceRefused, NamesTheCause)
{
    const QString file = GetParam().make(*this);
    ASSERT_FALSE(file.isEmpty());
    FailingSource source(file);
    source.failFrom = GetParam().failFrom;
    const QString refused = source.open();
    EXPECT_TRUE(refused.startsWith(lead(GetParam().cause(), file))) << refused.toStdString();
    EXPECT_TRUE(refused.endsWith(QLatin1Char(')'))) << refused.toStdString();
    EXPECT_GT(refused.size(), lead(GetParam().cause(), file).size() + 5) << refused.toStdString();
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, Mp3SourceRefused,
    ::testing::Values(
        RefusedCase{"Missing", [](auto& t) { return t.path("missing.mp3"); }, &missing},
        RefusedCase{"Folder",
                    [](auto& t) {
                        QDir().mkdir(t.path("folder.mp3"));
                        return t.path("folder.mp3");
                    },
                    &folder},
        RefusedCase{"Fifo",
                    [](auto& t) {
                        const QString fifo = t.path("fifo.mp3");
                        return ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 ? fifo
                                                                                        : QString();
                    },
                    &notRegular},
        RefusedCase{"Device", [](auto&) { return QStringLiteral("/dev/zero"); }, &notRegular},
        RefusedCase{"Empty", [](auto& t) { return writeFile(t.path("empty.mp3"), {}); }, &notMp3},
        RefusedCase{"Text",
                    [](auto& t) {
                        return writeFile(
                            t.path("notes.mp3"),
                            QByteArray("Not music, only text with an mp3 name.\n").repeated(200));
                    },
                    &notMp3},
        RefusedCase{"UnreadableFromTheStart", [](auto& t) { return t.toneCopy("bad.mp3"); },
                    &unreadable, 0},
        // Read through for its length, it fails half-way: the length would be cut short.
        RefusedCase{"UnreadableHalfWay", [](auto& t) { return t.toneCopy("bad.mp3"); },
                    &unreadable, 16000}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
