/*
 * Tests XdgAutostart, which writes or removes a desktop entry in the autostart folder under a
 * config home, together with execValue, defaultConfigHome and the free function startArguments.
 * The fixture gives each test a fresh temporary folder as config home and reads the written entry
 * back as text, so the checks go by the file's bytes and not by the class's own view of it.
 * Enabling writes one entry with a quoted Exec line and clears an entry of a former name.
 * Disabling removes both and counts an absent entry as success.
 */
#include "settings/autostart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class XdgAutostartTest : public ::testing::Test {
protected:
    QString entryPath() const
    {
        // Built here independently of the class, so a wrong folder or file name in XdgAutostart
        // shows up as a mismatch.
        return m_home.filePath(QStringLiteral("autostart/zivevediza.desktop"));
    }
    QString entryText() const
    {
        QFile file(entryPath());
        // An absent or unreadable entry reads as an empty string, and execLine() then finds no
        // Exec line and returns empty.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The value of the entry's Exec= line, as written in the file.
    QString execLine() const
    {
        const QStringList lines = entryText().split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            // Only the first Exec= line counts; mid(5) drops the five characters of "Exec=" and
            // keeps the quoting as written.
            if (line.startsWith(QStringLiteral("Exec=")))
                return line.mid(5);
        }
        return {};
    }

    QTemporaryDir m_home;
    // Declared after m_home so the temporary folder is constructed before its path is handed to
    // the class; swapping the two members would read the path of an object not yet built.
    XdgAutostart m_autostart{m_home.path()};
};

// An entry of the earlier name would start a second program at login: switching autostart either
// way leaves only the entry of today's name, or none.
TEST_F(XdgAutostartTest, AnEntryOfTheFormerNameIsRemovedWhenAutostartIsSwitched)
{
    // The entry of the earlier name sits in the same autostart folder as today's entry.
    const QString former = m_home.filePath(QStringLiteral("autostart/varadAzevudOzozEdavo.desktop"));
    const auto plantFormer = [&] {
        // Before the first enable the autostart folder does not exist, so it is made here; a
        // failing ASSERT inside the lambda only leaves the lambda.
        QDir().mkpath(m_home.filePath(QStringLiteral("autostart")));
        QFile file(former);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nExec=/old/zivevediza\n");
    };
    plantFormer();
    ASSERT_TRUE(m_autostart.enable(QStringLiteral("/opt/zv/zivevediza")));
    EXPECT_TRUE(QFile::exists(entryPath()));
    EXPECT_FALSE(QFile::exists(former));

    // Planted again after enable, so that disable is also shown to remove it.
    plantFormer();
    ASSERT_TRUE(m_autostart.disable());
    EXPECT_FALSE(QFile::exists(entryPath()));
    EXPECT_FALSE(QFile::exists(former));
}

TEST_F(XdgAutostartTest, EnableWritesADesktopEntryStartingTheProgram)
{
    // Class and fixture must agree on the path, or every file check below would look in the wrong
    // place.
    ASSERT_EQ(m_autostart.entryPath(), entryPath());
    ASSERT_TRUE(m_autostart.enable(QStringLiteral("/opt/zv/zivevediza")));
    const QStringList lines = entryText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("[Desktop Entry]"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Type=Application")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=\"/opt/zv/zivevediza\"")));
    // filter matches substrings, so exactly one line may contain "Exec=" or "Name=" anywhere in
    // it.
    EXPECT_EQ(lines.filter(QStringLiteral("Exec=")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("Name=")).size(), 1);
}

TEST_F(XdgAutostartTest, EnableAgainReplacesThePath)
{
    ASSERT_TRUE(m_autostart.enable(QStringLiteral("/old/zivevediza")));
    ASSERT_TRUE(m_autostart.enable(QStringLiteral("/new/zivevediza")));
    EXPECT_EQ(execLine(), QStringLiteral("\"/new/zivevediza\""));
    // A second enable overwrites the entry instead of adding a file beside it.
    EXPECT_EQ(QDir(m_home.filePath(QStringLiteral("autostart"))).entryList(QDir::Files).size(), 1);
}

// Each special character must reach the program path literally: quoted for the argument rules,
// "%" doubled for field codes, then every backslash doubled for the string value.
TEST_F(XdgAutostartTest, ExecQuotesEveryCharacterThatCouldChangeTheCommand)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("/home/a b/zv"), QStringLiteral(R"("/home/a b/zv")")},
        {QStringLiteral("/x/;rm -rf ~|&<>*?#()'"), QStringLiteral(R"("/x/;rm -rf ~|&<>*?#()'")")},
        {QStringLiteral("/x/$HOME/zv"), QStringLiteral(R"("/x/\\$HOME/zv")")},
        {QStringLiteral("/x/`id`/zv"), QStringLiteral(R"("/x/\\`id\\`/zv")")},
        {QStringLiteral("/x/\"q\"/zv"), QStringLiteral(R"("/x/\\"q\\"/zv")")},
        {QStringLiteral("/x/back\\slash"), QStringLiteral(R"("/x/back\\\\slash")")},
        {QStringLiteral("/x/100%f/zv"), QStringLiteral(R"("/x/100%%f/zv")")},
        {QStringLiteral("/x/a\nb\tc"), QStringLiteral(R"("/x/a\nb\tc")")},
        {QStringLiteral("/音乐/打铃"), QStringLiteral(R"("/音乐/打铃")")},
    };
    for (const auto& [path, exec] : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(XdgAutostart::execValue(path), exec);
        // Each enable overwrites the same entry, so execLine() reads this case's value.
        ASSERT_TRUE(m_autostart.enable(path));
        EXPECT_EQ(execLine(), exec);
    }
}

