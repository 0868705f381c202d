// The web console over a real loopback socket: who may use it, what each route answers and
// refuses, and what reaches the store and the music folder.
#include "service/planmessages.h"
#include "settings/inifile.h"
#include "store/statements.h"
#include "store/vocabulary.h"
#include "support/headlessprocess.h"
#include "support/simulation.h"
#include "support/webclient.h"
#include "web/passwordhash.h"
#include "web/webapi.h"
#include "web/webconsole.h"
#include "web/webpassword.h"
#include "web/websessions.h"
#include "web/websettings.h"

#include <QDir>
#include <QFile>
#include <QHttpPart>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace vocab;

namespace {

QString t(const char* text)
{
    return QString::fromUtf8(text);
}

const QString kPassword = QStringLiteral("richtig Pferd");

QJsonObject dailyPlan(const char* name, const char* begin, const char* end, const QString& music)
{
    return {{QStringLiteral("PlanType"), kPlanTypeDaily}, {QStringLiteral("Name"), t(name)},
            {QStringLiteral("PlayDate"), kPlayDateDaily},  {QStringLiteral("BeginTime"), t(begin)},
            {QStringLiteral("EndTime"), t(end)},           {QStringLiteral("MusicUrl"), music}};
}

struct WebConsoleTest : ::testing::Test {
    Simulation sim{QDateTime(QDate(2025, 9, 1), QTime(7, 0))};
    QTemporaryDir musicDir;
    QString tone; // a real MP3 in the music folder
    QStringList problems, notes;
    std::unique_ptr<WebConsole> console;
    std::unique_ptr<WebClient> client;

    void SetUp() override
    {
        ASSERT_TRUE(sim.config.writeString(websettings::kSection, websettings::kPasswordHash,
                                           passwordhash::hash(kPassword.toUtf8())));
        ASSERT_TRUE(sim.config.writeString(websettings::kSection, websettings::kMusicFolder, musicDir.path()));
        tone = QDir(musicDir.path()).filePath(QStringLiteral("tone.mp3"));
        ASSERT_EQ(headless::makeTone(tone, 1), QString());
        QFile::remove(tone + QStringLiteral(".wav"));
        sim.model->formShow();
        console = std::make_unique<WebConsole>(
            *sim.model, sim.config, sim.clock, [this](const QString& text) { problems << text; },
            [this](const QString& text) { notes << text; });
        ASSERT_TRUE(console->start(QStringLiteral("127.0.0.1:0"))) << problems.join(QLatin1Char('\n')).toStdString();
        client = std::make_unique<WebClient>(QStringLiteral("http://127.0.0.1:%1").arg(console->port()));
    }

    QStringList storedPlanNames()
    {
        QStringList names;
        for (ResultTable r = sim.data.db().query(QStringLiteral("select PlanName from tb_Plan order by ID"));
             !r.eof(); r.next())
            names << r.fieldText(QStringLiteral("PlanName"));
        return names;
    }
    QStringList storedHolidays()
    {
        QStringList rows;
        for (ResultTable r = sim.data.db().query(QStringLiteral("select * from tb_Holiday order by ID"));
             !r.eof(); r.next())
            rows << r.fieldText(QStringLiteral("HolidayName")) + QLatin1Char(':')
                        + r.fieldText(QStringLiteral("Status"));
        return rows;
    }
    // An upload of `bytes` as a browser's form sends it.
    WebClient::Reply upload(const QString& fileName, const QByteArray& bytes, const QString& query = {})
    {
        const QByteArray boundary = "----zvboundary7MA4YWxkTrZu0gW";
        QByteArray body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\""
                          + fileName.toUtf8() + "\"\r\nContent-Type: audio/mpeg\r\n\r\n" + bytes + "\r\n--"
                          + boundary + "--\r\n";
        return client->send("POST", QStringLiteral("/api/music") + query, body,
                            "multipart/form-data; boundary=" + boundary);
    }
};

} // namespace

