// The web console over a real loopback socket: who may use it, what each route answers and
// refuses, and what reaches the store and the music folder.
#include "console/schedulercontrol.h"
#include "service/planmessages.h"
#include "settings/inifile.h"
#include "store/statements.h"
#include "store/vocabulary.h"
#include "support/headlessprocess.h"
#include "support/simulation.h"
#include "support/webclient.h"
#include "web/passwordhash.h"
#include "web/httpserver.h"
#include "web/webapi.h"
#include "web/webconsole.h"
#include "web/webplans.h"
#include "web/webpassword.h"
#include "web/websessions.h"
#include "web/websettings.h"
#include "support/testtexts.h"

#include <QDir>
#include <QFile>
#include <QHttpPart>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace vocab;

namespace {


// Holds a space on purpose; `SetUp` stores only its hash, and the login tests send it in clear.
const QString kPassword = QStringLiteral("richtig Pferd");

// A body for `/api/plans` in the field names the console reads and lists. Tests copy it and then
// overwrite `PlanType`, `PlayDate`, `Name` or the limit fields to build other kinds of plan.
QJsonObject dailyPlan(const char* name, const char* begin, const char* end, const QString& music)
{
    return {{QStringLiteral("PlanType"), kPlanTypeDaily}, {QStringLiteral("Name"), t(name)},
            {QStringLiteral("PlayDate"), kPlayDateDaily},  {QStringLiteral("BeginTime"), t(begin)},
            {QStringLiteral("EndTime"), t(end)},           {QStringLiteral("MusicUrl"), music}};
}

// The console as its own process runs it, on a connection of its own to the simulation's store,
// reaching the simulated scheduler through the scheduler's real control socket.
struct ConsoleBeside {
    // Opens a second `Database` on the simulation's store file with the test key, and puts a
    // `SchedulerControl` over the simulated model. The console is built only after `listen` has
    // run, and is given that socket's path, so the state and stop routes reach the model the
    // simulation drives. Both callbacks capture `this`, so `problems` and `notes` collect whatever
    // the console reports.
    explicit ConsoleBeside(Simulation& sim)
        : db(sim.data.databasePath(), [] { return TempData::kKey; }), control(*sim.model, sim.data.dir())
    {
        EXPECT_TRUE(control.listen()) << control.errorText().toStdString();
        console = std::make_unique<WebConsole>(
            db, sim.config, sim.clock, SchedulerControl::socketPath(sim.data.dir()),
            [this](const QString& text) { problems << text; }, [this](const QString& text) { notes << text; });
    }
    // Clears both lists so each start's reports can be counted on their own, and stops first so
    // that a restart replaces the previous listener. A returned `port()` of 0 means the start was
    // refused.
    WebConsole& start(const QString& listen)
    {
        problems.clear();
        notes.clear();
        console->stop();
        console->start(listen);
        return *console;
    }
    Database db;
    SchedulerControl control;
    QStringList problems, notes;
    std::unique_ptr<WebConsole> console;
};

// A raw client for what a browser never sends: headers without their body, idle connections.
struct RawConnection {
    // From `from`, an address of 127.0.0.0/8, so that one machine can be several clients.
    explicit RawConnection(quint16 port, const char* from = "127.0.0.1")
    {
        // The constructor never throws; a failed socket or connect only leaves `connected` false,
        // which the tests assert.
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in source{};
        source.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &source.sin_addr);
        (void)!::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
        // Binding before connect fixes the source address, so the server sees each 127.x address
        // as a separate peer. That is how one machine stands in for several clients in the limit
        // tests.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() { ::close(fd); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    // `MSG_NOSIGNAL` makes a send to a connection the server has closed fail with an error instead
    // of raising SIGPIPE in the test process.
    void send(const QByteArray& bytes) { (void)!::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL); }
    // What the server says within `ms`; empty when it says nothing or hangs up.
    QByteArray read(int ms = 5000)
    {
        // Waits up to `ms` for data, then takes a single `recv`. A timeout, a hang-up (`recv`
        // returns 0) or an error all come back empty, so callers cannot tell silence from a close.
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, ms) <= 0)
            return {};
        // Returns at most the first 4096 bytes that arrived, which is enough for the status lines
        // and short bodies the tests look at.
        QByteArray buffer(4096, '\0');
        const ssize_t got = ::recv(fd, buffer.data(), size_t(buffer.size()), 0);
        return got > 0 ? buffer.left(got) : QByteArray();
    }
    int fd = -1;
    bool connected = false;
};

struct WebConsoleTest : ::testing::Test {
    // Every clock check in the tests below counts from 07:00 on 2025-09-01, a Monday.
    Simulation sim{QDateTime(QDate(2025, 9, 1), QTime(7, 0))};
    QTemporaryDir musicDir;
    QString tone; // a real MP3 in the music folder
    std::unique_ptr<ConsoleBeside> web;
    std::unique_ptr<WebClient> client;

    void SetUp() override
    {
        // The password hash and the music folder have to be in the config before the console
        // starts; `WebConsoleStart` shows that a start without a password is refused.
        ASSERT_TRUE(sim.config.writeString(websettings::kSection, websettings::kPasswordHash,
                                           passwordhash::hash(kPassword.toUtf8())));
        ASSERT_TRUE(sim.config.writeString(websettings::kSection, websettings::kMusicFolder, musicDir.path()));
        tone = QDir(musicDir.path()).filePath(QStringLiteral("tone.mp3"));
        // `makeTone` returns an empty text on success.
        ASSERT_EQ(headless::makeTone(tone, 1), QString());
        // Removing the `.wav` leaves `tone.mp3` as the folder's only file, which the upload test
        // relies on when it counts every file in the folder.
        QFile::remove(tone + QStringLiteral(".wav"));
        // The model is loaded before the control socket is built over it.
        sim.model->loadAll();
        web = std::make_unique<ConsoleBeside>(sim);
        // Port 0 lets the system choose one. A zero from `port()` means the start failed, and the
        // console's reported problems are printed.
        ASSERT_NE(web->start(QStringLiteral("127.0.0.1:0")).port(), 0) << web->problems.join(QLatin1Char('\n')).toStdString();
        client = std::make_unique<WebClient>(QStringLiteral("http://127.0.0.1:%1").arg(port()));
    }
    quint16 port() const { return web->console->port(); }
    // Returns only the `rows` array of one page; `query` passes offset and limit.
    QJsonArray planRows(const QString& query = {})
    {
        return client->get(QStringLiteral("/api/plans") + query).object().value(QStringLiteral("rows")).toArray();
    }

