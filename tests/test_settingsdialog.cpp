/*
 * Checks the settings dialog, which loads Config.ini when it is shown, edits the six scheduled
 * shutdown and restart rows and the login-start switch, and on save calls the autostart object,
 * writes the file and reports the outcome. The fixture builds a real dialog over a temporary
 * Config.ini, a recording Autostart fake, a fake prompter and a manual clock. Every helper finds
 * widgets by object name, so names such as "chkShutdown1" and "tpShutdown1" are part of what the
 * tests pin down. The save callback's calls are counted in m_saves, and the last test swaps in a
 * real XdgAutostart to read the written login entry.
 */
#include "settings/settingsdialog.h"
#include "support/rawfile.h"

#include "core/clock.h"
#include "settings/autostart.h"
#include "settings/inifile.h"
#include "support/fakes.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

// Program path handed to the dialog; the fake's log shows it right after "enable", so the dialog
// passes it through unchanged.
const QString kExePath = QStringLiteral("/opt/zv/zivevediza");
// Text the prompter must receive when enabling the login start fails.
const QString kAutorunFailed =
    QStringLiteral("设置【开机自动启动】失败，可能被360、金山等软件阻止！");
// The six scheduled rows; each row's widgets are found by adding "chk" or "tp" in front of these
// names.
const QStringList kRows = {QStringLiteral("Shutdown1"), QStringLiteral("Shutdown2"),
                           QStringLiteral("Shutdown3"), QStringLiteral("Restart1"),
                           QStringLiteral("Restart2"),  QStringLiteral("Restart3")};

// Records every call as one space-joined line, so enabling with arguments "--data-dir /d" logs
// "enable /opt/zv/zivevediza --data-dir /d". Each method's result comes from its flag.
class FakeAutostart : public Autostart {
public:
    bool enable(const QString& exePath, const QStringList& arguments) override
    {
        calls << (QStringList{QStringLiteral("enable"), exePath} + arguments).join(QLatin1Char(' '));
        return enableWorks;
    }
    bool disable() override
    {
        calls << QStringLiteral("disable");
        return disableWorks;
    }
    // Set to false to make enable report failure.
    bool enableWorks = true;
    // Set to false to make disable report failure.
    bool disableWorks = true;
    // Call log in order; stays empty when the dialog never touches the login start.
    QStringList calls;
};

class SettingsDialogTest : public ::testing::Test {
protected:
    // The file does not exist until a test writes it or the dialog saves.
    QString path() const { return m_dir.filePath(QStringLiteral("Config.ini")); }
    // An ASSERT inside a helper returns only from the helper, so the test still runs on after a
    // failed write, with the failure recorded.
    void writeRaw(const QByteArray& bytes) const { ASSERT_TRUE(writeRawFile(path(), bytes)); }
    QByteArray readRaw() const { return readRawFile(path()); }

    // Looks the widget up by object name and records a failure naming it when it is absent, but
    // still returns whatever was found.
    template <typename T> T* child(const QString& name) const
    {
        T* widget = m_dialog.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QCheckBox* box(const QString& row) const
    {
        return child<QCheckBox>(QStringLiteral("chk") + row);
    }
    QTimeEdit* picker(const QString& row) const
    {
        return child<QTimeEdit>(QStringLiteral("tp") + row);
    }
    // Text of the status line, which always starts with "提示: " in these tests.
    QString message() const { return child<QLabel>(QStringLiteral("lblMsg"))->text(); }
    void click(const char* button) const
    {
        child<QPushButton>(QString::fromLatin1(button))->click();
    }
    // Sends only a key press, with no release. sendEvent delivers it synchronously, so its
    // handling is finished when this returns.
    void press(QWidget* target, int key) const
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &down);
    }

    // Members are built in declaration order: the folder must exist before m_ini takes path(), and
    // every collaborator before m_dialog, which is given references to them.
    QTemporaryDir m_dir;
    IniFile m_ini{path()};
    FakeAutostart m_autostart;
    FakePrompter m_prompter;
    // Frozen at 09:15:30 so the time stamp in the save message is known; advanceMs moves it
    // forward.
    ManualClock m_clock{QDateTime(QDate(2024, 3, 4), QTime(9, 15, 30))};
    // Counts callback calls. A save whose login-start step fails still calls it once.
    int m_saves = 0;
    // Built before any test writes the file, yet the written values show up after show(), so
    // loading happens on show and not in the constructor.
    SettingsDialog m_dialog{m_ini,   m_autostart, m_prompter,
                            m_clock, kExePath,    [this] { ++m_saves; }};
};

