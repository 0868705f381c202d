/*
 * Checks the store layer: statement builders that keep SQL text with ? placeholders apart from
 * their bound values, the keyed Database wrapper over SQLCipher that throws StoreError, and the
 * open, key and re-key helpers. Statement::text() renders the values in place, quoted, for error
 * reports. TempData provides a keyed store and its Config.ini in a temporary folder. Later tests
 * replace, delete, lock or fill up the files beneath an open Database, or stand something else in
 * for the settings file, and check how it reports and recovers.
 */
#include "console/datafolder.h"
#include "settings/inifile.h"
#include "store/database.h"
#include "store/databasemaker.h"
#include "store/planrecord.h"
#include "store/statements.h"
#include "store/storeerror.h"
#include "store/vocabulary.h"
#include "support/standinfile.h"
#include "support/storeholder.h"
#include "support/tempdata.h"
#include "support/writelimit.h"
#include "support/sourcetexts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Registered during static initialization, so this environment is set up before every test in the
// binary; the pointer is kept only to make that registration happen.
const auto* const english = ::testing::AddGlobalTestEnvironment(new SourceTextsEverywhere);

// An enabled daily plan from 08:00:00 to 08:05:00 with an empty id and unlimited date limits; the
// tests change single fields of it.
PlanRecord dailyPlan(const QString& name)
{
    return {QString(), vocab::kPlanTypeDaily, vocab::kStatusEnabled, name, vocab::kPlayDateDaily,
            QStringLiteral("08:00:00"), QStringLiteral("08:05:00"), QStringLiteral("/music/bell.mp3"),
            vocab::kUnlimited, vocab::kUnlimited};
}

// Returns the StoreError's text, or "<no error>" when the call succeeds; any other exception
// passes through.
QString storeErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const StoreError& error) {
        return error.text();
    }
    return QStringLiteral("<no error>");
}

} // namespace

// Ids must be plain ASCII digits within 64-bit range and are bound as qlonglong. Empty text,
// injected SQL, a minus sign, a non-ASCII digit, a leading space and an overflowing number all
// throw.
TEST(Statements, IdsAreDigitsOnlyAndBoundAsIntegers)
{
    EXPECT_EQ(statements::updatePlanStatus(vocab::kStatusEnabled, QStringLiteral("42")).values,
              (QVariantList{vocab::kStatusEnabled, qlonglong(42)}));
    for (const char* bad : {"", "1 or 1=1", "-1", "1;drop table tb_Plan", "٣", " 1",
                            "99999999999999999999"}) {
        EXPECT_THROW(statements::updatePlanStatus(vocab::kStatusEnabled, QString::fromUtf8(bad)),
                     StoreError) << bad;
        EXPECT_THROW(statements::deleteHolidays(QString::fromUtf8(bad)), StoreError) << bad;
    }
}

// The SQL text is fixed down to its spaces and CRLFs, and the values are kept separately. text()
// puts them in place: strings quoted with inner quotes doubled, integers bare ("ID =7"), a null
// QString as '', an invalid QVariant as NULL. A "?" inside quotes is left alone, and the log date
// gets "%" appended inside the quotes.
TEST(Statements, LinesEndInCrLfAndValuesArePlaceholders)
{
    const Statement plans = statements::selectPlans(vocab::kPlanTypeDaily);
    EXPECT_EQ(plans.sql, QStringLiteral(" select * \r\n from tb_Plan \r\n where PlanType =?\r\n"
                                        " and Status in('已启用','已禁用')\r\n order by BeginTime asc \r\n"));
    EXPECT_EQ(plans.values, QVariantList{vocab::kPlanTypeDaily});
    // As an error report shows it: the values in place, quoted.
    EXPECT_EQ(plans.text(),
              QStringLiteral(" select * \r\n from tb_Plan \r\n where PlanType ='每天定时播放'\r\n"
                             " and Status in('已启用','已禁用')\r\n order by BeginTime asc \r\n"));
    EXPECT_EQ(statements::deletePlans(vocab::kPlanTypeOnce, QStringLiteral("7")).text(),
              QStringLiteral(" delete from tb_Plan \r\n where PlanType ='一次性定时播放'\r\n and ID =7\r\n"));
    EXPECT_EQ(statements::selectLog(QStringLiteral("2016-02-10")).text(),
              QStringLiteral(" select * \r\n from tb_Log \r\n where CreateTime like '2016-02-10%'\r\n"
                             " order by CreateTime desc \r\n"));
    EXPECT_EQ(statements::deleteHolidays(std::nullopt), Statement(QStringLiteral(" delete from tb_Holiday \r\n")));
    EXPECT_EQ(Statement(QStringLiteral("select ?, ?, '?', ?"), {QStringLiteral("O'Neil"), QString(), QVariant()}).text(),
              QStringLiteral("select 'O''Neil', '', '?', NULL"));
}