    // Reads the store directly rather than through the console, so the tests see what was really
    // written.
    QStringList storedPlanNames()
    {
        QStringList names;
        for (ResultTable r = sim.data.db().query(QStringLiteral("select PlanName from tb_Plan order by ID"));
             !r.eof(); r.next())
            names << r.fieldText(QStringLiteral("PlanName"));
        return names;
    }
    // Each holiday appears as "name:status" in ID order.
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
        // The fixed boundary only has to be absent from the bytes sent; the test tones and fake
        // files do not contain it.
        const QByteArray boundary = "----zvboundary7MA4YWxkTrZu0gW";
        QByteArray body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\""
                          + fileName.toUtf8() + "\"\r\nContent-Type: audio/mpeg\r\n\r\n" + bytes + "\r\n--"
                          + boundary + "--\r\n";
        // The one part is named "file" and is sent as `audio/mpeg` whatever it holds, so only the
        // server's own check decides whether it is MP3. `query` carries `?replace=1`.
        return client->send("POST", QStringLiteral("/api/music") + query, body,
                            "multipart/form-data; boundary=" + boundary);
    }
};

} // namespace

TEST_F(WebConsoleTest, EveryRouteButLoginAsksForASessionAndEveryChangeForItsToken)
{
    // The same JSON body goes to every route, including an unknown path, so a 401 comes before any
    // route is matched or any body is read.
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
    // Expects the cookie to be HttpOnly, SameSite=Strict and scoped to the whole site. It is not
    // Secure over plain HTTP; the TLS test checks the opposite.
    EXPECT_TRUE(cookie.startsWith(WebApi::kSessionCookie + '='));
    for (const char* attribute : {"HttpOnly", "SameSite=Strict", "Path=/"})
        EXPECT_TRUE(cookie.contains(attribute)) << attribute;
    EXPECT_FALSE(cookie.contains("Secure"));
    EXPECT_FALSE(client->csrf.isEmpty());
    EXPECT_EQ(client->get(QStringLiteral("/api/state")).status, 200);

    // A change without the session's own token is refused and changes nothing.
    const QByteArray token = client->csrf;
    // Tries an empty token, a short one, and one of the right length but the wrong bytes.
    for (const QByteArray& wrong : {QByteArray(), QByteArray("0123"), QByteArray(token.size(), 'a')}) {
        client->csrf = wrong;
        for (const auto& [method, path] : routes) {
            // Only changing routes need the token; logout among them also gets 403.
            if (method != "GET") {
                EXPECT_EQ(client->send(method, t(path), plan).status, 403) << method.constData() << path;
            }
        }
    }
    // None of the 403 answers reached the store.
    EXPECT_TRUE(storedPlanNames().isEmpty());

    // A cookie of another session, or none that was ever given, is no session.
    client->csrf = token;
    const QByteArray own = client->cookie;
    // A cookie of the right shape whose value was never handed out.
    client->cookie = WebApi::kSessionCookie + '=' + QByteArray(64, 'f');
    EXPECT_EQ(client->get(QStringLiteral("/api/state")).status, 401);
    client->cookie = own;

    EXPECT_EQ(client->post(QStringLiteral("/api/logout")).status, 200);
    EXPECT_EQ(client->get(QStringLiteral("/api/state")).status, 401);
}