// Without a file, showing the dialog leaves every box unticked and every picker at midnight and
// disabled, and does not create the file.
TEST_F(SettingsDialogTest, FirstOpeningWithoutAFileShowsEverythingOff)
{
    m_dialog.show();
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("系统设置"));
    EXPECT_FALSE(m_dialog.isModal());
    EXPECT_FALSE(box(QStringLiteral("Autorun"))->isChecked());
    for (const QString& row : kRows) {
        SCOPED_TRACE(row.toStdString());
        EXPECT_FALSE(box(row)->isChecked());
        EXPECT_EQ(picker(row)->text(), QStringLiteral("00:00:00"));
        EXPECT_FALSE(picker(row)->isEnabled());
    }
    // "-" stands in the status line until the first save.
    EXPECT_EQ(message(), QStringLiteral("提示: -"));
    // Being the default button is what lets Enter in another control save, as a later test checks.
    EXPECT_TRUE(child<QPushButton>(QStringLiteral("btnSave"))->isDefault());
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(SettingsDialogTest, ControlsCarryTheirTexts)
{
    const std::pair<const char*, QString> buttons[] = {
        {"chkAutorun", QStringLiteral("开机自动启动")},
        {"chkShutdown1", QStringLiteral("定时关机1  (24小时制):")},
        {"chkShutdown2", QStringLiteral("定时关机2  (24小时制):")},
        {"chkShutdown3", QStringLiteral("定时关机3  (24小时制):")},
        {"chkRestart1", QStringLiteral("定时重启1  (24小时制):")},
        {"chkRestart2", QStringLiteral("定时重启2  (24小时制):")},
        {"chkRestart3", QStringLiteral("定时重启3  (24小时制):")},
        {"btnSave", QStringLiteral("保存")},
        {"btnReset", QStringLiteral("全部取消")},
        {"btnClose", QStringLiteral("取消")},
    };
    // QAbstractButton covers both the check boxes and the push buttons, so one loop checks every
    // label.
    for (const auto& [name, text] : buttons)
        EXPECT_EQ(child<QAbstractButton>(QString::fromLatin1(name))->text(), text) << name;
    EXPECT_EQ(child<QLabel>(QStringLiteral("topHint"))->text(),
              QStringLiteral("提示: \n登录启动项位于 ~/.config/autostart（即 $XDG_CONFIG_HOME/autostart），"
                             "须桌面会话允许启动项，以保证设置成功生效。\n"));
    EXPECT_TRUE(child<QLabel>(QStringLiteral("lblMsg"))->font().bold());
    // This format is why picker texts compare as "08:30:00".
    EXPECT_EQ(picker(QStringLiteral("Shutdown1"))->displayFormat(), QStringLiteral("HH:mm:ss"));
}

// Reading rules traced from this file: "-1" and "1" tick a box, while "true" and "0" leave it
// unticked. An unreadable time ("junk") or a missing one (Restart3) shows 00:00:00. A time is
// loaded even when its box is off (Restart1 shows 17:45:59), and each picker is enabled exactly
// when its box is ticked.
TEST_F(SettingsDialogTest, OpeningLoadsByTheReadingRules)
{
    writeRaw("[Main]\r\nAutorun=-1\r\nShutdown1=-1\r\nShutTime1=08:30:00\r\nShutdown2=1\r\n"
             "ShutTime2=12:00:01\r\nShutdown3=true\r\nShutTime3=junk\r\nRestart1=0\r\n"
             "RestTime1=17:45:59\r\nRestart3=-1\r\n");
    m_dialog.show();
    EXPECT_TRUE(box(QStringLiteral("Autorun"))->isChecked());
    const std::tuple<QString, bool, QString> expected[] = {
        {QStringLiteral("Shutdown1"), true, QStringLiteral("08:30:00")},
        {QStringLiteral("Shutdown2"), true, QStringLiteral("12:00:01")},
        {QStringLiteral("Shutdown3"), false, QStringLiteral("00:00:00")},
        {QStringLiteral("Restart1"), false, QStringLiteral("17:45:59")},
        {QStringLiteral("Restart2"), false, QStringLiteral("00:00:00")},
        {QStringLiteral("Restart3"), true, QStringLiteral("00:00:00")},
    };
    for (const auto& [row, ticked, time] : expected) {
        SCOPED_TRACE(row.toStdString());
        EXPECT_EQ(box(row)->isChecked(), ticked);
        EXPECT_EQ(picker(row)->isEnabled(), ticked);
        EXPECT_EQ(picker(row)->text(), time);
    }
}