TEST_F(WebConsoleTest, EveryRouteButLoginAsksForASessionAndEveryChangeForItsToken)
{
    const std::pair<QByteArray, const char*> routes[] = {
        {"GET", "/api/state"},          {"GET", "/api/plans"},          {"POST", "/api/plans"},
        {"PUT", "/api/plans/1"},        {"DELETE", "/api/plans/1"},     {"POST", "/api/plans/1/enable"},
        {"GET", "/api/holidays"},       {"POST", "/api/holidays/1/disable"}, {"GET", "/api/log"},
        {"POST", "/api/playing/0/stop"}, {"GET", "/api/music"},         {"POST", "/api/music"},
        {"POST", "/api/logout"},        {"GET", "/api/nothing"},
    };
    const QByteArray plan = QJsonDocument(dailyPlan("早读", "08:00:00", "08:10:00", tone)).toJson();
    for (const auto& [method, path] : routes)
        EXPECT_EQ(client->send(method, t(path), plan).status, 401) << method.constData() << path;

    // The page itself is open to all: it holds the login form.
    const WebClient::Reply page = client->get(QStringLiteral("/"));
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.header("Content-Type").startsWith("text/html"));
    EXPECT_TRUE(page.body.contains("/api/login"));

    EXPECT_EQ(client->login(QStringLiteral("falsch")).status, 401);
    const WebClient::Reply login = client->login(kPassword);
    ASSERT_EQ(login.status, 200);
    const QByteArray cookie = login.header("Set-Cookie");
    EXPECT_TRUE(cookie.startsWith(WebApi::kSessionCookie + '='));
    for (const char* attribute : {"HttpOnly", "SameSite=Strict", "Path=/"})
        EXPECT_TRUE(cookie.contains(attribute)) << attribute;
    EXPECT_FALSE(cookie.contains("Secure"));
    EXPECT_FALSE(client->csrf.isEmpty());
    EXPECT_EQ(client->get(QStringLiteral("/api/state")).status, 200);

    // A change without the session's own token is refused and changes nothing.
    const QByteArray token = client->csrf;
    for (const QByteArray& wrong : {QByteArray(), QByteArray("0123"), QByteArray(token.size(), 'a')}) {
        client->csrf = wrong;
        for (const auto& [method, path] : routes) {
            if (method != "GET") {
                EXPECT_EQ(client->send(method, t(path), plan).status, 403) << method.constData() << path;
            }
        }
    }
    EXPECT_TRUE(storedPlanNames().isEmpty());

    // A cookie of another session, or none that was ever given, is no session.
    client->csrf = token;
    const QByteArray own = client->cookie;
    client->cookie = WebApi::kSessionCookie + '=' + QByteArray(64, 'f');
    EXPECT_EQ(client->get(QStringLiteral("/api/state")).status, 401);
    client->cookie = own;

    EXPECT_EQ(client->post(QStringLiteral("/api/logout")).status, 200);
    EXPECT_EQ(client->get(QStringLiteral("/api/state")).status, 401);
}

TEST_F(WebConsoleTest, WrongPasswordsBlockTheAddressForAMinuteAndSessionsEndAfterTwelveIdleHours)
{
    for (int i = 0; i < WebSessions::kMaxFailures; ++i)
        EXPECT_EQ(client->login(QStringLiteral("falsch")).status, 401) << i;
    const WebClient::Reply blocked = client->login(QStringLiteral("falsch"));
    EXPECT_EQ(blocked.status, 429);
    EXPECT_EQ(blocked.header("Retry-After"), "60");
    // Blocked means blocked: the right password is not even tried.
    sim.clock.advanceMs(59 * 1000);
    EXPECT_EQ(client->login(kPassword).status, 429);
    sim.clock.advanceMs(1000);
    ASSERT_EQ(client->login(kPassword).status, 200);

    // Wrong passwords spread wider than a minute apart never block.
    for (int i = 0; i < 2 * WebSessions::kMaxFailures; ++i) {
        sim.clock.advanceMs(15 * 1000);
        EXPECT_EQ(client->login(QStringLiteral("falsch")).status, 401) << i;
    }

    // Any use keeps a session; twelve hours without one ends it.
    ASSERT_EQ(client->login(kPassword).status, 200);
    sim.clock.advanceMs(WebSessions::kIdleLimitMs - 1000);
    EXPECT_EQ(client->get(QStringLiteral("/api/state")).status, 200);
    sim.clock.advanceMs(WebSessions::kIdleLimitMs - 1000);
    EXPECT_EQ(client->get(QStringLiteral("/api/plans")).status, 200);
    sim.clock.advanceMs(WebSessions::kIdleLimitMs);
    EXPECT_EQ(client->get(QStringLiteral("/api/state")).status, 401);
}