TEST_F(WebConsoleTest, WrongPasswordsBlockTheAddressForAMinuteAndSessionsEndAfterTwelveIdleHours)
{
    // A second apart: within the limit of checks in all.
    for (int i = 0; i < WebSessions::kMaxFailures; ++i) {
        sim.clock.advanceMs(1000);
        EXPECT_EQ(client->login(QStringLiteral("falsch")).status, 401) << i;
    }
    sim.clock.advanceMs(1000);
    const WebClient::Reply blocked = client->login(QStringLiteral("falsch"));
    EXPECT_EQ(blocked.status, 429);
    // The block lasts 60 seconds: at 59 the right password is still refused, and at 60 it is
    // accepted.
    EXPECT_EQ(blocked.header("Retry-After"), "60");
    // Blocked means blocked: the right password is not even tried.
    sim.clock.advanceMs(59 * 1000);
    EXPECT_EQ(client->login(kPassword).status, 429);
    sim.clock.advanceMs(1000);
    ASSERT_EQ(client->login(kPassword).status, 200);

    // Wrong passwords spread wider than a minute apart never block.
    for (int i = 0; i < 2 * WebSessions::kMaxFailures; ++i) {
        // 2 × `kMaxFailures` failures 15 seconds apart never reach the block.
        sim.clock.advanceMs(15 * 1000);
        EXPECT_EQ(client->login(QStringLiteral("falsch")).status, 401) << i;
    }

    // Any use keeps a session; twelve hours without one ends it.
    ASSERT_EQ(client->login(kPassword).status, 200);
    // Each request restarts the idle count: two waits of nearly `kIdleLimitMs` with a request
    // between them keep the session. A full `kIdleLimitMs` without a request ends it.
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
    // The spaces around the name are trimmed; the listed name below has none.
    const WebClient::Reply added = client->post(QStringLiteral("/api/plans"), dailyPlan(" 早读 ", "08:00:00", "08:10:00", tone));
    ASSERT_EQ(added.status, 200) << added.body.constData();
    EXPECT_EQ(added.object().value(QStringLiteral("message")).toString(), planmessages::added());

    const QJsonArray listed = planRows();
    ASSERT_EQ(listed.size(), 1);
    const QJsonObject plan = listed.first().toObject();
    const qint64 id = plan.value(QStringLiteral("ID")).toInteger();
    EXPECT_GT(id, 0);
    EXPECT_EQ(plan.value(QStringLiteral("Name")).toString(), t("早读"));
    EXPECT_EQ(plan.value(QStringLiteral("PlanType")).toString(), kPlanTypeDaily);
    EXPECT_EQ(plan.value(QStringLiteral("Status")).toString(), kStatusEnabled);
    EXPECT_EQ(plan.value(QStringLiteral("BeginTime")).toString(), t("08:00:00"));
    // A plan sent without limit dates is stored as unlimited.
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
    // The empty name is overwritten at once; this body tests a name of 100000 characters.
    QJsonObject longName = dailyPlan("", "09:00:00", "09:10:00", tone);
    longName[QStringLiteral("Name")] = QString(100000, QLatin1Char('x'));
    QJsonObject nulName = dailyPlan("", "09:00:00", "09:10:00", tone);
    nulName[QStringLiteral("Name")] = t("课") + QChar(0) + t("间");
    // The config file in the data folder is a real file outside the music folder.
    const QString elsewhere = QDir(sim.data.dir()).filePath(QStringLiteral("Config.ini"));
    // Cases whose error is empty are checked only for some error text, because their refusal comes
    // from the field's shape rather than from an editor's message.
    const Refused cases[] = {
        {"no name", noName, planmessages::noPlanName()},
        {"no music", noMusic, planmessages::noMusic()},
        {"end before begin", dailyPlan("课间", "09:10:00", "09:00:00", tone), planmessages::endNotAfterBegin()},
        {"name taken", dailyPlan("早读", "09:00:00", "09:10:00", tone), planmessages::nameTaken() + t("早读")},
        {"limit order", limits, planmessages::limitOrder()},
        {"passed", passed, planmessages::oncePassed()},
        {"no weekday", weekNoDay, {}},
        {"bad time", badTime, {}},
        {"hours and minutes past the day", dailyPlan("课间", "24:00", "24:10", tone), {}},
        {"not a text", notText, {}},
        {"a name longer than the store's", longName, {}},
        {"a NUL in the name", nulName, {}},
        // A file outside the music folder is refused without a look at it.
        {"music elsewhere", dailyPlan("课间", "09:00:00", "09:10:00", elsewhere),
         t("音乐文件须在音乐文件夹 %1 中，或已被某个计划使用").arg(QDir::cleanPath(musicDir.path()))},
        {"music under a folder beside", dailyPlan("课间", "09:00:00", "09:10:00", musicDir.path() + t("2/x.mp3")),
         t("音乐文件须在音乐文件夹 %1 中，或已被某个计划使用").arg(QDir::cleanPath(musicDir.path()))},
    };
    for (const Refused& c : cases) {
        const WebClient::Reply reply = client->post(QStringLiteral("/api/plans"), c.body);
        EXPECT_EQ(reply.status, 400) << c.what;
        if (!c.error.isEmpty())
            EXPECT_EQ(reply.error(), c.error) << c.what;
        else
            EXPECT_FALSE(reply.error().isEmpty()) << c.what;
    }
    // A JSON body cut off partway through is refused as well.
    EXPECT_EQ(client->send("POST", QStringLiteral("/api/plans"), "{\"Name\":").status, 400);
    EXPECT_EQ(storedPlanNames(), QStringList{t("早读")});
    // A file a plan already uses may be used again, wherever it lies.
    sim.addPlan(kPlanTypeDaily, t("放学"), kPlayDateDaily, t("17:00:00"), t("17:10:00"), elsewhere);
    // Without this advance the console would answer from the plan list it read before, and would
    // not know of the new plan.
    sim.clock.advanceMs(WebPlans::kFreshMs); // the console reads the store again
    QJsonObject again = dailyPlan("放学铃", "17:30:00", "17:40:00", elsewhere);
    again[QStringLiteral("confirm")] = true;
    EXPECT_EQ(client->post(QStringLiteral("/api/plans"), again).status, 200);
    // Deletes both plans whose names begin with 放学, so the later name lists hold only the plans
    // this test adds.
    sim.data.exec(QStringLiteral("delete from tb_Plan where PlanName like '放学%'"));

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

    // Edit, disable, enable, delete, each on the one plan named by its ID. Times without seconds,
    // as a browser's time input gives them, are whole minutes.
    const QString path = QStringLiteral("/api/plans/%1").arg(id);
    // "07:50" and "07:55" are stored as "07:50:00" and "07:55:00", as the listing below shows.
    QJsonObject edited = dailyPlan("早读", "07:50", "07:55", tone);
    const WebClient::Reply edit = client->put(path, edited);
    EXPECT_EQ(edit.status, 200) << edit.body.constData();
    EXPECT_EQ(edit.object().value(QStringLiteral("message")).toString(), planmessages::edited());
    EXPECT_EQ(client->put(path, dailyPlan("晨会", "07:50:00", "07:55:00", tone)).error(),
              planmessages::nameTaken() + t("晨会"));
    QJsonObject otherType = edited;
    otherType[QStringLiteral("PlanType")] = kPlanTypeMonthly;
    // The same body with a monthly type is refused.
    EXPECT_EQ(client->put(path, otherType).status, 400);
    EXPECT_EQ(client->post(path + QStringLiteral("/disable")).status, 200);
    EXPECT_EQ(sim.storedStatus(QString::number(id)), kStatusDisabled);
    EXPECT_EQ(client->post(path + QStringLiteral("/enable")).status, 200);
    EXPECT_EQ(sim.storedStatus(QString::number(id)), kStatusEnabled);
    // The first row listed is the edited plan.
    const QJsonObject after = planRows().first().toObject();
    EXPECT_EQ(after.value(QStringLiteral("BeginTime")).toString(), t("07:50:00"));
    EXPECT_EQ(after.value(QStringLiteral("EndTime")).toString(), t("07:55:00"));
    EXPECT_EQ(client->send("DELETE", path).status, 200);
    EXPECT_EQ(storedPlanNames(), QStringList{t("晨会")});
    // A plan that is gone, or an ID that names none.
    for (const QString& gone : {path, QStringLiteral("/api/plans/x1"), QStringLiteral("/api/plans/0")}) {
        EXPECT_EQ(client->send("DELETE", gone).status, 404) << gone.toStdString();
        EXPECT_EQ(client->post(gone + QStringLiteral("/enable")).status, 404) << gone.toStdString();
        EXPECT_EQ(client->put(gone, edited).status, 404) << gone.toStdString();
    }
}

