/*
 * Checks IniFile against settings files written byte for byte into a fresh temporary folder. It
 * covers how readBool, readTime and readString turn stored text into values or defaults, which
 * section a key belongs to, which line endings are understood, and how writeString rewrites the
 * file. Each IniFileTest case writes bytes through writeRaw or storeMain, builds an IniFile on
 * path(), then compares reads and the bytes returned by readRaw. The IniFileStandIn suite puts a
 * FIFO, a folder or a dangling link at that path. Other cases check that a reading is reused while
 * size and modification time match, and that a failed reading is retried.
 */
#include "settings/inifile.h"
#include "support/fifo.h"
#include "support/rawfile.h"
#include "support/sourcetexts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Assigning the result to a namespace-scope constant makes the registration run during static
// initialisation, before any test starts.
const auto* const english = ::testing::AddGlobalTestEnvironment(new SourceTextsEverywhere);

// Written with a capital M, while ReadsStringOfItsOwnSectionOnly stores [main], so section names
// match regardless of case.
const QString kMain = QStringLiteral("Main");

class IniFileTest : public ::testing::Test {
protected:
    // Each test gets its own QTemporaryDir, so Config.ini starts out absent and nothing carries
    // over between tests.
    QString path() const { return m_dir.filePath(QStringLiteral("Config.ini")); }

    // A fatal ASSERT inside a void helper returns only from the helper; the calling test goes on
    // and fails later against the old contents.
    void writeRaw(const QByteArray& bytes) const { ASSERT_TRUE(writeRawFile(path(), bytes)); }
    QByteArray readRaw() const { return readRawFile(path()); }
    // A [Main] section holding Key=value, or no such line when value is absent.
    void storeMain(const std::optional<QByteArray>& value) const
    {
        // Other=7 comes first, so the section is never empty and Key is never its first line.
        QByteArray text = "[Main]\r\nOther=7\r\n";
        if (value)
            text += "Key=" + *value + "\r\n";
        writeRaw(text);
    }