// exec returns the number of rows changed, and column lookup ignores case ("planname"). After
// next() passes the last row, eof() is true and fields read empty. The file's first bytes are not
// the plain SQLite header, so the file is encrypted.
TEST(Database, RoundTripOfAQuotedNameThroughAKeyedFile)
{
    TempData data;
    ASSERT_EQ(data.db().exec(statements::insertPlan(dailyPlan(QStringLiteral("O'Neil")))), 1);
    ResultTable rows = data.db().query(statements::selectPlans(vocab::kPlanTypeDaily));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.fieldText(QStringLiteral("planname")), QStringLiteral("O'Neil"));
    EXPECT_EQ(rows.fieldText(QStringLiteral("ID")), QStringLiteral("1"));
    EXPECT_EQ(rows.fieldText(QStringLiteral("LimitEndDate")), vocab::kUnlimited);
    EXPECT_TRUE(data.db().exists(statements::planNameTaken(QStringLiteral("O'Neil"), vocab::kPlanTypeDaily)));
    EXPECT_FALSE(data.db().exists(statements::planNameTaken(QStringLiteral("O'Neil"), vocab::kPlanTypeWeekly)));
    rows.next();
    EXPECT_TRUE(rows.eof());
    EXPECT_EQ(rows.fieldText(QStringLiteral("PlanName")), QString());

    // The file on disk is not readable without the key.
    QFile file(data.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.read(16).startsWith("SQLite format 3"));
}