TEST_F(WebConsoleTest, PlansChangeThroughTheEditorsChecksAndARefusalStoresNothing)
{
    ASSERT_EQ(client->login(kPassword).status, 200);
    const WebClient::Reply added = client->post(QStringLiteral("/api/plans"), dailyPlan(" 早读 ", "08:00:00", "08:10:00", tone));
    ASSERT_EQ(added.status, 200) << added.body.constData();
    EXPECT_EQ(added.object().value(QStringLiteral("message")).toString(), planmessages::kAdded);

    const QJsonArray listed = client->get(QStringLiteral("/api/plans")).array();
    ASSERT_EQ(listed.size(), 1);
    const QJsonObject plan = listed.first().toObject();
    const qint64 id = plan.value(QStringLiteral("ID")).toInteger();
    EXPECT_GT(id, 0);
    EXPECT_EQ(plan.value(QStringLiteral("Name")).toString(), t("早读"));
    EXPECT_EQ(plan.value(QStringLiteral("PlanType")).toString(), kPlanTypeDaily);
    EXPECT_EQ(plan.value(QStringLiteral("Status")).toString(), kStatusEnabled);
    EXPECT_EQ(plan.value(QStringLiteral("BeginTime")).toString(), t("08:00:00"));
    EXPECT_EQ(plan.value(QStringLiteral("LimitBeginDate")).toString(), kUnlimited);

    // Each refusal in the editors' words (or the field's shape), and nothing stored.
    struct Refused {
        const char* what;
        QJsonObject body;
        QString error;
    };
    QJsonObject noName = dailyPlan("", "09:00:00", "09:10:00", tone);
    QJsonObject noMusic = dailyPlan("课间", "09:00:00", "09:10:00", QString());
    QJsonObject badTime = dailyPlan("课间", "9 Uhr", "09:10:00", tone);
    QJsonObject weekNoDay = dailyPlan("周会", "09:00:00", "09:10:00", tone);
    weekNoDay[QStringLiteral("PlanType")] = kPlanTypeWeekly;
    weekNoDay[QStringLiteral("PlayDate")] = kWeekPrefix;
    QJsonObject passed = dailyPlan("讲座", "06:00:00", "06:10:00", tone);
    passed[QStringLiteral("PlanType")] = kPlanTypeOnce;
    passed[QStringLiteral("PlayDate")] = t("2025-09-01");
    QJsonObject limits = dailyPlan("假期", "09:00:00", "09:10:00", tone);
    limits[QStringLiteral("LimitBeginDate")] = t("2025-09-10");
    limits[QStringLiteral("LimitEndDate")] = t("2025-09-01");
    QJsonObject notText = dailyPlan("课间", "09:00:00", "09:10:00", tone);
    notText[QStringLiteral("Name")] = 5;
    const Refused cases[] = {
        {"no name", noName, planmessages::kNoPlanName},
        {"no music", noMusic, planmessages::kNoMusic},
        {"end before begin", dailyPlan("课间", "09:10:00", "09:00:00", tone), planmessages::kEndNotAfterBegin},
        {"name taken", dailyPlan("早读", "09:00:00", "09:10:00", tone), planmessages::kNameTaken + t("早读")},
        {"limit order", limits, planmessages::kLimitOrder},
        {"passed", passed, planmessages::kOncePassed},
        {"no weekday", weekNoDay, {}},
        {"bad time", badTime, {}},
        {"not a text", notText, {}},
    };
    for (const Refused& c : cases) {
        const WebClient::Reply reply = client->post(QStringLiteral("/api/plans"), c.body);
        EXPECT_EQ(reply.status, 400) << c.what;
        if (!c.error.isEmpty())
            EXPECT_EQ(reply.error(), c.error) << c.what;
        else
            EXPECT_FALSE(reply.error().isEmpty()) << c.what;
    }
    EXPECT_EQ(client->send("POST", QStringLiteral("/api/plans"), "{\"Name\":").status, 400);
    EXPECT_EQ(storedPlanNames(), QStringList{t("早读")});

    // A warning the editors would ask about is answered with the question; asked again with
    // confirm, the plan is stored.
    const QJsonObject overlapping = dailyPlan("晨会", "08:05:00", "08:20:00", tone);
    const WebClient::Reply question = client->post(QStringLiteral("/api/plans"), overlapping);
    EXPECT_EQ(question.status, 409);
    EXPECT_TRUE(question.object().value(QStringLiteral("warning")).toString().contains(t("早读")));
    EXPECT_EQ(storedPlanNames(), QStringList{t("早读")});
    QJsonObject confirmed = overlapping;
    confirmed[QStringLiteral("confirm")] = true;
    EXPECT_EQ(client->post(QStringLiteral("/api/plans"), confirmed).status, 200);
    EXPECT_EQ(storedPlanNames(), (QStringList{t("早读"), t("晨会")}));

    // Edit, disable, enable, delete, each on the one plan named by its ID.
    const QString path = QStringLiteral("/api/plans/%1").arg(id);
    QJsonObject edited = dailyPlan("早读", "07:50:00", "07:55:00", tone);
    const WebClient::Reply edit = client->put(path, edited);
    EXPECT_EQ(edit.status, 200) << edit.body.constData();
    EXPECT_EQ(edit.object().value(QStringLiteral("message")).toString(), planmessages::kEdited);
    EXPECT_EQ(client->put(path, dailyPlan("晨会", "07:50:00", "07:55:00", tone)).error(),
              planmessages::kNameTaken + t("晨会"));
    QJsonObject otherType = edited;
    otherType[QStringLiteral("PlanType")] = kPlanTypeMonthly;
    EXPECT_EQ(client->put(path, otherType).status, 400);
    EXPECT_EQ(client->post(path + QStringLiteral("/disable")).status, 200);
    EXPECT_EQ(sim.storedStatus(QString::number(id)), kStatusDisabled);
    EXPECT_EQ(client->post(path + QStringLiteral("/enable")).status, 200);
    EXPECT_EQ(sim.storedStatus(QString::number(id)), kStatusEnabled);
    const QJsonObject after = client->get(QStringLiteral("/api/plans")).array().first().toObject();
    EXPECT_EQ(after.value(QStringLiteral("BeginTime")).toString(), t("07:50:00"));
    EXPECT_EQ(client->send("DELETE", path).status, 200);
    EXPECT_EQ(storedPlanNames(), QStringList{t("晨会")});
    // A plan that is gone, or an ID that names none.
    for (const QString& gone : {path, QStringLiteral("/api/plans/x1"), QStringLiteral("/api/plans/0")}) {
        EXPECT_EQ(client->send("DELETE", gone).status, 404) << gone.toStdString();
        EXPECT_EQ(client->post(gone + QStringLiteral("/enable")).status, 404) << gone.toStdString();
        EXPECT_EQ(client->put(gone, edited).status, 404) << gone.toStdString();
    }
}