    // Removed with everything in it when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// One readBool row: the text after Key= (nullopt leaves the line out) and the result expected with
// a default of false and of true. Where the two differ, the text was not taken as a number and the
// default won.
struct BoolCase {
    const char* name;
    std::optional<QByteArray> stored;
    bool whenDefaultNo;
    bool whenDefaultYes;
};

TEST_F(IniFileTest, ReadsYesNoByIntegerRule)
{
    // Text that is wholly an integer after trimming blanks decides: nonzero is true, zero is
    // false. Anything else falls to the default, e.g. "1x" gives false with default false and true
    // with default true.
    const BoolCase cases[] = {
        {"minus one", QByteArray("-1"), true, true},
        {"one", QByteArray("1"), true, true},
        {"any nonzero", QByteArray("42"), true, true},
        {"zero", QByteArray("0"), false, false},
        {"blanks around", QByteArray("  -1 "), true, true},
        {"word true", QByteArray("true"), false, true},
        {"junk", QByteArray("yes please"), false, true},
        {"number with junk", QByteArray("1x"), false, true},
        {"empty", QByteArray(""), false, true},
        {"missing", std::nullopt, false, true},
    };
    // A fresh IniFile per row, so no earlier row's reading can answer.
    for (const BoolCase& c : cases) {
        SCOPED_TRACE(c.name);
        storeMain(c.stored);
        const IniFile ini(path());
        EXPECT_EQ(ini.readBool(kMain, QStringLiteral("Key"), false), c.whenDefaultNo);
        EXPECT_EQ(ini.readBool(kMain, QStringLiteral("Key"), true), c.whenDefaultYes);
    }
}

TEST_F(IniFileTest, ReadsTimeOrFallsBackToDefault)
{
    // Not midnight, so falling back is told apart from parsing "00:00:00".
    const QTime fallback(1, 2, 3);
    // Only HH:mm:ss within one day parses: 24:00:00 is out of range and 08:30 lacks seconds, so
    // both give the fallback.
    const std::pair<std::optional<QByteArray>, QTime> cases[] = {
        {QByteArray("08:30:15"), QTime(8, 30, 15)},
        {QByteArray("00:00:00"), QTime(0, 0, 0)},
        {QByteArray("23:59:59"), QTime(23, 59, 59)},
        {QByteArray("24:00:00"), fallback},
        {QByteArray("08:30"), fallback},
        {QByteArray("junk"), fallback},
        {QByteArray(""), fallback},
        {std::nullopt, fallback},
    };
    for (const auto& [stored, expected] : cases) {
        // An absent line is labelled <missing> in the failure trace.
        SCOPED_TRACE(stored.value_or("<missing>").toStdString());
        storeMain(stored);
        EXPECT_EQ(IniFile(path()).readTime(kMain, QStringLiteral("Key"), fallback), expected);
    }
    // The default default is midnight.
    storeMain(QByteArray("junk"));
    // Junk forces the default, which is midnight when none is passed.
    EXPECT_EQ(IniFile(path()).readTime(kMain, QStringLiteral("Key")), QTime(0, 0));
}

TEST_F(IniFileTest, ReadsStringOfItsOwnSectionOnly)
{
    // Only [main] counts: the Key before any header, the keys in [Other] and [Later], and the
    // ;-commented line are ignored. Keys match regardless of case, blanks around key and value are
    // trimmed, and only the first = splits, so " key = a=b " yields a=b.
    writeRaw("Key=global\r\n[Other]\r\nKey=other\r\n[main]\r\n; Key=comment\r\n"
             " key = a=b \r\n[Later]\r\nKey=later\r\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.readString(kMain, QStringLiteral("KEY")), QStringLiteral("a=b"));
    EXPECT_EQ(ini.readString(QStringLiteral("Later"), QStringLiteral("Key")),
              QStringLiteral("later"));
    EXPECT_EQ(ini.readString(kMain, QStringLiteral("Missing"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    // contains matches the key regardless of case, and is false for a section that is absent.
    EXPECT_TRUE(ini.contains(kMain, QStringLiteral("key")));
    EXPECT_FALSE(ini.contains(QStringLiteral("Nowhere"), QStringLiteral("Key")));
}

TEST_F(IniFileTest, ReadsLinesEndingInCrLfLfOrALoneCr)
{
    const std::pair<const char*, QByteArray> cases[] = {
        {"CR LF", "[Database]\r\nKey=k1\r\n[Main]\r\nAutorun=-1\r\nShutTime1=08:30:00\r\n"},
        {"LF", "[Database]\nKey=k1\n[Main]\nAutorun=-1\nShutTime1=08:30:00\n"},
        {"CR", "[Database]\rKey=k1\r[Main]\rAutorun=-1\rShutTime1=08:30:00\r"},
        {"mixed, no last line end", "[Database]\rKey=k1\r\n[Main]\nAutorun=-1\rShutTime1=08:30:00"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        writeRaw(text);
        const IniFile ini(path());
        EXPECT_EQ(ini.readString(QStringLiteral("Database"), QStringLiteral("Key")),
                  QStringLiteral("k1"));
        EXPECT_TRUE(ini.readBool(kMain, QStringLiteral("Autorun")));
        EXPECT_EQ(ini.readTime(kMain, QStringLiteral("ShutTime1")), QTime(8, 30));
        // A write keeps every other line, each now ending in CR LF.
        ASSERT_TRUE(ini.writeString(kMain, QStringLiteral("Autorun"), QStringLiteral("0")));
        EXPECT_EQ(readRaw(), QByteArray("[Database]\r\nKey=k1\r\n[Main]\r\nAutorun=0\r\n"
                                        "ShutTime1=08:30:00\r\n"));
        // The new value is read at once, so an earlier reading held by the same IniFile does not
        // hide its own write.
        EXPECT_FALSE(ini.readBool(kMain, QStringLiteral("Autorun"), true));
    }
}

// Every key of a large file comes from one reading of it: once read, the file is not read again
// until it changes.
TEST_F(IniFileTest, ALargeFileIsReadOnceForAllItsKeys)
{
    // One UTC modification time set after every store, so two different contents can share size
    // and time.
    const QDateTime stamp(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);
    const auto store = [&](const QByteArray& tail) {
        QByteArray text = "[Database]\r\nKey=k1\r\n[Main]\r\n";
        // i % 10 keeps every comment line the same length, and both tails below are equally long,
        // so the two files have equal size.
        for (int i = 0; i < 100000; ++i)
            text += "; a comment line that makes the file large, " + QByteArray::number(i % 10) +
                    "\r\n";
        writeRaw(text + tail);
        QFile file(path());
        // setFileTime needs an open file and comes after writeRaw, so the write cannot move the
        // time again.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    };
    store("Autorun=-1\r\nShutTime1=08:30:00\r\n");
    const IniFile ini(path());
    EXPECT_TRUE(ini.readBool(kMain, QStringLiteral("Autorun")));

    // Other bytes of the same size and time: what is answered now was read before.
    store("Autorun=00\r\nShutTime1=09:45:00\r\n");
    // The file now holds Autorun=00, which is false, yet true is expected: the answer comes from
    // the first reading.
    EXPECT_TRUE(ini.readBool(kMain, QStringLiteral("Autorun")));
    EXPECT_EQ(ini.readTime(kMain, QStringLiteral("ShutTime1")), QTime(8, 30));
    EXPECT_EQ(ini.readString(QStringLiteral("Database"), QStringLiteral("Key")),
              QStringLiteral("k1"));

    // A file changed since is read again.
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Moving the time on by one second, with the bytes unchanged, is enough for the next read
        // to parse the file again.
        ASSERT_TRUE(file.setFileTime(stamp.addSecs(1), QFileDevice::FileModificationTime));
    }
    EXPECT_FALSE(ini.readBool(kMain, QStringLiteral("Autorun"), true));
    EXPECT_EQ(ini.readTime(kMain, QStringLiteral("ShutTime1")), QTime(9, 45));
}

TEST_F(IniFileTest, MissingFileReadsDefaults)
{
    const IniFile ini(path());
    EXPECT_EQ(ini.readString(kMain, QStringLiteral("Key"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_TRUE(ini.readBool(kMain, QStringLiteral("Key"), true));
    // Reading a missing file does not create it.
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(IniFileTest, WriteReplacesOrAddsOneLineAndKeepsTheRest)
{
    writeRaw("; written by hand\r\n[Database]\r\nKey=abc1234\r\n\r\n[Main]\r\nAutorun=0\r\n"
             "Custom = kept \r\n\r\n[Extra]\r\nA=1\r\n");
    const IniFile ini(path());
    // Autorun is replaced in place. Shutdown1 and ShutTime1 follow the last key of [Main], before
    // its blank line, in the order written. [New] goes at the end of the file, and "Custom = kept
    // " and the comment survive byte for byte.
    ASSERT_TRUE(ini.writeString(kMain, QStringLiteral("Autorun"), QStringLiteral("-1")));
    ASSERT_TRUE(ini.writeString(kMain, QStringLiteral("Shutdown1"), QStringLiteral("0")));
    ASSERT_TRUE(ini.writeString(kMain, QStringLiteral("ShutTime1"), QStringLiteral("09:00:00")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("New"), QStringLiteral("B"), QStringLiteral("2")));
    EXPECT_EQ(readRaw(), QByteArray("; written by hand\r\n[Database]\r\nKey=abc1234\r\n\r\n"
                                    "[Main]\r\nAutorun=-1\r\nCustom = kept \r\nShutdown1=0\r\n"
                                    "ShutTime1=09:00:00\r\n\r\n[Extra]\r\nA=1\r\n"
                                    "[New]\r\nB=2\r\n"));
    EXPECT_EQ(ini.readString(QStringLiteral("Database"), QStringLiteral("Key")),
              QStringLiteral("abc1234"));
}

TEST_F(IniFileTest, WriteIntoEmptySectionAndReadBack)
{
    // An empty [Main] directly followed by another header: the new key goes right after [Main],
    // and the LF endings become CR LF.
    writeRaw("[Main]\n[Database]\nKey=k\n");
    const IniFile ini(path());
    ASSERT_TRUE(ini.writeString(kMain, QStringLiteral("Autorun"), QStringLiteral("-1")));
    EXPECT_EQ(readRaw(), QByteArray("[Main]\r\nAutorun=-1\r\n[Database]\r\nKey=k\r\n"));
    EXPECT_TRUE(ini.readBool(kMain, QStringLiteral("Autorun")));
}

TEST_F(IniFileTest, FirstWriteCreatesTheFile)
{
    const IniFile ini(path());
    ASSERT_TRUE(ini.writeString(kMain, QStringLiteral("Autorun"), QStringLiteral("0")));
    EXPECT_EQ(readRaw(), QByteArray("[Main]\r\nAutorun=0\r\n"));
}

TEST_F(IniFileTest, WriteFailsWhenTheFolderIsMissing)
{
    // The Data folder is never made, so the write cannot create the file.
    const QString inMissingFolder = m_dir.filePath(QStringLiteral("Data/Config.ini"));
    EXPECT_FALSE(
        IniFile(inMissingFolder).writeString(kMain, QStringLiteral("A"), QStringLiteral("1")));
    EXPECT_FALSE(QFile::exists(inMissingFolder));
}

TEST_F(IniFileTest, ByteOrderMarkDoesNotHideTheFirstSection)
{
    writeRaw("\xEF\xBB\xBF[Main]\r\nAutorun=-1\r\n");
    const IniFile ini(path());
    EXPECT_TRUE(ini.readBool(kMain, QStringLiteral("Autorun")));
    ASSERT_TRUE(ini.writeString(kMain, QStringLiteral("Autorun"), QStringLiteral("0")));
    EXPECT_FALSE(ini.readBool(kMain, QStringLiteral("Autorun"), true));
    // One [Main] only: the write reused the header behind the mark instead of adding a second
    // section.
    EXPECT_EQ(readRaw().count("[Main]"), 1);
}

TEST_F(IniFileTest, UnreadableFileIsNotOverwritten)
{
    writeRaw("[Database]\r\nKey=k\r\n");
    // Write-only for the owner; if the open still succeeds, the process can read any file and the
    // case is skipped.
    QFile::setPermissions(path(), QFileDevice::WriteOwner);
    QFile probe(path());
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    // The write fails instead of replacing a file whose other lines it could not read.
    EXPECT_FALSE(IniFile(path()).writeString(kMain, QStringLiteral("A"), QStringLiteral("1")));
    // Read permission is given back so readRaw can check that the bytes are untouched.
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readRaw(), QByteArray("[Database]\r\nKey=k\r\n"));
}

// What may stand where the settings file should be, and what a reading says of it.
struct StandIn {
    // Chooses what place() makes and names the instantiated test.
    const char* name;
    // The reason expected after "cannot read <path>: " in readError.
    const char* says;
};

class IniFileStandIn : public ::testing::TestWithParam<StandIn> {
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("Config.ini")); }
    // Puts the stand-in at the path; false when it cannot be made here.
    bool place()
    {
        const std::string name = GetParam().name;
        if (name == "FIFO") {
            // Held by the fixture for the whole test, so opened() can be asked at the end.
            m_fifo = std::make_unique<Fifo>(path());
            return m_fifo->made();
        }
        if (name == "folder")
            return QDir().mkdir(path());
        // Any other name makes a symbolic link to nowhere.ini, which is never created, so the link
        // dangles.
        return QFile::link(m_dir.filePath(QStringLiteral("nowhere.ini")), path());
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Fifo> m_fifo;
};

// Something other than a regular file where the settings file should be reads as defaults, is
// never opened to read (a FIFO would block the start for ever), says why by name, and is not
// written over.
TEST_P(IniFileStandIn, ReadsDefaultsSaysWhyAndIsLeftAsItIs)
{
    ASSERT_TRUE(place());
    const IniFile ini(path());
    EXPECT_EQ(ini.readString(kMain, QStringLiteral("Key"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_TRUE(ini.readBool(kMain, QStringLiteral("Key"), true));
    EXPECT_EQ(ini.readError(),
              QStringLiteral("cannot read %1: %2").arg(path(), QString::fromUtf8(GetParam().says)));
    EXPECT_FALSE(ini.writeString(kMain, QStringLiteral("Key"), QStringLiteral("1")));
    // The write fails for the same reason and reports it in the same words.
    EXPECT_EQ(ini.writeError(), ini.readError());
    // No regular file has replaced the folder, FIFO or link.
    EXPECT_FALSE(QFileInfo(path()).isFile());
    if (m_fifo) {
        EXPECT_FALSE(m_fifo->opened()) << "the FIFO was opened to be read";
    }
}

// The last argument names each instantiation after its param, e.g.
// ReadsDefaultsSaysWhyAndIsLeftAsItIs/FIFO.
INSTANTIATE_TEST_SUITE_P(
    Kinds, IniFileStandIn,
    ::testing::Values(StandIn{"FIFO", "it is not a regular file"},
                      StandIn{"folder", "it is not a regular file"},
                      StandIn{"LinkToNothing", "No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// A reading that failed is not kept: the file is read again as soon as it can be, even when it
// comes back exactly as it was.
TEST_F(IniFileTest, AFileThatCouldNotBeReadIsReadAgainOnceItCanBe)
{
    writeRaw("[Main]\r\nKey=k1\r\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.readError(), QString());
    const QString aside = m_dir.filePath(QStringLiteral("aside.ini"));
    // With the file moved away, the next read answers the default empty string and records the
    // error.
    ASSERT_TRUE(QFile::rename(path(), aside));
    EXPECT_EQ(ini.readString(kMain, QStringLiteral("Key")), QString());
    EXPECT_TRUE(ini.readError().endsWith(QStringLiteral("No such file or directory")))
        << ini.readError().toStdString();
    // Renaming back restores the same bytes and times; it is still read again because the failed
    // reading was not kept.
    ASSERT_TRUE(QFile::rename(aside, path()));
    EXPECT_EQ(ini.readString(kMain, QStringLiteral("Key")), QStringLiteral("k1"));
    // A successful reading clears the earlier error.
    EXPECT_EQ(ini.readError(), QString());
}

} // namespace