// Texts that would end or extend a statement if they were pasted into it are stored and read
// back as they are, through every kind of statement, and nothing else changes.
TEST(Database, HostileTextsAreStoredAsTheyAre)
{
    TempData data;
    // Snapshot of every schema object's name, compared at the end to show no table was dropped or
    // added.
    const QString schemaBefore =
        data.db().query(QStringLiteral("select group_concat(name, ',') as names from sqlite_master"))
            .fieldText(QStringLiteral("names"));
    const QStringList hostile = {
        QStringLiteral("x'); DROP TABLE tb_Plan;--"),
        QStringLiteral("' or '1'='1"),
        QStringLiteral("a''b \"c\" -- d; e /* f */ ? ?1 :g @h $i"),
        QStringLiteral("'; delete from tb_Log; select '"),
        QStringLiteral("课间操\r\n'\t;"),
    };
    const QString kept = QStringLiteral("kept");
    data.exec(statements::insertPlan(dailyPlan(kept)));
    for (const QString& text : hostile) {
        SCOPED_TRACE(text.toStdString());
        PlanRecord plan = dailyPlan(text);
        plan.musicUrl = text;
        plan.limitBeginDate = text;
        data.exec(statements::insertPlan(plan));
        // The new row's id, used below both as the edited plan's id and to check that the name is
        // not taken by another plan.
        const QString id = QString::number(data.db().lastInsertId());
        EXPECT_TRUE(data.db().exists(statements::planNameTaken(text, vocab::kPlanTypeDaily)));
        EXPECT_FALSE(data.db().exists(statements::planNameTakenByOther(text, vocab::kPlanTypeDaily, id)));
        data.exec(statements::insertHoliday(text, text, text));
        EXPECT_TRUE(data.db().exists(statements::holidayNameTaken(text)));
        data.exec(statements::insertLog(text, plan, text));
        // The log is matched by CreateTime, which was set to the same text, so exactly the one new
        // record is found.
        ResultTable log = data.db().query(statements::selectLog(text));
        ASSERT_EQ(log.rowCount(), 1);
        EXPECT_EQ(log.fieldText(QStringLiteral("CreateTime")), text);
        EXPECT_EQ(log.fieldText(QStringLiteral("Status")), text);
        EXPECT_EQ(log.fieldText(QStringLiteral("PlanName")), text);

        // Edited to carry the text in every field it sets, then read back field by field.
        plan.id = id;
        plan.playDate = plan.beginTime = plan.endTime = plan.limitEndDate = text;
        EXPECT_EQ(data.db().exec(statements::updatePlan(plan)), 1);
        ResultTable stored = data.db().query(
            Statement(QStringLiteral("select * from tb_Plan where ID = ?"), {id.toLongLong()}));
        for (const char* column : {"PlanName", "PlayDate", "BeginTime", "EndTime", "MusicUrl",
                                   "LimitBeginDate", "LimitEndDate"})
            EXPECT_EQ(stored.fieldText(QString::fromLatin1(column)), text) << column;
        // Updating by id changes one row; the next two calls use the text as a type or status that
        // no row carries, so they change nothing.
        EXPECT_EQ(data.db().exec(statements::updatePlanStatus(text, id)), 1);
        EXPECT_EQ(data.db().exec(statements::updateAllPlansStatus(text, text)), 0);
        EXPECT_EQ(data.db().exec(statements::deletePlans(text, std::nullopt)), 0);
    }
    // Every plan, holiday and record is there, each once, and the tables are the ones made.
    ResultTable plans = data.db().query(statements::selectAllPlans());
    // The kept plan comes first, then one row per hostile text in insertion order, each with its
    // text as status.
    ASSERT_EQ(plans.rowCount(), hostile.size() + 1);
    EXPECT_EQ(plans.fieldText(QStringLiteral("PlanName")), kept);
    EXPECT_EQ(plans.fieldText(QStringLiteral("Status")), vocab::kStatusEnabled);
    for (const QString& text : hostile) {
        plans.next();
        EXPECT_EQ(plans.fieldText(QStringLiteral("PlanName")), text);
        EXPECT_EQ(plans.fieldText(QStringLiteral("Status")), text);
    }
    EXPECT_EQ(data.db().query(statements::selectHolidays()).rowCount(), hostile.size());
    EXPECT_EQ(data.db().query(statements::selectLog(std::nullopt)).rowCount(), hostile.size());
    EXPECT_EQ(data.db()
                  .query(QStringLiteral("select group_concat(name, ',') as names from sqlite_master"))
                  .fieldText(QStringLiteral("names")),
              schemaBefore);
}

// One-time plans are listed by their moment, date first; the others by their time of day.
TEST(Database, OneTimePlansAreListedByDateAndTime)
{
    TempData data;
    for (const auto& [date, begin] : {std::pair{"2026-12-20", "07:00:00"}, {"2026-12-19", "09:00:00"},
                                      {"2026-12-20", "06:00:00"}}) {
        PlanRecord plan = dailyPlan(QString::fromLatin1(date) + QLatin1Char(' ') + QString::fromLatin1(begin));
        plan.planType = vocab::kPlanTypeOnce;
        plan.playDate = QString::fromLatin1(date);
        plan.beginTime = QString::fromLatin1(begin);
        plan.endTime = QStringLiteral("23:00:00");
        data.exec(statements::insertPlan(plan));
    }
    QStringList names;
    for (ResultTable r = data.db().query(statements::selectPlans(vocab::kPlanTypeOnce)); !r.eof(); r.next())
        names << r.fieldText(QStringLiteral("PlanName"));
    EXPECT_EQ(names, (QStringList{QStringLiteral("2026-12-19 09:00:00"), QStringLiteral("2026-12-20 06:00:00"),
                                  QStringLiteral("2026-12-20 07:00:00")}));
}

// An empty result is at its end at once, with no rows. Integers and reals come back as text, NULL
// as a null QString, and column lookup ignores case.
TEST(Database, ValuesBecomeTextAndEmptyResultsAreAtTheirEnd)
{
    TempData data;
    ResultTable none = data.db().query(statements::selectHolidays());
    EXPECT_TRUE(none.eof());
    EXPECT_EQ(none.rowCount(), 0);

    ResultTable values = data.db().query(QStringLiteral("select 12 as I, NULL as N, 'x' as T, 1.5 as R"));
    EXPECT_EQ(values.fieldText(QStringLiteral("i")), QStringLiteral("12"));
    EXPECT_EQ(values.fieldText(QStringLiteral("N")), QString());
    EXPECT_EQ(values.fieldText(QStringLiteral("t")), QStringLiteral("x"));
    EXPECT_EQ(values.fieldText(QStringLiteral("R")), QStringLiteral("1.5"));
}