TEST_F(WebConsoleTest, HolidaysChangeThroughTheEditorsChecks)
{
    ASSERT_EQ(client->login(kPassword).status, 200);
    const auto holiday = [](const char* name, const char* begin, const char* end) {
        return QJsonObject{{QStringLiteral("Name"), t(name)},
                           {QStringLiteral("BeginDate"), t(begin)},
                           {QStringLiteral("EndDate"), t(end)}};
    };
    const WebClient::Reply added = client->post(QStringLiteral("/api/holidays"), holiday("国庆", "2025-10-01", "2025-10-07"));
    ASSERT_EQ(added.status, 200) << added.body.constData();
    EXPECT_EQ(added.object().value(QStringLiteral("message")).toString(), planmessages::kHolidayAdded);
    const struct {
        QJsonObject body;
        QString error;
    } refused[] = {
        {holiday("", "2025-10-01", "2025-10-07"), planmessages::kNoHolidayName},
        {holiday("中秋", "2025-10-07", "2025-10-01"), planmessages::kHolidayDateOrder},
        {holiday("国庆", "2025-11-01", "2025-11-02"), planmessages::kHolidayNameTaken + t("国庆")},
        {holiday("中秋", "morgen", "2025-10-01"), {}},
    };
    for (const auto& c : refused) {
        const WebClient::Reply reply = client->post(QStringLiteral("/api/holidays"), c.body);
        EXPECT_EQ(reply.status, 400);
        if (!c.error.isEmpty()) {
            EXPECT_EQ(reply.error(), c.error);
        }
    }
    EXPECT_EQ(storedHolidays(), QStringList{t("国庆:已启用")});

    const QJsonObject listed = client->get(QStringLiteral("/api/holidays")).array().first().toObject();
    EXPECT_EQ(listed.value(QStringLiteral("BeginDate")).toString(), t("2025-10-01"));
    const QString path = QStringLiteral("/api/holidays/%1").arg(listed.value(QStringLiteral("ID")).toInteger());
    EXPECT_EQ(client->put(path, holiday("国庆节", "2025-10-01", "2025-10-08")).status, 200);
    EXPECT_EQ(client->post(path + QStringLiteral("/disable")).status, 200);
    EXPECT_EQ(storedHolidays(), QStringList{t("国庆节:已禁用")});
    EXPECT_EQ(client->send("DELETE", path).status, 200);
    EXPECT_TRUE(storedHolidays().isEmpty());
    EXPECT_EQ(client->send("DELETE", path).status, 404);
}