// The console takes the day texts the scheduler rings on, as they are written, and refuses a text
// that names no day.
TEST_F(WebConsoleTest, DayTextsTheSchedulerReadsAreTakenAsWritten)
{
    ASSERT_EQ(client->login(kPassword).status, 200);
    const struct {
        const QString& type;
        const char* playDate;
        int status;
    } cases[] = {
        {kPlanTypeWeekly, "周五、一", 200},
        {kPlanTypeWeekly, "每周一", 200},
        {kPlanTypeMonthly, "每月 1、15 号", 200},
        {kPlanTypeWeekly, "周八", 400},
        {kPlanTypeMonthly, "每月 1、32 号", 400},
    };
    int n = 0;
    for (const auto& c : cases) {
        // For case n the name is 铃n, and the plan runs from 0n:00:00 to 0n:00:05, so names and
        // times never clash and only the `PlayDate` text decides the status.
        QJsonObject body = dailyPlan("", "09:00:00", "09:00:05", tone);
        body[QStringLiteral("Name")] = t("铃%1").arg(++n);
        body[QStringLiteral("BeginTime")] = t("0%1:00:00").arg(n);
        body[QStringLiteral("EndTime")] = t("0%1:00:05").arg(n);
        body[QStringLiteral("PlanType")] = c.type;
        body[QStringLiteral("PlayDate")] = t(c.playDate);
        const WebClient::Reply reply = client->post(QStringLiteral("/api/plans"), body);
        EXPECT_EQ(reply.status, c.status) << c.playDate << ' ' << reply.body.constData();
    }
    QStringList playDates;
    for (const QJsonValue& row : planRows())
        playDates << row.toObject().value(QStringLiteral("PlayDate")).toString();
    // The accepted texts are listed as sent: "周五、一" is not reordered into "周一、五".
    EXPECT_EQ(playDates, (QStringList{t("周五、一"), t("每周一"), t("每月 1、15 号")}));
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
    EXPECT_EQ(added.object().value(QStringLiteral("message")).toString(), planmessages::holidayAdded());
    const struct {
        QJsonObject body;
        QString error;
    } refused[] = {
        {holiday("", "2025-10-01", "2025-10-07"), planmessages::noHolidayName()},
        {holiday("中秋", "2025-10-07", "2025-10-01"), planmessages::holidayDateOrder()},
        {holiday("国庆", "2025-11-01", "2025-11-02"), planmessages::holidayNameTaken() + t("国庆")},
        {holiday("中秋", "morgen", "2025-10-01"), {}},
    };
    // Every refusal is a 400. The malformed date case has no editor message to compare.
    for (const auto& c : refused) {
        const WebClient::Reply reply = client->post(QStringLiteral("/api/holidays"), c.body);
        EXPECT_EQ(reply.status, 400);
        if (!c.error.isEmpty()) {
            EXPECT_EQ(reply.error(), c.error);
        }
    }
    // Only the first holiday was stored, and it is enabled.
    EXPECT_EQ(storedHolidays(), QStringList{t("国庆:已启用")});

    const QJsonObject listed = client->get(QStringLiteral("/api/holidays")).array().first().toObject();
    EXPECT_EQ(listed.value(QStringLiteral("BeginDate")).toString(), t("2025-10-01"));
    const QString path = QStringLiteral("/api/holidays/%1").arg(listed.value(QStringLiteral("ID")).toInteger());
    // The edit renames the holiday and moves its end by a day, then disable changes its status.
    // The second delete of the same ID is a 404.
    EXPECT_EQ(client->put(path, holiday("国庆节", "2025-10-01", "2025-10-08")).status, 200);
    EXPECT_EQ(client->post(path + QStringLiteral("/disable")).status, 200);
    EXPECT_EQ(storedHolidays(), QStringList{t("国庆节:已禁用")});
    EXPECT_EQ(client->send("DELETE", path).status, 200);
    EXPECT_TRUE(storedHolidays().isEmpty());
    EXPECT_EQ(client->send("DELETE", path).status, 404);
}