TEST(Database, UpdateMatchingNoRowIsASuccess)
{
    TempData data;
    EXPECT_EQ(data.db().exec(statements::updatePlanStatus(vocab::kStatusCompleted, QStringLiteral("99"))), 0);
}

// Error texts use \r between parts: a general line, "Error [code]: message", then the quoted SQL
// and the engine's detail. Blank SQL fails at prepare with no code, and a constraint failure has
// its own first line. A trailing "; " is accepted. A placeholder with no value fails at binding.
// After all this the table still holds the single row.
TEST(Database, ErrorTexts)
{
    TempData data;
    const QString bad = QStringLiteral("select * from tb_Nothing");
    EXPECT_EQ(storeErrorOf([&] { data.db().query(bad); }),
              QStringLiteral("Error executing SQL.\rError [1]: SQL error or missing database.\r\"%1\": "
                             "no such table: tb_Nothing").arg(bad));
    EXPECT_EQ(storeErrorOf([&] { data.db().query(QStringLiteral("  ")); }),
              QStringLiteral("Could not prepare SQL statement"));

    // A failing statement in exec throws as query does.
    EXPECT_TRUE(storeErrorOf([&] { data.db().exec(QStringLiteral("insert into tb_Nothing values(1)")); })
                    .startsWith(QStringLiteral("Error executing SQL.\rError [1]: ")));
    // A row with ID 1 goes in (a trailing "; " is fine); a second one breaks the key.
    EXPECT_EQ(data.db().exec(QStringLiteral("insert into tb_Log (ID) values(1); ")), 1);
    EXPECT_TRUE(storeErrorOf([&] { data.db().exec(QStringLiteral("insert into tb_Log (ID) values(1)")); })
                    .startsWith(QStringLiteral("Error executing SQL statement.\rError [19]: Abort due to constraint violation.")));
    // The report shows the statement with its values in place.
    const Statement duplicate(QStringLiteral("insert into tb_Log (ID, PlanName) values(?, ?)"),
                              {qlonglong(1), QStringLiteral("O'Neil")});
    EXPECT_TRUE(storeErrorOf([&] { data.db().exec(duplicate); })
                    .contains(QStringLiteral("\"insert into tb_Log (ID, PlanName) values(1, 'O''Neil')\": ")));
    // Values and placeholders must match in number.
    EXPECT_TRUE(storeErrorOf([&] { data.db().exec(Statement(QStringLiteral("delete from tb_Log where ID = ?"))); })
                    .startsWith(QStringLiteral("Could not bind SQL statement values")));
    EXPECT_EQ(data.db().query(QStringLiteral("select count(*) as n from tb_Log")).fieldText(QStringLiteral("n")),
              QStringLiteral("1"));
}