TEST_F(WebConsoleTest, StateShowsTheNextBellTodayAndThePlayingListWhoseRowsStop)
{
    sim.addPlan(kPlanTypeDaily, t("早读"), kPlayDateDaily, t("07:00:10"), t("07:30:00"), tone);
    sim.addPlan(kPlanTypeDaily, t("午休"), kPlayDateDaily, t("12:00:00"), t("12:30:00"), tone);
    sim.model->formShow();
    ASSERT_EQ(client->login(kPassword).status, 200);

    QJsonObject state = client->get(QStringLiteral("/api/state")).object();
    EXPECT_EQ(state.value(QStringLiteral("now")).toString(), t("2025-09-01 07:00:00"));
    const QJsonObject next = state.value(QStringLiteral("next")).toObject();
    EXPECT_EQ(next.value(QStringLiteral("time")).toString(), t("2025-09-01 07:00:10"));
    EXPECT_EQ(next.value(QStringLiteral("name")).toString(), t("早读"));
    EXPECT_EQ(next.value(QStringLiteral("type")).toString(), kPlanTypeDaily);
    EXPECT_EQ(next.value(QStringLiteral("file")).toString(), tone);
    EXPECT_EQ(state.value(QStringLiteral("today")).toArray().size(), 2);

    sim.runUntil(QDateTime(QDate(2025, 9, 1), QTime(7, 0, 12)));
    sim.model->tmrDateTimeTimer(); // the second's tick, which looks for the next bell anew
    state = client->get(QStringLiteral("/api/state")).object();
    EXPECT_EQ(state.value(QStringLiteral("next")).toObject().value(QStringLiteral("name")).toString(), t("午休"));
    const QJsonArray today = state.value(QStringLiteral("today")).toArray();
    ASSERT_EQ(today.size(), 2);
    EXPECT_TRUE(today.at(0).toObject().value(QStringLiteral("rung")).toBool());
    EXPECT_FALSE(today.at(1).toObject().value(QStringLiteral("rung")).toBool());
    const QJsonArray playing = state.value(QStringLiteral("playing")).toArray();
    ASSERT_EQ(playing.size(), 1);
    EXPECT_EQ(playing.first().toObject().value(QStringLiteral("Name")).toString(), t("早读"));
    EXPECT_EQ(playing.first().toObject().value(QStringLiteral("Status")).toString(), kStatusPlaying);

    EXPECT_EQ(client->post(QStringLiteral("/api/playing/1/stop")).status, 404);
    EXPECT_EQ(client->post(QStringLiteral("/api/playing/x/stop")).status, 404);
    EXPECT_EQ(client->post(QStringLiteral("/api/playing/0/stop")).status, 200);
    EXPECT_TRUE(sim.model->queue().isEmpty());
    EXPECT_EQ(sim.logRecords(), QStringList{t("早读:用户终止播放")});

    const QJsonArray log = client->get(QStringLiteral("/api/log")).array();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.first().toObject().value(QStringLiteral("Name")).toString(), t("早读"));
    EXPECT_EQ(log.first().toObject().value(QStringLiteral("Status")).toString(), kStatusStoppedByUser);
    EXPECT_TRUE(log.first().toObject().value(QStringLiteral("CreateTime")).toString().startsWith(t("2025-09-01")));
    // Today's log, or all of it.
    sim.clock.set(QDateTime(QDate(2025, 9, 2), QTime(6, 0)));
    ASSERT_EQ(client->login(kPassword).status, 200); // the session has sat idle for too long
    EXPECT_TRUE(client->get(QStringLiteral("/api/log")).array().isEmpty());
    EXPECT_EQ(client->get(QStringLiteral("/api/log?all=1")).array().size(), 1);
}