TEST_F(WebConsoleTest, StateShowsTheNextBellTodayAndThePlayingListWhoseRowsStop)
{
    // 早读 is due ten seconds after the clock's 07:00:00, and 午休 later in the day.
    sim.addPlan(kPlanTypeDaily, t("早读"), kPlayDateDaily, t("07:00:10"), t("07:30:00"), tone);
    sim.addPlan(kPlanTypeDaily, t("午休"), kPlayDateDaily, t("12:00:00"), t("12:30:00"), tone);
    sim.model->loadAll();
    ASSERT_EQ(client->login(kPassword).status, 200);

    QJsonObject state = client->get(QStringLiteral("/api/state")).object();
    EXPECT_EQ(state.value(QStringLiteral("now")).toString(), t("2025-09-01 07:00:00"));
    const QJsonObject next = state.value(QStringLiteral("next")).toObject();
    EXPECT_EQ(next.value(QStringLiteral("time")).toString(), t("2025-09-01 07:00:10"));
    EXPECT_EQ(next.value(QStringLiteral("name")).toString(), t("早读"));
    EXPECT_EQ(next.value(QStringLiteral("type")).toString(), kPlanTypeDaily);
    EXPECT_EQ(next.value(QStringLiteral("file")).toString(), tone);
    EXPECT_EQ(state.value(QStringLiteral("today")).toArray().size(), 2);
    EXPECT_EQ(state.value(QStringLiteral("todayRung")).toInt(), 0);
    // True because the control socket answered.
    EXPECT_TRUE(state.value(QStringLiteral("scheduler")).toBool());

    // Running to 07:00:12 rings 早读 and leaves it playing.
    sim.runUntil(QDateTime(QDate(2025, 9, 1), QTime(7, 0, 12)));
    state = client->get(QStringLiteral("/api/state")).object();
    EXPECT_EQ(state.value(QStringLiteral("next")).toObject().value(QStringLiteral("name")).toString(), t("午休"));
    // Today's bells still to come; those rung are only counted.
    const QJsonArray today = state.value(QStringLiteral("today")).toArray();
    ASSERT_EQ(today.size(), 1);
    EXPECT_EQ(today.at(0).toObject().value(QStringLiteral("name")).toString(), t("午休"));
    // "today" lists only the bells still to come, while "todayRung" counts the rest: 1 + 1 = 2
    // bells for the day.
    EXPECT_EQ(state.value(QStringLiteral("todayRung")).toInt(), 1);
    // The playing list is the scheduler's own, asked over its socket.
    const QJsonArray playing = state.value(QStringLiteral("playing")).toArray();
    ASSERT_EQ(playing.size(), 1);
    const QJsonObject row = playing.first().toObject();
    EXPECT_EQ(row.value(QStringLiteral("Name")).toString(), t("早读"));
    EXPECT_EQ(row.value(QStringLiteral("Status")).toString(), kStatusPlaying);

    // A stop names the row and its plan: a row that moved on, or another plan, is not stopped.
    const QJsonObject named{{QStringLiteral("type"), row.value(QStringLiteral("PlanType"))},
                            {QStringLiteral("id"), row.value(QStringLiteral("ID"))}};
    QJsonObject otherPlan = named;
    otherPlan[QStringLiteral("id")] = row.value(QStringLiteral("ID")).toInteger() + 1;
    // A stop must name the row by its queue index and the plan by type and ID. Index 1 is wrong,
    // the ID + 1 names another plan, and "x" is no index; the queue stays at one entry.
    EXPECT_EQ(client->post(QStringLiteral("/api/playing/1/stop"), named).status, 409);
    EXPECT_EQ(client->post(QStringLiteral("/api/playing/0/stop"), otherPlan).status, 409);
    EXPECT_EQ(client->post(QStringLiteral("/api/playing/x/stop"), named).status, 404);
    EXPECT_EQ(sim.model->queue().size(), 1);
    EXPECT_EQ(client->post(QStringLiteral("/api/playing/0/stop"), named).status, 200);
    EXPECT_TRUE(sim.model->queue().isEmpty());
    // The stop is logged as the user's stop.
    EXPECT_EQ(sim.logRecords(), QStringList{t("早读:用户终止播放")});

    const QJsonObject log = client->get(QStringLiteral("/api/log")).object();
    EXPECT_EQ(log.value(QStringLiteral("total")).toInt(), 1);
    const QJsonArray records = log.value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().toObject().value(QStringLiteral("Name")).toString(), t("早读"));
    EXPECT_EQ(records.first().toObject().value(QStringLiteral("Status")).toString(), kStatusStoppedByUser);
    EXPECT_TRUE(records.first().toObject().value(QStringLiteral("CreateTime")).toString().startsWith(t("2025-09-01")));
    // Today's log, or all of it.
    sim.clock.set(QDateTime(QDate(2025, 9, 2), QTime(6, 0)));
    ASSERT_EQ(client->login(kPassword).status, 200); // the session has sat idle for too long
    // By default the log shows only today's records; `all=1` also returns yesterday's.
    EXPECT_EQ(client->get(QStringLiteral("/api/log")).object().value(QStringLiteral("total")).toInt(), 0);
    EXPECT_EQ(client->get(QStringLiteral("/api/log?all=1")).object().value(QStringLiteral("rows")).toArray().size(), 1);
}

TEST_F(WebConsoleTest, ASchedulerThatDoesNotAnswerLeavesThePlayingListEmptyAndStopsNothing)
{
    ASSERT_EQ(client->login(kPassword).status, 200);
    // Removes the real control's socket file so that a silent server can take its path.
    QLocalServer::removeServer(SchedulerControl::socketPath(sim.data.dir()));
    // A socket nobody reads: the console waits its short while, then says so.
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(SchedulerControl::socketPath(sim.data.dir())));
    const QJsonObject state = client->get(QStringLiteral("/api/state")).object();
    EXPECT_FALSE(state.value(QStringLiteral("scheduler")).toBool());
    EXPECT_TRUE(state.value(QStringLiteral("playing")).toArray().isEmpty());
    const WebClient::Reply stop =
        client->post(QStringLiteral("/api/playing/0/stop"), {{QStringLiteral("type"), kPlanTypeDaily}, {QStringLiteral("id"), 1}});
    // The stop is answered with 503 and a message that the scheduler did not respond.
    EXPECT_EQ(stop.status, 503);
    EXPECT_EQ(stop.error(), t("调度程序未响应"));
}