// A wrong key only shows up at the first statement, as code 26. A missing folder gives an open
// error naming the path, and a file of 4096 plain bytes also gives code 26. A key function that
// throws passes its own StoreError out unchanged.
TEST(Database, WrongKeyMissingFolderAndForeignFile)
{
    TempData data;
    Database wrongKey(data.databasePath(), [] { return QByteArrayLiteral("nothing"); });
    EXPECT_TRUE(storeErrorOf([&] { wrongKey.query(statements::selectHolidays()); })
                    .startsWith(QStringLiteral("Error executing SQL.\rError [26]: File opened that is not a database file.")));

    const QString missingFolder = QDir(data.dir()).filePath(QStringLiteral("nope/Data.dll"));
    Database noFolder(missingFolder, [] { return TempData::kKey; });
    EXPECT_EQ(storeErrorOf([&] { noFolder.exec(statements::deleteLog()); }),
              QStringLiteral("Failed to open database \"%1\" : unable to open database file").arg(missingFolder));

    const QString textFile = QDir(data.dir()).filePath(QStringLiteral("text.dll"));
    QFile f(textFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    Database foreign(textFile, [] { return TempData::kKey; });
    EXPECT_TRUE(storeErrorOf([&] { foreign.query(statements::selectHolidays()); })
                    .contains(QStringLiteral("Error [26]")));

    Database noKey(data.databasePath(), []() -> QByteArray { throw StoreError(QStringLiteral("no key")); });
    EXPECT_EQ(storeErrorOf([&] { noKey.query(statements::selectHolidays()); }), QStringLiteral("no key"));
}

// A missing file fails to open and counts as transient, and the file is not created empty in the
// process.
TEST(Database, MissingFileIsAnOpenErrorAndIsNeverCreatedEmpty)
{
    TempData data;
    const QString path = QDir(data.dir()).filePath(QStringLiteral("Absent.dll"));
    Database db(path, [] { return TempData::kKey; });
    try {
        db.query(statements::selectPlans(vocab::kPlanTypeOnce));
        ADD_FAILURE() << "no error";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Failed to open database \"%1\" : unable to open database file").arg(path));
        EXPECT_TRUE(error.isTransient()); // the file may come back
    }
    EXPECT_FALSE(QFile::exists(path));
}

// A backup or sync tool replaces the file by rename, or deletes it, while the program runs.
TEST(Database, AReplacedOrDeletedFileIsNoticedBeforeTheNextStatement)
{
    TempData data;
    data.exec(statements::insertHoliday(QStringLiteral("old"), QStringLiteral("2016-01-01"), QStringLiteral("2016-01-02")));

    TempData other;
    other.exec(statements::insertHoliday(QStringLiteral("new"), QStringLiteral("2016-05-01"), QStringLiteral("2016-05-02")));
    // Replaces the first store's file by rename, so the path now holds the other store.
    ASSERT_EQ(std::rename(other.databasePath().toUtf8().constData(), data.databasePath().toUtf8().constData()), 0);

    data.exec(statements::insertHoliday(QStringLiteral("added"), QStringLiteral("2016-06-01"), QStringLiteral("2016-06-02")));
    ResultTable rows = data.db().query(statements::selectHolidays());
    QStringList names;
    for (; !rows.eof(); rows.next())
        names << rows.fieldText(QStringLiteral("HolidayName"));
    // "old" is gone and "new" is there, so the statement after the rename ran against the file now
    // at the path.
    EXPECT_EQ(names, (QStringList{QStringLiteral("new"), QStringLiteral("added")}));

    ASSERT_TRUE(QFile::remove(data.databasePath()));
    // Not written to the deleted file, and no empty store made in its place.
    EXPECT_THROW(data.db().exec(statements::deleteLog()), StoreError);
    EXPECT_FALSE(QFile::exists(data.databasePath()));
}

// When any statement in execAll fails, none of them is kept; otherwise all are, even duplicates.
TEST(Database, ExecAllWritesEveryStatementOrNone)
{
    TempData data;
    const Statement good = statements::insertHoliday(QStringLiteral("a"), QStringLiteral("2016-01-01"), QStringLiteral("2016-01-02"));
    const Statement bad = QStringLiteral("insert into tb_Nothing values (1)");
    EXPECT_THROW(data.db().execAll({good, bad}), StoreError);
    EXPECT_EQ(data.db().query(statements::selectHolidays()).rowCount(), 0);
    data.db().execAll({good, good});
    EXPECT_EQ(data.db().query(statements::selectHolidays()).rowCount(), 2);
}

// While another connection holds an exclusive lock, exec reports code 5 and a query fails at
// prepare with code 5; once the lock is released, the same Database works again.
TEST(Database, LockedDatabaseFailsAfterAShortWait)
{
    TempData data;
    data.exec(statements::insertHoliday(QStringLiteral("a"), QStringLiteral("2016-01-01"), QStringLiteral("2016-01-02")));
    // A second connection holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(data.databasePath().toUtf8().constData(), &other), SQLITE_OK);
    // The second connection needs the key too, or the encrypted file could not be read through it.
    sqlite3_key(other, TempData::kKey.constData(), static_cast<int>(TempData::kKey.size()));
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_TRUE(storeErrorOf([&] { data.db().exec(statements::deleteLog()); })
                    .contains(QStringLiteral("Error [5]: The database file is locked.")));
    EXPECT_TRUE(storeErrorOf([&] { data.db().query(statements::selectHolidays()); })
                    .startsWith(QStringLiteral("Could not prepare SQL statement.\rError [5]")));

    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(data.db().query(statements::selectHolidays()).rowCount(), 1);
}

