/*
 * Tests the holiday editor dialog by driving its widgets by object name and checking three things:
 * the hint label, the prompter's message boxes and the rows in tb_Holiday. Each test starts from a
 * fixture that has already opened the editor for adding, over a simulated model and database. Add
 * results appear in the hint and leave the dialog open. Edit results go to the prompter, and a
 * successful edit hides the dialog. Refusals keep the typed input.
 */
#include "editors/holidayeditor.h"

#include "lists/listlayouts.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"
#include "support/simulation.h"
#include "support/testtexts.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The simulation clock starts on this day, so a freshly opened editor shows it in both date
// fields.
const QDate kToday(2016, 2, 10);

// The member order matters: sim is built first, because the editor takes a reference to its model.
struct HolidayEditorTest : ::testing::Test {
    Simulation sim{QDateTime(kToday, QTime(7, 0))};
    HolidayEditor editor{*sim.model};

    // Every test therefore starts in add mode unless it calls openForEdit.
    HolidayEditorTest() { editor.openForAdd(); }
    template <typename W>
    W* get(const char* name) { return editor.findChild<W*>(QLatin1String(name)); }
    QLineEdit* name() { return get<QLineEdit>("edtHolidayName"); }
    QDateEdit* begin() { return get<QDateEdit>("deBeginDate"); }
    QDateEdit* end() { return get<QDateEdit>("deEndDate"); }
    QString hint() { return get<QLabel>("lblMsg")->text(); }
    void ok() { get<QPushButton>("btnOk")->click(); }
    void enter(const char* holiday, QDate from, QDate to)
    {
        // Fills the fields without clicking, so a test can pair it with ok() or check what the
        // editor keeps.
        name()->setText(t(holiday));
        begin()->setDate(from);
        end()->setDate(to);
    }
    // "name|status|begin|end" of every stored holiday, by ID.
    QStringList stored()
    {
        QStringList rows;
        // Reads the table directly rather than through the model, so it shows what reached the
        // database even when the model was not reloaded. An empty table gives an empty list.
        ResultTable r = sim.data.db().query(QStringLiteral("select * from tb_Holiday order by ID"));
        for (; !r.eof(); r.next()) {
            QStringList f;
            for (const char* field : {"HolidayName", "Status", "BeginDate", "EndDate"})
                f << r.fieldText(QLatin1String(field));
            rows << f.join(QLatin1Char('|'));
        }
        return rows;
    }
};

} // namespace