TEST_F(WebConsoleTest, ListsComeAPageAtATimeAndEveryAnswerForbidsFramingAndSniffing)
{
    // Creates five plans, 铃0 to 铃4, at 10:00 through 14:00.
    for (int i = 0; i < 5; ++i)
        sim.addPlan(kPlanTypeDaily, t("铃%1").arg(i), kPlayDateDaily, t("1%1:00:00").arg(i), t("1%1:10:00").arg(i), tone);
    ASSERT_EQ(client->login(kPassword).status, 200);
    const struct {
        const char* query;
        int total, offset, limit;
        QStringList names;
    } pages[] = {
        {"", 5, 0, WebApi::kDefaultPage, {t("铃0"), t("铃1"), t("铃2"), t("铃3"), t("铃4")}},
        {"?offset=3&limit=1", 5, 3, 1, {t("铃3")}},
        {"?offset=4&limit=5", 5, 4, 5, {t("铃4")}},
        {"?offset=9", 5, 9, WebApi::kDefaultPage, {}},
        {"?limit=100000", 5, 0, WebApi::kMaxPage, {t("铃0"), t("铃1"), t("铃2"), t("铃3"), t("铃4")}},
    };
    for (const auto& page : pages) {
        const QJsonObject answer = client->get(QStringLiteral("/api/plans") + t(page.query)).object();
        EXPECT_EQ(answer.value(QStringLiteral("total")).toInt(), page.total) << page.query;
        EXPECT_EQ(answer.value(QStringLiteral("offset")).toInt(), page.offset) << page.query;
        EXPECT_EQ(answer.value(QStringLiteral("limit")).toInt(), page.limit) << page.query;
        QStringList names;
        for (const QJsonValue& row : answer.value(QStringLiteral("rows")).toArray())
            names << row.toObject().value(QStringLiteral("Name")).toString();
        EXPECT_EQ(names, page.names) << page.query;
    }
    // A negative offset, a limit that is not a number, and an exponent form are each refused with
    // 400 on both paged routes.
    for (const char* bad : {"?offset=-1", "?limit=x", "?offset=1e3"}) {
        EXPECT_EQ(client->get(QStringLiteral("/api/plans") + t(bad)).status, 400) << bad;
        EXPECT_EQ(client->get(QStringLiteral("/api/log") + t(bad)).status, 400) << bad;
    }

    // The page, a script, an API answer and an unknown route all carry the same framing and
    // sniffing headers. There is no HSTS over plain HTTP.
    for (const char* path : {"/", "/app.js", "/api/state", "/api/nothing"}) {
        const WebClient::Reply reply = client->get(t(path));
        EXPECT_EQ(reply.header("Content-Security-Policy"), "default-src 'self'; frame-ancestors 'none'") << path;
        EXPECT_EQ(reply.header("X-Frame-Options"), "DENY") << path;
        EXPECT_EQ(reply.header("X-Content-Type-Options"), "nosniff") << path;
        EXPECT_TRUE(reply.header("Strict-Transport-Security").isEmpty()) << path; // plain HTTP on loopback
    }
    EXPECT_EQ(client->get(QStringLiteral("/api/state")).header("Cache-Control"), "no-store");

    // The page shows the program's icon as its favicon, served from the program itself.
    EXPECT_TRUE(client->get(QStringLiteral("/")).body.contains(R"(<link rel="icon" type="image/svg+xml" href="/favicon.svg">)"));
    const WebClient::Reply icon = client->get(QStringLiteral("/favicon.svg"));
    EXPECT_EQ(icon.status, 200);
    EXPECT_EQ(icon.header("Content-Type"), "image/svg+xml");
    EXPECT_TRUE(icon.body.contains("<svg")) << icon.body.left(80).toStdString();
}

TEST_F(WebConsoleTest, WhatCanBeRefusedFromTheHeadersIsRefusedBeforeTheBody)
{
    // Each request announces a body far larger than any route takes and sends none of it: the
    // answer comes at once, and the connection ends.
    ASSERT_EQ(client->login(kPassword).status, 200);
    // The session's cookie and token as raw header lines, for the cases that must pass the session
    // check and fail later.
    const QByteArray session = "Cookie: " + client->cookie + "\r\nX-CSRF-Token: " + client->csrf + "\r\n";
    const struct {
        const char* what;
        QByteArray head;
        const char* status;
    } cases[] = {
        {"no session", "POST /api/plans HTTP/1.1\r\nContent-Type: application/json\r\n", "401"},
        {"no session, music", "POST /api/music HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=x\r\n", "401"},
        {"JSON over 1 MB", "POST /api/plans HTTP/1.1\r\nContent-Type: application/json\r\n" + session, "413"},
        {"music over 50 MB", "POST /api/music HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=x\r\n" + session, "413"},
        {"login over 1 MB", "POST /api/login HTTP/1.1\r\nContent-Type: application/json\r\n", "413"},
        {"login as a form", "POST /api/login HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n", "415"},
        {"plan as text", "POST /api/plans HTTP/1.1\r\nContent-Type: text/plain\r\n" + session, "415"},
    };
    for (const auto& c : cases) {
        RawConnection raw(port());
        ASSERT_TRUE(raw.connected);
        // Announces about 2 GB and asks for 100-continue, then sends nothing. An answer can only
        // come from the headers, and "100 Continue" would invite the body.
        raw.send(c.head + "Host: 127.0.0.1\r\nContent-Length: 2000000000\r\nExpect: 100-continue\r\n\r\n");
        const QByteArray answer = raw.read();
        EXPECT_TRUE(answer.startsWith(QByteArray("HTTP/1.1 ") + c.status)) << c.what << ": " << answer.left(40).constData();
        EXPECT_FALSE(answer.contains("100 Continue")) << c.what;
    }

    // A body longer than it said, or chunked past its route's limit, ends the connection.
    RawConnection chunked(port());
    // With chunked encoding there is no length to refuse in advance.
    chunked.send("POST /api/plans HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" + session
                 + "Transfer-Encoding: chunked\r\n\r\n");
    // Each chunk is 64 KiB (hex "10000"). 20 of them make 1,310,720 bytes, beyond the route's
    // limit.
    const QByteArray chunk = QByteArray::number(64 * 1024, 16) + "\r\n" + QByteArray(64 * 1024, ' ') + "\r\n";
    for (int i = 0; i < 20; ++i)
        chunked.send(chunk);
    // The console sends no answer, which `read` reports as empty whether it hung up or stayed
    // silent.
    EXPECT_TRUE(chunked.read().isEmpty());
    EXPECT_TRUE(storedPlanNames().isEmpty());
}