namespace {

// The query plan of a statement, as the engine explains it.
QString queryPlanOf(Database& db, const Statement& statement)
{
    ResultTable rows =
        db.query(Statement(QStringLiteral("explain query plan ") + statement.sql, statement.values));
    QStringList steps;
    for (; !rows.eof(); rows.next())
        steps << rows.fieldText(QStringLiteral("detail"));
    return steps.join(QLatin1Char('\n'));
}

struct NameCheck {
    const char* what;
    Statement statement;
    const char* index;
};

} // namespace

// A name check on a big store looks the name up instead of reading every row of its type.
TEST(Database, NameChecksLookTheNameUp)
{
    const std::vector<NameCheck> checks = {
        {"plan", statements::planNameTaken(QStringLiteral("早操"), vocab::kPlanTypeDaily),
         "ix_Plan_TypeName"},
        {"plan, but the edited one",
         statements::planNameTakenByOther(QStringLiteral("早操"), vocab::kPlanTypeDaily,
                                          QStringLiteral("7")),
         "ix_Plan_TypeName"},
        {"holiday", statements::holidayNameTaken(QStringLiteral("国庆")), "ix_Holiday_Name"},
        {"holiday, but the edited one",
         statements::holidayNameTakenByOther(QStringLiteral("国庆"), QStringLiteral("7")),
         "ix_Holiday_Name"},
    };
    TempData data;
    for (const NameCheck& check : checks) {
        const QString plan = queryPlanOf(data.db(), check.statement);
        EXPECT_TRUE(plan.contains(QLatin1String(check.index)))
            << check.what << ": " << plan.toStdString();
    }
}

// A store made before the name indexes existed gets them when it is opened, and answers as before.
TEST(Database, AnOlderStoreGainsTheNameIndexesWhenOpened)
{
    QFile schemaFile(QStringLiteral(ZV_SCHEMA_PATH));
    ASSERT_TRUE(schemaFile.open(QIODevice::ReadOnly));
    QStringList older;
    for (const QString& line : QString::fromUtf8(schemaFile.readAll()).split(QLatin1Char('\n'))) {
        if (!line.contains(QLatin1String("ix_Plan_TypeName"))
            && !line.contains(QLatin1String("ix_Holiday_Name")))
            older << line;
    }
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(vocab::kDatabaseFile);
    const QByteArray key = QByteArrayLiteral("old1234");
    // makeDatabase returns an empty string when it succeeds.
    ASSERT_EQ(makeDatabase(path, key, older.join(QLatin1Char('\n'))), QString());
    const Statement indexes(QStringLiteral(
        "select name from sqlite_master where type = 'index' and name like 'ix_%' order by name"));
    {
        // Read without the store's own open: as an older version left it.
        sqlite3* raw = nullptr;
        // Opened read-only so this check does not change the file it inspects.
        ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_key(raw, key.constData(), static_cast<int>(key.size()));
        int count = -1;
        // The callback gets the single count row and stores it into `count`.
        sqlite3_exec(
            raw, "select count(*) from sqlite_master where type = 'index' and name like 'ix_%'",
            [](void* into, int, char** values, char**) {
                *static_cast<int*>(into) = std::atoi(values[0]);
                return 0;
            },
            &count, nullptr);
        sqlite3_close(raw);
        ASSERT_EQ(count, 2);
    }
    Database db(path, [key] { return key; });
    db.exec(statements::insertPlan(dailyPlan(QStringLiteral("早操"))));
    QStringList names;
    for (ResultTable rows = db.query(indexes); !rows.eof(); rows.next())
        names << rows.fieldText(QStringLiteral("name"));
    EXPECT_EQ(names, (QStringList{QStringLiteral("ix_Holiday_Name"), QStringLiteral("ix_Log_CreateTime"),
                                  QStringLiteral("ix_Plan_TypeName"), QStringLiteral("ix_Plan_TypeStatus")}));
    EXPECT_TRUE(db.exists(statements::planNameTaken(QStringLiteral("早操"), vocab::kPlanTypeDaily)));
}