TEST_F(WebConsoleTest, UploadsKeepOnlyMp3UnderACleanNameAndReplaceOnlyWhenAsked)
{
    ASSERT_EQ(client->login(kPassword).status, 200);
    QFile toneFile(tone);
    ASSERT_TRUE(toneFile.open(QIODevice::ReadOnly));
    const QByteArray mp3 = toneFile.readAll();
    const QDir music(musicDir.path());

    const struct {
        const char* sent;
        const char* stored;
    } names[] = {
        {"铃声.mp3", "铃声.mp3"},
        {"../../etc/evil.mp3", "evil.mp3"},
        {"C:\\Users\\a\\win.MP3", "win.mp3"},
        {".hidden.mp3", "hidden.mp3"},
        {"no suffix", "no suffix.mp3"},
        {"..\x01tab\tbell.mp3", "tabbell.mp3"},
    };
    for (const auto& name : names) {
        const WebClient::Reply reply = upload(t(name.sent), mp3);
        EXPECT_EQ(reply.status, 200) << name.sent << reply.body.constData();
        EXPECT_EQ(reply.object().value(QStringLiteral("name")).toString(), t(name.stored)) << name.sent;
        EXPECT_TRUE(music.exists(t(name.stored))) << name.sent;
    }
    EXPECT_EQ(upload(QStringLiteral(".."), mp3).status, 400);
    // Long names are cut to what a file name may hold, in whole characters.
    const WebClient::Reply longName = upload(QString(300, QChar(0x94C3)) + QStringLiteral(".mp3"), mp3);
    ASSERT_EQ(longName.status, 200);
    const QString cut = longName.object().value(QStringLiteral("name")).toString();
    EXPECT_LE(cut.toUtf8().size(), 255);
    EXPECT_TRUE(cut.endsWith(QStringLiteral(".mp3")));
    EXPECT_TRUE(music.exists(cut));
    EXPECT_EQ(upload(QStringLiteral("/"), mp3).status, 400);

    // Never replaced unasked.
    QByteArray longer = mp3 + mp3;
    const WebClient::Reply again = upload(t("铃声.mp3"), longer);
    EXPECT_EQ(again.status, 409);
    EXPECT_TRUE(again.object().value(QStringLiteral("exists")).toBool());
    EXPECT_EQ(QFileInfo(music.filePath(t("铃声.mp3"))).size(), mp3.size());
    EXPECT_EQ(upload(t("铃声.mp3"), longer, QStringLiteral("?replace=1")).status, 200);
    EXPECT_EQ(QFileInfo(music.filePath(t("铃声.mp3"))).size(), longer.size());

    // Not MP3 to the decoder: not kept, whatever its name or first bytes say.
    QByteArray fakeId3 = "ID3" + QByteArray(4096, 'x');
    for (const QByteArray& bytes : {QByteArray("just text"), fakeId3, QByteArray()}) {
        const WebClient::Reply reply = upload(QStringLiteral("fake.mp3"), bytes);
        EXPECT_EQ(reply.status, 400);
        EXPECT_TRUE(reply.error().contains(planmessages::kMusicFileNotMp3)) << reply.body.constData();
    }
    EXPECT_FALSE(music.exists(QStringLiteral("fake.mp3")));

    // Larger than 50 MB: refused, nothing written.
    const WebClient::Reply tooLarge = upload(QStringLiteral("big.mp3"), mp3 + QByteArray(WebApi::kMaxUploadBytes, '\0'));
    EXPECT_EQ(tooLarge.status, 413);
    EXPECT_FALSE(music.exists(QStringLiteral("big.mp3")));
    EXPECT_EQ(client->send("POST", QStringLiteral("/api/music"), "not a form", "text/plain").status, 400);

    // The listing: the MP3 files, no staging leftovers, no hidden files.
    QStringList listed;
    for (const QJsonValue& file : client->get(QStringLiteral("/api/music")).object().value(QStringLiteral("files")).toArray())
        listed << file.toObject().value(QStringLiteral("name")).toString();
    listed.sort();
    QStringList expected{cut, t("tabbell.mp3"), t("no suffix.mp3"), t("evil.mp3"), t("hidden.mp3"), t("tone.mp3"), t("win.mp3"), t("铃声.mp3")};
    expected.sort();
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(music.entryList(QDir::Files | QDir::Hidden).size(), expected.size());
}