TEST_F(WebConsoleTest, PasswordChecksAreLimitedPerAddressAndInAllAndOnlyJsonIsChecked)
{
    // Posted as a form or text, as any web page could make a browser do: refused, not counted.
    for (int i = 0; i < 2 * WebSessions::kMaxFailures; ++i) {
        // Each form or text login is refused with 415. None of them counts as a failure or as a
        // check, since the logins that follow still get 401 rather than 429.
        EXPECT_EQ(client->send("POST", QStringLiteral("/api/login"), "{\"password\":\"falsch\"}", "text/plain").status, 415);
        EXPECT_EQ(client->send("POST", QStringLiteral("/api/login"), "password=falsch", "application/x-www-form-urlencoded").status, 415);
    }
    // A few checks a second in all, whoever asks; the next waits for the next second.
    for (int i = 0; i < WebSessions::kMaxChecksPerSecond; ++i)
        EXPECT_EQ(client->login(QStringLiteral("falsch")).status, 401) << i;
    const WebClient::Reply busy = client->login(kPassword);
    EXPECT_EQ(busy.status, 429);
    // The next check waits for the next second, the right password included, and "Retry-After"
    // says 1.
    EXPECT_EQ(busy.header("Retry-After"), "1");
    sim.clock.advanceMs(1000);
    EXPECT_EQ(client->login(kPassword).status, 200);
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
        // The path parts are dropped, the suffix is lowercased or added, a leading dot is removed,
        // and control characters such as \x01 and a tab are removed.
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
    // A name that is nothing but ".." or "/" leaves no name at all and is refused.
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
    // Twice the bytes, so the stored file's size shows whether it was replaced.
    const WebClient::Reply again = upload(t("铃声.mp3"), longer);
    EXPECT_EQ(again.status, 409);
    EXPECT_TRUE(again.object().value(QStringLiteral("exists")).toBool());
    EXPECT_EQ(QFileInfo(music.filePath(t("铃声.mp3"))).size(), mp3.size());
    EXPECT_EQ(upload(t("铃声.mp3"), longer, QStringLiteral("?replace=1")).status, 200);
    EXPECT_EQ(QFileInfo(music.filePath(t("铃声.mp3"))).size(), longer.size());

    // Not MP3 to the decoder: not kept, whatever its name or first bytes say.
    QByteArray fakeId3 = "ID3" + QByteArray(4096, 'x');
    // Plain text, an ID3 tag followed by junk, and an empty file are each refused with the "not
    // MP3" message, and nothing is kept.
    for (const QByteArray& bytes : {QByteArray("just text"), fakeId3, QByteArray()}) {
        const WebClient::Reply reply = upload(QStringLiteral("fake.mp3"), bytes);
        EXPECT_EQ(reply.status, 400);
        EXPECT_TRUE(reply.error().contains(planmessages::musicFileNotMp3())) << reply.body.constData();
    }
    EXPECT_FALSE(music.exists(QStringLiteral("fake.mp3")));

    // Larger than 50 MB: refused, nothing written.
    const WebClient::Reply tooLarge = upload(QStringLiteral("big.mp3"), mp3 + QByteArray(WebApi::kMaxUploadBytes, '\0'));
    EXPECT_EQ(tooLarge.status, 413);
    EXPECT_FALSE(music.exists(QStringLiteral("big.mp3")));
    EXPECT_EQ(client->send("POST", QStringLiteral("/api/music"), "not a form", "text/plain").status, 415);

    // The listing: the MP3 files, no staging leftovers, no hidden files.
    QStringList listed;
    for (const QJsonValue& file : client->get(QStringLiteral("/api/music")).object().value(QStringLiteral("files")).toArray())
        listed << file.toObject().value(QStringLiteral("name")).toString();
    listed.sort();
    QStringList expected{cut, t("tabbell.mp3"), t("no suffix.mp3"), t("evil.mp3"), t("hidden.mp3"), t("tone.mp3"), t("win.mp3"), t("铃声.mp3")};
    expected.sort();
    EXPECT_EQ(listed, expected);
    // Counting hidden files too, the folder holds exactly the eight listed files, so no staging
    // file or hidden file is left behind.
    EXPECT_EQ(music.entryList(QDir::Files | QDir::Hidden).size(), expected.size());
}

// A handler that answers every request with "ok", taking no body.
struct AnswersOk : WebHandler {
    // Returns a default-constructed admission for every request.
    WebAdmission admit(const WebRequest&) override { return {}; }
    WebResponse handle(const WebRequest&) override
    {
        WebResponse response;
        response.contentType = "text/plain";
        response.body = "ok";
        return response;
    }
};

TEST(HttpServerLimits, ConnectionsPerAddressAndInAllAreBoundedAndOversizedHeadersRefused)
{
    AnswersOk handler;
    // Sets 3 connections in all, 2 for each address, and 16 KiB of memory for each connection.
    HttpServer::Limits limits;
    limits.connections = 3;
    limits.perAddress = 2;
    limits.connectionMemory = 16 * 1024;
    HttpServer server(handler, limits);
    ASSERT_TRUE(server.start(QHostAddress(QHostAddress::LocalHost), 0, std::nullopt)) << server.errorText().toStdString();
    const QByteArray request = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
    // Served once each, and kept open as a browser keeps them.
    const auto served = [&](RawConnection& connection) {
        connection.send(request);
        return connection.read().contains("\r\n\r\nok");
    };
    RawConnection first(server.port()), second(server.port());
    ASSERT_TRUE(served(first));
    ASSERT_TRUE(served(second));
    RawConnection third(server.port());
    EXPECT_FALSE(served(third)) << "a third connection from one address";
    RawConnection other(server.port(), "127.0.0.2");
    // Another address makes three connections in all.
    EXPECT_TRUE(served(other)) << "another address";
    // A fourth in all waits unaccepted, costing the server nothing, until one ends.
    RawConnection fourth(server.port(), "127.0.0.3");
    fourth.send(request);
    EXPECT_TRUE(fourth.read(300).isEmpty()) << "a fourth connection in all";
    ::shutdown(first.fd, SHUT_RDWR);
    EXPECT_TRUE(fourth.read().contains("\r\n\r\nok"));

    // A request whose headers outgrow a connection's memory is refused, not kept.
    ::shutdown(other.fd, SHUT_RDWR);
    RawConnection large(server.port(), "127.0.0.4");
    // A 64 KiB header is four times the 16 KiB allowed for a connection.
    large.send("GET / HTTP/1.1\r\nHost: x\r\nX-Filler: " + QByteArray(64 * 1024, 'a') + "\r\n\r\n");
    const QByteArray answer = large.read();
    // A 431 or a 413 is accepted, and so is a silent close.
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 431") || answer.startsWith("HTTP/1.1 413") || answer.isEmpty())
        << answer.left(40).constData();
}