// Each box toggles only its own picker; after each row is undone, every picker is disabled again.
TEST_F(SettingsDialogTest, TickingABoxEnablesItsPickerOnly)
{
    m_dialog.show();
    for (const QString& row : kRows) {
        SCOPED_TRACE(row.toStdString());
        box(row)->click();
        EXPECT_TRUE(picker(row)->isEnabled());
        for (const QString& other : kRows)
            EXPECT_EQ(picker(other)->isEnabled(), other == row) << other.toStdString();
        box(row)->click();
        EXPECT_FALSE(picker(row)->isEnabled());
    }
}

// Save keeps the comment line, the other section and the unknown key in [Main]. It appends the
// twelve keys in a fixed order (Autorun, Shutdown1–3, ShutTime1–3, Restart1–3, RestTime1–3),
// writes flags as -1 or 0, and ends every line with CRLF.
TEST_F(SettingsDialogTest, SaveWritesEveryKeyInOrderAndKeepsTheRestOfTheFile)
{
    writeRaw("; kept\r\n[Database]\r\nKey=abc1234\r\n[Main]\r\nCustom=x\r\n");
    m_dialog.show();
    box(QStringLiteral("Autorun"))->click();
    box(QStringLiteral("Shutdown2"))->click();
    picker(QStringLiteral("Shutdown2"))->setTime(QTime(11, 22, 33));
    box(QStringLiteral("Restart3"))->click();
    picker(QStringLiteral("Restart3"))->setTime(QTime(23, 59, 59));
    // A disabled picker's time is saved too.
    picker(QStringLiteral("Restart1"))->setTime(QTime(6, 5, 4));
    click("btnSave");

    // The settings are not in the Data folder beside the program: the entry names their folder.
    EXPECT_EQ(m_autostart.calls,
              QStringList{QStringLiteral("enable ") + kExePath + QStringLiteral(" --data-dir ") + m_dir.path()});
    EXPECT_EQ(readRaw(), QByteArray("; kept\r\n[Database]\r\nKey=abc1234\r\n[Main]\r\nCustom=x\r\n"
                                    "Autorun=-1\r\nShutdown1=0\r\nShutdown2=-1\r\nShutdown3=0\r\n"
                                    "ShutTime1=00:00:00\r\nShutTime2=11:22:33\r\n"
                                    "ShutTime3=00:00:00\r\nRestart1=0\r\nRestart2=0\r\n"
                                    "Restart3=-1\r\nRestTime1=06:05:04\r\nRestTime2=00:00:00\r\n"
                                    "RestTime3=23:59:59\r\n"));
    // The message is stamped with the clock's time.
    EXPECT_EQ(message(), QStringLiteral("提示: 09:15:30 设置保存成功！"));
    EXPECT_EQ(m_saves, 1);
    // Saving leaves the dialog open.
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_TRUE(m_prompter.errors.isEmpty());
}

// With Autorun unticked, save calls disable even though nothing was enabled before. Every save
// restamps the message: 3000 ms later it reads 09:15:33.
TEST_F(SettingsDialogTest, SaveWithoutAutorunRemovesTheEntryAndReportsEachTime)
{
    m_dialog.show();
    click("btnSave");
    EXPECT_EQ(m_autostart.calls, QStringList{QStringLiteral("disable")});
    EXPECT_EQ(message(), QStringLiteral("提示: 09:15:30 设置保存成功！"));
    m_clock.advanceMs(3000);
    click("btnSave");
    EXPECT_EQ(message(), QStringLiteral("提示: 09:15:33 设置保存成功！"));
    EXPECT_EQ(m_saves, 2);
    EXPECT_TRUE(m_prompter.errors.isEmpty());
    // The default passed here is true, so reading false proves Autorun was actually written as
    // off.
    EXPECT_FALSE(m_ini.readBool(QStringLiteral("Main"), QStringLiteral("Autorun"), true));
}