namespace {

// What may stand in place of the settings file that holds the key, and how its error ends.
struct KeySettings {
    const char* name;
    bool temporary; // records wait for it
    const char* says;
};

// Makes gtest print a case by its name.
void PrintTo(const KeySettings& settings, std::ostream* os) { *os << settings.name; }

class StoreKeySettings : public ::testing::TestWithParam<KeySettings> {};

} // namespace

// The key is read from the settings file at each open. One that cannot be read for now (the
// folder's permissions taken away, the file being replaced) is a temporary failure that names the
// file and the system's reason, never a missing key, and is never waited on; a readable file
// without the key is a lasting one. Either way the same store opens once the file is back.
TEST_P(StoreKeySettings, AKeyThatCannotBeReadIsATemporaryFailureThatSaysWhy)
{
    TempData data;
    const QString config = data.configPath();
    StandInFile standIn(config, GetParam().name);
    ASSERT_TRUE(standIn.made());
    if (std::string_view(GetParam().name) == "NoKeyInIt") {
        ASSERT_TRUE(QFile::copy(standIn.aside(), config));
        ASSERT_TRUE(IniFile(config).writeString(vocab::kSectionDatabase,
                                                vocab::kKeyDatabaseKey, QString()));
    }
    // The callback given here does nothing with the text it is passed.
    const std::unique_ptr<Database> store = openStore(data.dir(), [](const QString&) {});
    try {
        store->query(statements::selectHolidays());
        ADD_FAILURE() << "no error";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.isTransient(), GetParam().temporary);
        EXPECT_TRUE(error.text().contains(config)) << error.text().toStdString();
        EXPECT_TRUE(error.text().endsWith(QString::fromUtf8(GetParam().says)))
            << error.text().toStdString();
        EXPECT_EQ(error.text().startsWith(QStringLiteral("Database key missing")),
                  !GetParam().temporary)
            << error.text().toStdString();
    }
    if (standIn.fifo()) {
        EXPECT_FALSE(standIn.fifo()->opened()) << "the FIFO was opened to be read";
    }

    ASSERT_TRUE(standIn.restore());
    EXPECT_EQ(storeErrorOf([&] { store->query(statements::selectHolidays()); }),
              QStringLiteral("<no error>"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StoreKeySettings,
    ::testing::Values(KeySettings{"FIFO", true, "it is not a regular file"},
                      KeySettings{"folder", true, "it is not a regular file"},
                      KeySettings{"LinkToNothing", true, "No such file or directory"},
                      KeySettings{"Missing", true, "No such file or directory"},
                      KeySettings{"NoKeyInIt", false, "Config.ini\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Giving a store a new key on a full disk says the write failed and why, and leaves the store as
// it was, under its old key; with room, the new key opens it and the old one no more.
TEST(DatabaseMaker, ANewKeyOnAFullDiskSaysWhyAndLeavesTheStoreAsItWas)
{
    TempData data;
    data.exec(statements::insertHoliday(QStringLiteral("kept"), QStringLiteral("2016-01-01"),
                                        QStringLiteral("2016-01-02")));
    const QByteArray newKey = QByteArrayLiteral("new4567");
    QString refused;
    {
        // The cap lasts only for this block, so the second re-key below runs without it.
        const WriteLimit full(4096);
        refused = rekeyDatabase(data.databasePath(), TempData::kKey, newKey);
    }
    EXPECT_TRUE(refused.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << refused.toStdString();
    EXPECT_EQ(QDir(data.dir()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{vocab::kConfigFile, vocab::kDatabaseFile}));
    EXPECT_EQ(data.db().query(statements::selectHolidays()).rowCount(), 1);

    ASSERT_EQ(rekeyDatabase(data.databasePath(), TempData::kKey, newKey), QString());
    Database withNewKey(data.databasePath(), [newKey] { return newKey; });
    EXPECT_EQ(withNewKey.query(statements::selectHolidays()).rowCount(), 1);
    Database withOldKey(data.databasePath(), [] { return TempData::kKey; });
    EXPECT_THROW(withOldKey.query(statements::selectHolidays()), StoreError);
}