TEST(WebConsoleStart, RefusesWithoutAPasswordOrAUsableAddressAndOffLoopbackWithoutTlsUnlessAllowed)
{
    Simulation sim(QDateTime(QDate(2025, 9, 1), QTime(7, 0)));
    ConsoleBeside web(sim);
    const auto problems = [&] { return web.problems; };
    // Off unless asked for.
    EXPECT_EQ(web.start(QString()).port(), 0);
    EXPECT_TRUE(problems().isEmpty());
    EXPECT_EQ(web.start(QStringLiteral("127.0.0.1:0")).port(), 0);
    ASSERT_EQ(problems().size(), 1);
    EXPECT_TRUE(problems().first().contains(QStringLiteral("web-password")));

    ASSERT_TRUE(sim.config.writeString(websettings::kSection, websettings::kPasswordHash,
                                       passwordhash::hash("x")));
    // Checks a missing port, an empty port, 70000 (above 65535), a host that does not resolve,
    // IPv6 without brackets, and an IPv4 address of three parts. Each gives exactly one report,
    // since `start` clears the earlier ones.
    for (const char* bad : {"127.0.0.1", "127.0.0.1:", "127.0.0.1:70000", "nowhere:80", "::1:80", "1.2.3:80"}) {
        EXPECT_EQ(web.start(t(bad)).port(), 0) << bad;
        EXPECT_EQ(problems().size(), 1) << bad;
    }
    const quint16 port = web.start(QStringLiteral("127.0.0.1:0")).port();
    EXPECT_NE(port, 0);
    EXPECT_TRUE(problems().isEmpty());
    // A good start reports no problem and one note that holds the console's URL.
    ASSERT_EQ(web.notes.size(), 1);
    EXPECT_TRUE(web.notes.first().contains(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    // The same port twice cannot be had.
    QStringList second;
    // A second console on the port already in use fails, reporting once through its own callback.
    WebConsole other(web.db, sim.config, sim.clock, QString(), [&](const QString& text) { second << text; },
                     [](const QString&) {});
    EXPECT_FALSE(other.start(QStringLiteral("127.0.0.1:%1").arg(port)));
    EXPECT_EQ(second.size(), 1);

    // [Web] Listen= when no address is given. Any address but loopback without TLS: not at all,
    // unless plain HTTP is allowed, and then with a warning.
    ASSERT_TRUE(sim.config.writeString(websettings::kSection, websettings::kListen, QStringLiteral("0.0.0.0:0")));
    EXPECT_EQ(web.start(QString()).port(), 0);
    ASSERT_EQ(problems().size(), 1);
    EXPECT_TRUE(problems().first().contains(websettings::kAllowPlainHttp));
    ASSERT_TRUE(sim.config.writeString(websettings::kSection, websettings::kAllowPlainHttp, QStringLiteral("true")));
    EXPECT_NE(web.start(QString()).port(), 0);
    ASSERT_EQ(problems().size(), 1);
    EXPECT_TRUE(problems().first().contains(QStringLiteral("TLS")));

    // A bare port or ":port" listens on loopback. "localhost" and bracketed IPv6 "[::1]" parse as
    // loopback too.
    const std::pair<const char*, quint16> parsed[] = {{":8080", 8080}, {"8080", 8080}, {"localhost:1", 1}, {"[::1]:2", 2}};
    for (const auto& [text, expected] : parsed) {
        const std::optional<WebConsole::Address> address = WebConsole::parseListen(t(text));
        ASSERT_TRUE(address) << text;
        EXPECT_TRUE(address->host.isLoopback()) << text;
        EXPECT_EQ(address->port, expected) << text;
    }
}

TEST(WebPassword, IsAskedTwiceOnATerminalOnceFromAPipeAndStoredOnlyAsAHash)
{
    TempData data;
    const IniFile config(data.configPath());
    // Feeds `input` as the typed lines, sets whether input counts as a terminal, and captures the
    // prompts and errors as text. It returns the exit status.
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
    // Two different entries on a terminal fail with status 1 after two prompts, counted by their
    // colons, and nothing is stored. An empty line from a pipe and no input at all fail the same
    // way.
    EXPECT_EQ(set(QStringLiteral("eins\nzwei\n"), true, &prompts), 1);
    EXPECT_EQ(prompts.count(QLatin1Char(':')), 2);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(set(QStringLiteral("\n"), false), 1);
    EXPECT_EQ(set(QString(), true), 1);
    EXPECT_TRUE(stored().isEmpty());

    // Matching entries store an Argon2id hash. It verifies the full password, but not its first
    // word alone.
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
    // The config file holds no clear password and cannot be read by the group or by others.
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
    ConsoleBeside web(sim);
    const QStringList& problems = web.problems;

    // Half a TLS setting, or files that hold none, start nothing.
    ASSERT_TRUE(sim.config.writeString(websettings::kSection, websettings::kCertificate, certificate));
    EXPECT_EQ(web.start(QStringLiteral("127.0.0.1:0")).port(), 0);
    EXPECT_EQ(problems.size(), 1);
    ASSERT_TRUE(sim.config.writeString(websettings::kSection, websettings::kKey, sim.data.configPath()));
    EXPECT_EQ(web.start(QStringLiteral("127.0.0.1:0")).port(), 0);
    EXPECT_EQ(problems.size(), 1);

    ASSERT_TRUE(sim.config.writeString(websettings::kSection, websettings::kKey, key));
    // With TLS any address may be used without a warning.
    WebConsole* console = &web.start(QStringLiteral("0.0.0.0:0"));
    ASSERT_NE(console->port(), 0) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(console->secure());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();

    WebClient plain(QStringLiteral("http://127.0.0.1:%1").arg(console->port()));
    // Plain HTTP on the TLS port does not log in.
    EXPECT_NE(plain.login(kPassword).status, 200);
    WebClient client(QStringLiteral("https://127.0.0.1:%1").arg(console->port()));
    const WebClient::Reply login = client.login(kPassword);
    ASSERT_EQ(login.status, 200);
    EXPECT_TRUE(login.header("Set-Cookie").contains("; Secure"));
    // max-age 31536000 is 365 × 86400 seconds, one year, and it is sent only over TLS.
    EXPECT_EQ(login.header("Strict-Transport-Security"), "max-age=31536000");
    EXPECT_EQ(client.get(QStringLiteral("/api/state")).status, 200);
}