// When enable fails, the error is prompted, the box is unticked and Autorun is stored as "0".
// Shutdown1 is still stored as "-1", the message says the save failed, and the callback still runs
// once.
TEST_F(SettingsDialogTest, AutostartFailureShowsTheErrorUnticksAndSavesTheRest)
{
    m_autostart.enableWorks = false;
    m_dialog.show();
    box(QStringLiteral("Autorun"))->click();
    box(QStringLiteral("Shutdown1"))->click();
    click("btnSave");
    EXPECT_EQ(m_prompter.errors, QStringList{kAutorunFailed});
    EXPECT_FALSE(box(QStringLiteral("Autorun"))->isChecked());
    EXPECT_EQ(m_ini.readString(QStringLiteral("Main"), QStringLiteral("Autorun")),
              QStringLiteral("0"));
    EXPECT_EQ(m_ini.readString(QStringLiteral("Main"), QStringLiteral("Shutdown1")),
              QStringLiteral("-1"));
    EXPECT_EQ(message(), QStringLiteral("提示: 09:15:30 设置保存失败！"));
    EXPECT_EQ(m_saves, 1);
}

// When disable fails, the box stays ticked and Autorun stays "-1" in the file, with its own error
// text and the failed-save message.
TEST_F(SettingsDialogTest, AnEntryThatCannotBeRemovedKeepsAutorunOn)
{
    writeRaw("[Main]\r\nAutorun=-1\r\n");
    m_autostart.disableWorks = false;
    m_dialog.show();
    box(QStringLiteral("Autorun"))->click();
    click("btnSave");
    EXPECT_EQ(m_prompter.errors, QStringList{QStringLiteral("取消【开机自动启动】失败，无法删除登录启动项！")});
    EXPECT_TRUE(box(QStringLiteral("Autorun"))->isChecked());
    EXPECT_EQ(m_ini.readString(QStringLiteral("Main"), QStringLiteral("Autorun")), QStringLiteral("-1"));
    EXPECT_EQ(message(), QStringLiteral("提示: 09:15:30 设置保存失败！"));
}

// Two ways the write can fail: the whole temporary folder is removed, or a folder is made at the
// file's own path. The second case's mkpath also recreates the parent that the first case removed.
TEST_F(SettingsDialogTest, ASettingsFileThatCannotBeWrittenIsReported)
{
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"Data folder missing", [this] { ASSERT_TRUE(QDir(m_dir.path()).removeRecursively()); }},
        {"a folder where the file should be", [this] { ASSERT_TRUE(QDir().mkpath(path())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case so each case's expectation sees only its own error.
        m_prompter.errors.clear();
        m_dialog.show();
        // Spoiled after show(), so loading already ran against a readable path.
        c.spoil();
        box(QStringLiteral("Shutdown1"))->click();
        click("btnSave");
        // The error names the full path of the file that could not be written.
        EXPECT_EQ(m_prompter.errors, QStringList{QStringLiteral("设置保存失败，无法写入配置文件: ") + path()});
        EXPECT_EQ(message(), QStringLiteral("提示: 09:15:30 设置保存失败！"));
        EXPECT_TRUE(m_dialog.isVisible());
        // Hidden so the next case's show() loads again.
        m_dialog.hide();
    }
}

// "Untick all" clears every box but keeps the loaded times. "Cancel" hides the dialog without
// writing the file or calling autostart, and showing it again reloads the stored ticks from the
// file.
TEST_F(SettingsDialogTest, UntickAllThenCancelStoresNothing)
{
    const QByteArray stored = "[Main]\r\nAutorun=-1\r\nShutdown1=-1\r\nShutTime1=08:00:00\r\n"
                              "Restart2=-1\r\nRestTime2=18:00:00\r\n";
    writeRaw(stored);
    m_dialog.show();
    click("btnReset");
    EXPECT_FALSE(box(QStringLiteral("Autorun"))->isChecked());
    for (const QString& row : kRows) {
        EXPECT_FALSE(box(row)->isChecked()) << row.toStdString();
        EXPECT_FALSE(picker(row)->isEnabled()) << row.toStdString();
    }
    EXPECT_EQ(picker(QStringLiteral("Shutdown1"))->text(), QStringLiteral("08:00:00"));
    EXPECT_EQ(picker(QStringLiteral("Restart2"))->text(), QStringLiteral("18:00:00"));

    click("btnClose");
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_EQ(readRaw(), stored);
    EXPECT_TRUE(m_autostart.calls.isEmpty());
    EXPECT_EQ(m_saves, 0);

    m_dialog.show();
    // Reloaded from the file, so the ticks cleared before cancelling are back.
    EXPECT_TRUE(box(QStringLiteral("Autorun"))->isChecked());
    EXPECT_TRUE(box(QStringLiteral("Shutdown1"))->isChecked());
    EXPECT_TRUE(picker(QStringLiteral("Shutdown1"))->isEnabled());
    EXPECT_TRUE(box(QStringLiteral("Restart2"))->isChecked());
}

// Esc sent to a picker, not to the dialog itself, still closes it, as does close(). Either way the
// edits are dropped: the file keeps Shutdown1=0 and no time, so reopening shows an unticked box at
// 00:00:00.
TEST_F(SettingsDialogTest, EscapeAndTheCloseBoxCloseWithoutSaving)
{
    writeRaw("[Main]\r\nShutdown1=0\r\n");
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Esc" : "close box");
        m_dialog.show();
        box(QStringLiteral("Shutdown1"))->click();
        picker(QStringLiteral("Shutdown1"))->setTime(QTime(7, 0, 0));
        if (byEscape)
            press(picker(QStringLiteral("Shutdown1")), Qt::Key_Escape);
        else
            m_dialog.close();
        EXPECT_FALSE(m_dialog.isVisible());
        EXPECT_EQ(readRaw(), QByteArray("[Main]\r\nShutdown1=0\r\n"));
        EXPECT_EQ(m_saves, 0);
    }
    m_dialog.show();
    EXPECT_FALSE(box(QStringLiteral("Shutdown1"))->isChecked());
    EXPECT_EQ(picker(QStringLiteral("Shutdown1"))->text(), QStringLiteral("00:00:00"));
}