TEST_F(HolidayEditorTest, ChecksRefuseBadInput)
{
    EXPECT_EQ(begin()->date(), kToday);
    EXPECT_EQ(end()->date(), kToday);
    EXPECT_EQ(begin()->displayFormat(), t("yyyy-MM-dd"));
    EXPECT_EQ(hint(), t("提示:-"));
    // The cases are an empty name, a name of only spaces (so the name is trimmed before the check)
    // and an end date one day before the begin date.
    const std::tuple<const char*, QDate, QDate, const char*> cases[] = {
        {"", kToday, kToday, "提示: 请填写节假日名称！"},
        {"   ", kToday, kToday, "提示: 请填写节假日名称！"},
        {"x", kToday, kToday.addDays(-1), "提示: 【结束日期】不能小于【开始日期】！"},
    };
    for (const auto& [holiday, from, to, expected] : cases) {
        SCOPED_TRACE(expected);
        enter(holiday, from, to);
        ok();
        EXPECT_EQ(hint(), t(expected));
    }
    // After the refusals, focus is expected on the name field.
    EXPECT_EQ(editor.focusWidget(), name());
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(HolidayEditorTest, AddStoresEnabledClearsTheNameAndTestsNamesOverAllHolidays)
{
    enter("one day", QDate(2016, 5, 1), QDate(2016, 5, 1));
    ok();
    EXPECT_EQ(hint(), t("添加成功！"));
    // The model's holiday list is reloaded after an add, so it holds the new name.
    EXPECT_EQ(sim.column(sim.model->holidayList(), holidaycol::kHolidayName), QStringList{t("one day")});
    // Only the name is cleared and the dates stay. Pressing OK again is then refused for the empty
    // name.
    EXPECT_TRUE(name()->text().isEmpty());
    EXPECT_EQ(begin()->date(), QDate(2016, 5, 1));
    ok();
    EXPECT_EQ(hint(), t("提示: 请填写节假日名称！"));

    // Status is changed with no ID given, and the next add shows that the duplicate check also
    // counts Disabled rows.
    sim.data.exec(statements::updateHolidayStatus(vocab::kStatusDisabled, std::nullopt));
    enter("one day", QDate(2016, 6, 1), QDate(2016, 6, 2));
    ok(); // a Disabled holiday still holds its name
    EXPECT_EQ(hint(), t("此节假日名称已存在: one day"));
    enter("May's", QDate(2016, 6, 1), QDate(2016, 6, 2));
    ok();
    enter("May's", QDate(2016, 6, 1), QDate(2016, 6, 2));
    ok();
    // The stored name keeps the apostrophe, but the duplicate hint shows it without one.
    EXPECT_EQ(hint(), t("此节假日名称已存在: Mays"));
    EXPECT_EQ(stored(), (QStringList{t("one day|已禁用|2016-05-01|2016-05-01"),
                                     t("May's|已启用|2016-06-01|2016-06-02")}));
}

TEST_F(HolidayEditorTest, EditSavesNameAndDatesKeepsStatusAndCloses)
{
    sim.data.exec(statements::insertHoliday(t("a"), t("2016-01-01"), t("2016-01-02")));
    sim.data.exec(statements::insertHoliday(t("b"), t("2016-02-01"), t("2016-02-02")));
    // Disables ID 1 while the record passed to openForEdit still says Enabled. The saved row stays
    // Disabled, showing that an edit writes only the name and dates.
    sim.data.exec(statements::updateHolidayStatus(vocab::kStatusDisabled, t("1")));
    editor.openForEdit(storedtexts::holidayFrom({t("1"), vocab::kStatusEnabled, t("a"), t("2016-01-01"), t("2016-01-02")}));
    EXPECT_EQ(name()->text(), t("a"));
    EXPECT_EQ(begin()->date(), QDate(2016, 1, 1));
    EXPECT_EQ(end()->date(), QDate(2016, 1, 2));
    editor.show();

    enter("c", QDate(2016, 3, 1), QDate(2016, 3, 3));
    ok();
    // An edit reports through the prompter's box, not the hint label, and then hides the dialog.
    EXPECT_EQ(sim.prompter.infos, QStringList{t("修改成功！")});
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(stored(), (QStringList{t("c|已禁用|2016-03-01|2016-03-03"), t("b|已启用|2016-02-01|2016-02-02")}));
    EXPECT_EQ(sim.model->holidayList().rowCount(), 2);
}

// Two holidays of one name could not be told apart, and an export of such a store could not be
// imported again: a rename to a name in use is refused as an add is, keeping its own is fine.
TEST_F(HolidayEditorTest, RenameToANameInUseIsRefused)
{
    sim.data.exec(statements::insertHoliday(t("a"), t("2016-01-01"), t("2016-01-02")));
    sim.data.exec(statements::insertHoliday(t("b"), t("2016-02-01"), t("2016-02-02")));
    sim.model->loadHolidayList();
    ASSERT_TRUE(editor.openForEdit(*sim.model->book().holiday(1)));
    editor.show();

    name()->clear();
    // Real key clicks type the name with surrounding spaces. The hint shows "b", so the name is
    // trimmed before it is compared.
    QTest::keyClicks(name(), t(" b "));
    QTest::mouseClick(get<QPushButton>("btnOk"), Qt::LeftButton);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(hint(), t("此节假日名称已存在: b"));
    EXPECT_EQ(sim.prompter.infos, QStringList());
    EXPECT_EQ(stored(), (QStringList{t("a|已启用|2016-01-01|2016-01-02"), t("b|已启用|2016-02-01|2016-02-02")}));

    name()->clear();
    // Keeping the holiday's own name is accepted.
    QTest::keyClicks(name(), t("a"));
    QTest::mouseClick(get<QPushButton>("btnOk"), Qt::LeftButton);
    EXPECT_EQ(sim.prompter.infos, QStringList{t("修改成功！")});
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(HolidayEditorTest, RefusedWritesReportAndKeepTheInput)
{
    sim.data.exec(statements::insertHoliday(t("a"), t("2016-01-01"), t("2016-01-02")));
    // These triggers make every update and insert on tb_Holiday abort, so both writes fail.
    sim.data.exec(QStringLiteral("create trigger no_update before update on tb_Holiday begin select raise(abort, 'no'); end"));
    sim.data.exec(QStringLiteral("create trigger no_insert before insert on tb_Holiday begin select raise(abort, 'no'); end"));
    enter("new", kToday, kToday);
    ok();
    EXPECT_EQ(hint(), t("添加失败！"));
    EXPECT_EQ(name()->text(), t("new"));
    EXPECT_EQ(sim.model->holidayList().rowCount(), 0); // not reloaded

    editor.openForEdit(storedtexts::holidayFrom({t("1"), vocab::kStatusEnabled, t("a"), t("2016-01-01"), t("2016-01-02")}));
    editor.show();
    name()->setText(t("renamed"));
    ok();
    EXPECT_EQ(sim.prompter.infos, QStringList{t("修改失败！")});
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(name()->text(), t("renamed"));
    // One report is expected for each refused write, the add and the edit.
    EXPECT_EQ(sim.prompter.reports.size(), 2);
}

TEST_F(HolidayEditorTest, EditOfADeletedHolidayFailsAndTheListIsReloadedBeforeTheSuccessBox)
{
    sim.data.exec(statements::insertHoliday(t("a"), t("2016-01-01"), t("2016-01-02")));
    sim.data.exec(statements::insertHoliday(t("b"), t("2016-02-01"), t("2016-02-02")));
    sim.model->loadHolidayList();

    ASSERT_TRUE(editor.openForEdit(storedtexts::holidayFrom({t("1"), vocab::kStatusEnabled, t("a"), t("2016-01-01"), t("2016-01-02")})));
    editor.show();
    // The row is deleted after the editor opened, so the update touches no row and counts as a
    // failure.
    sim.data.exec(statements::deleteHolidays(t("1")));
    name()->setText(t("renamed"));
    ok();
    EXPECT_EQ(sim.prompter.infos, QStringList{t("修改失败！")});
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(stored(), QStringList{t("b|已启用|2016-02-01|2016-02-02")});

    sim.prompter.infos.clear();
    ASSERT_TRUE(editor.openForEdit(storedtexts::holidayFrom({t("2"), vocab::kStatusEnabled, t("b"), t("2016-02-01"), t("2016-02-02")})));
    name()->setText(t("spring"));
    QStringList namesWhileBoxOpen;
    // Captures the model's names at the moment the success box appears. Only "spring" is expected,
    // which shows the list was reloaded before the box was shown.
    sim.prompter.onInfo = [&] { namesWhileBoxOpen = sim.column(sim.model->holidayList(), holidaycol::kHolidayName); };
    ok();
    EXPECT_EQ(sim.prompter.infos, QStringList{t("修改成功！")});
    EXPECT_EQ(namesWhileBoxOpen, QStringList{t("spring")});
    EXPECT_FALSE(editor.isVisible());
}