TEST(WebConsoleStart, RefusesWithoutAPasswordOrAUsableAddressAndWarnsOffLoopbackWithoutTls)
{
    Simulation sim(QDateTime(QDate(2025, 9, 1), QTime(7, 0)));
    QStringList problems, notes;
    const auto consoleOn = [&](const QString& listen) {
        problems.clear();
        notes.clear();
        auto console = std::make_unique<WebConsole>(
            *sim.model, sim.config, sim.clock, [&](const QString& text) { problems << text; },
            [&](const QString& text) { notes << text; });
        console->start(listen);
        return console;
    };
    // Off unless asked for.
    EXPECT_EQ(consoleOn(QString())->port(), 0);
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(consoleOn(QStringLiteral("127.0.0.1:0"))->port(), 0);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().contains(QStringLiteral("web-password")));

    ASSERT_TRUE(sim.config.writeString(websettings::kSection, websettings::kPasswordHash,
                                       passwordhash::hash("x")));
    for (const char* bad : {"127.0.0.1", "127.0.0.1:", "127.0.0.1:70000", "nowhere:80", "::1:80", "1.2.3:80"}) {
        EXPECT_EQ(consoleOn(t(bad))->port(), 0) << bad;
        EXPECT_EQ(problems.size(), 1) << bad;
    }
    const auto loopback = consoleOn(QStringLiteral("127.0.0.1:0"));
    EXPECT_NE(loopback->port(), 0);
    EXPECT_TRUE(problems.isEmpty());
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes.first().contains(QStringLiteral("http://127.0.0.1:%1/").arg(loopback->port())));
    // The same port twice cannot be had.
    EXPECT_EQ(consoleOn(QStringLiteral("127.0.0.1:%1").arg(loopback->port()))->port(), 0);

    // [Web] Listen= when no address is given; any address but loopback warns of clear text.
    ASSERT_TRUE(sim.config.writeString(websettings::kSection, websettings::kListen, QStringLiteral("0.0.0.0:0")));
    const auto open = consoleOn(QString());
    EXPECT_NE(open->port(), 0);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().contains(QStringLiteral("TLS")));

    const std::pair<const char*, quint16> parsed[] = {{":8080", 8080}, {"8080", 8080}, {"localhost:1", 1}, {"[::1]:2", 2}};
    for (const auto& [text, port] : parsed) {
        const std::optional<WebConsole::Address> address = WebConsole::parseListen(t(text));
        ASSERT_TRUE(address) << text;
        EXPECT_TRUE(address->host.isLoopback()) << text;
        EXPECT_EQ(address->port, port) << text;
    }
}