// Return pressed in a time picker triggers the default Save button. The row is stored ticked and
// the dialog stays open.
TEST_F(SettingsDialogTest, EnterSavesFromAControlThatIsNoButton)
{
    m_dialog.show();
    box(QStringLiteral("Shutdown3"))->click();
    press(picker(QStringLiteral("Shutdown3")), Qt::Key_Return);
    EXPECT_EQ(m_saves, 1);
    EXPECT_TRUE(m_ini.readBool(QStringLiteral("Main"), QStringLiteral("Shutdown3")));
    EXPECT_TRUE(m_dialog.isVisible());
}

// The login start runs the program on the Data folder whose settings were saved.
TEST(SettingsDialogAutostart, TheEntryStartsOnTheSameDataFolder)
{
    // Uses the real XDG login-start writer, pointed at a temporary config home, and reads the
    // entry back from entryPath().
    QTemporaryDir root;
    QTemporaryDir configHome;
    XdgAutostart autostart(configHome.path());
    FakePrompter prompter;
    ManualClock clock{QDateTime(QDate(2024, 3, 4), QTime(9, 15, 30))};
    const QString exe = root.filePath(QStringLiteral("bin/zivevediza"));
    // First case: the settings sit in "Data" beside the program's own folder "bin", so Exec holds
    // only the quoted program. Second case: another folder with quotes in its name, so every
    // argument is quoted separately and each embedded quote appears in the entry as two
    // backslashes and a quote.
    const std::pair<QString, QString> cases[] = {
        {root.filePath(QStringLiteral("bin/Data")), QStringLiteral("\"%1\"").arg(exe)},
        {root.filePath(QStringLiteral("my \"Data\"")),
         QStringLiteral("\"%1\" \"--data-dir\" \"%2/my \\\\\"Data\\\\\"\"").arg(exe, root.path())},
    };
    for (const auto& [dataDir, exec] : cases) {
        SCOPED_TRACE(dataDir.toStdString());
        ASSERT_TRUE(QDir().mkpath(dataDir));
        const IniFile ini(QDir(dataDir).filePath(QStringLiteral("Config.ini")));
        SettingsDialog dialog(ini, autostart, prompter, clock, exe, [] {});
        dialog.show();
        // setChecked changes the box state directly, without going through a mouse click.
        dialog.findChild<QCheckBox*>(QStringLiteral("chkAutorun"))->setChecked(true);
        dialog.findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
        const QString entry = QString::fromUtf8(readRawFile(autostart.entryPath()));
        // Matched between newlines so the whole Exec line must be exactly this.
        EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=") + exec + QLatin1Char('\n'))) << entry.toStdString();
        EXPECT_TRUE(prompter.errors.isEmpty());
    }
}

} // namespace