TEST_F(XdgAutostartTest, EnableRefusesAPathThatIsNotFull)
{
    // An empty path, a bare name and a relative path are all refused, and no entry is left behind.
    for (const QString& path :
         {QString(), QStringLiteral("zivevediza"), QStringLiteral("bin/zivevediza")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(m_autostart.enable(path));
        EXPECT_FALSE(QFile::exists(entryPath()));
    }
}

TEST_F(XdgAutostartTest, EnableFailsWhenTheFolderCannotBeMade)
{
    // A plain file where the autostart folder should be.
    QFile blocker(m_home.filePath(QStringLiteral("autostart")));
    // With a plain file named autostart in place, no folder of that name can be created.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(m_autostart.enable(QStringLiteral("/opt/zv/zivevediza")));
}

TEST_F(XdgAutostartTest, ArgumentsAreQuotedOneByOneLikeThePath)
{
    ASSERT_TRUE(m_autostart.enable(QStringLiteral("/opt/zv/zivevediza"),
                                   {QStringLiteral("--data-dir"), QStringLiteral("/srv/a b/$x%\\Data")}));
    // Each argument is quoted like the path: "$x%\Data" becomes \\$x%%\\\\Data.
    EXPECT_EQ(execLine(), QStringLiteral(R"("/opt/zv/zivevediza" "--data-dir" "/srv/a b/\\$x%%\\\\Data")"));
}

TEST(StartArguments, OnlyAFolderOtherThanTheOneBesideTheProgramIsNamed)
{
    const QString exe = QStringLiteral("/opt/zv/zivevediza");
    const std::pair<QString, QStringList> cases[] = {
        {QStringLiteral("/opt/zv/Data"), {}},
        {QStringLiteral("/opt/zv/bin/../Data/"), {}},
        {QStringLiteral("/srv/bells/Data"), {QStringLiteral("--data-dir"), QStringLiteral("/srv/bells/Data")}},
        {QStringLiteral("/opt/zv/data"), {QStringLiteral("--data-dir"), QStringLiteral("/opt/zv/data")}},
    };
    // The data folder is named only when it differs from the Data folder beside the program once
    // cleaned: "/opt/zv/bin/../Data/" resolves to "/opt/zv/Data" and adds nothing, while "data"
    // differs in case and is passed.
    for (const auto& [dataDir, arguments] : cases)
        EXPECT_EQ(startArguments(exe, dataDir), arguments) << dataDir.toStdString();
}

TEST_F(XdgAutostartTest, DisableFailsWhileTheEntryCannotBeRemoved)
{
    // A folder with content where the entry file should be: it exists and cannot be removed.
    ASSERT_TRUE(QDir().mkpath(entryPath() + QStringLiteral("/inside")));
    EXPECT_FALSE(m_autostart.disable());
}

TEST_F(XdgAutostartTest, DisableRemovesTheEntryAndAMissingOneIsNoError)
{
    // With no entry at all, disable already succeeds; the last call checks the same after a
    // removal.
    EXPECT_TRUE(m_autostart.disable());
    ASSERT_TRUE(m_autostart.enable(QStringLiteral("/opt/zv/zivevediza")));
    ASSERT_TRUE(QFile::exists(entryPath()));
    EXPECT_TRUE(m_autostart.disable());
    EXPECT_FALSE(QFile::exists(entryPath()));
    EXPECT_TRUE(m_autostart.disable());
}

TEST(XdgAutostartHome, DefaultFollowsXdgConfigHomeElseDotConfig)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // wasSet tells an unset variable apart from an empty one, so the state found can be restored
    // at the end.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");

    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    // With XDG_CONFIG_HOME set, the config home is that folder and the entry lies in its autostart
    // subfolder.
    EXPECT_EQ(XdgAutostart::defaultConfigHome(), configHome.path());
    EXPECT_EQ(XdgAutostart().entryPath(),
              configHome.path() + QStringLiteral("/autostart/zivevediza.desktop"));

    qunsetenv("XDG_CONFIG_HOME");
    // When the variable is unset, the default falls back to .config in the home folder.
    EXPECT_EQ(XdgAutostart::defaultConfigHome(), QDir::homePath() + QStringLiteral("/.config"));

    // Restored only if it was set before; otherwise the qunsetenv above already left it as it was
    // found.
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", saved);
}

} // namespace