TEST(WebPassword, IsAskedTwiceOnATerminalOnceFromAPipeAndStoredOnlyAsAHash)
{
    TempData data;
    const IniFile config(data.configPath());
    const auto set = [&](const QString& input, bool terminal, QString* prompts = nullptr) {
        QString in = input, prompt, err;
        QTextStream inStream(&in), promptStream(&prompt), errStream(&err);
        const int status = setWebPassword(data.dir(), inStream, terminal, promptStream, errStream);
        if (prompts)
            *prompts = prompt;
        return status;
    };
    const auto stored = [&] { return config.readString(websettings::kSection, websettings::kPasswordHash); };

    QString prompts;
    EXPECT_EQ(set(QStringLiteral("eins\nzwei\n"), true, &prompts), 1);
    EXPECT_EQ(prompts.count(QLatin1Char(':')), 2);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(set(QStringLiteral("\n"), false), 1);
    EXPECT_EQ(set(QString(), true), 1);
    EXPECT_TRUE(stored().isEmpty());

    EXPECT_EQ(set(QStringLiteral("geheim 密码\ngeheim 密码\n"), true), 0);
    const QString first = stored();
    EXPECT_TRUE(first.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(passwordhash::verify(first, t("geheim 密码").toUtf8()));
    EXPECT_FALSE(passwordhash::verify(first, "geheim"));

    // From a pipe: one line, no prompt; salted, so the same password hashes anew.
    EXPECT_EQ(set(QStringLiteral("geheim 密码\r\n"), false, &prompts), 0);
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_NE(stored(), first);
    EXPECT_TRUE(passwordhash::verify(stored(), t("geheim 密码").toUtf8()));
    QFile file(data.configPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("geheim"));
    EXPECT_EQ(QFileInfo(data.configPath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST(WebConsoleTls, ServesHttpsOnlyWithTheCertificateAndMarksTheCookieSecure)
{
    Simulation sim(QDateTime(QDate(2025, 9, 1), QTime(7, 0)));
    const QString key = QDir(sim.data.dir()).filePath(QStringLiteral("key.pem"));
    const QString certificate = QDir(sim.data.dir()).filePath(QStringLiteral("cert.pem"));
    QString output;
    ASSERT_EQ(headless::run(QStringLiteral("openssl"),
                            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                             QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), key,
                             QStringLiteral("-out"), certificate, QStringLiteral("-days"), QStringLiteral("2"),
                             QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
                            &output),
              0)
        << output.toStdString();
    ASSERT_TRUE(sim.config.writeString(websettings::kSection, websettings::kPasswordHash,
                                       passwordhash::hash(kPassword.toUtf8())));
    QStringList problems;
    const auto consoleOn = [&](const QString& listen) {
        problems.clear();
        auto console = std::make_unique<WebConsole>(
            *sim.model, sim.config, sim.clock, [&](const QString& text) { problems << text; },
            [](const QString&) {});
        console->start(listen);
        return console;
    };

    // Half a TLS setting, or files that hold none, start nothing.
    ASSERT_TRUE(sim.config.writeString(websettings::kSection, websettings::kCertificate, certificate));
    EXPECT_EQ(consoleOn(QStringLiteral("127.0.0.1:0"))->port(), 0);
    EXPECT_EQ(problems.size(), 1);
    ASSERT_TRUE(sim.config.writeString(websettings::kSection, websettings::kKey, sim.data.configPath()));
    EXPECT_EQ(consoleOn(QStringLiteral("127.0.0.1:0"))->port(), 0);
    EXPECT_EQ(problems.size(), 1);

    ASSERT_TRUE(sim.config.writeString(websettings::kSection, websettings::kKey, key));
    // With TLS any address may be used without a warning.
    const auto console = consoleOn(QStringLiteral("0.0.0.0:0"));
    ASSERT_NE(console->port(), 0) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(console->secure());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();

    WebClient plain(QStringLiteral("http://127.0.0.1:%1").arg(console->port()));
    EXPECT_NE(plain.login(kPassword).status, 200);
    WebClient client(QStringLiteral("https://127.0.0.1:%1").arg(console->port()));
    const WebClient::Reply login = client.login(kPassword);
    ASSERT_EQ(login.status, 200);
    EXPECT_TRUE(login.header("Set-Cookie").contains("; Secure"));
    EXPECT_EQ(client.get(QStringLiteral("/api/state")).status, 200);
}
