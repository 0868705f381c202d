// Makes a Data folder (settings file with the key, keyed store) holding a given number of plans,
// for running the real program on a big store:
//   build/bench/bench_makedata DIR [plans]
// A quarter of the plans is of each type, a fifth of them disabled, a third with a limit range.
// Their begin times lie between one and thirteen hours from now, so none rings while the
// program is measured.
#include "settings/inifile.h"
#include "store/database.h"
#include "store/databasemaker.h"
#include "store/planrecord.h"
#include "store/statements.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

using namespace vocab;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_makedata DIR [plans]\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const int plans = argc > 2 ? std::atoi(argv[2]) : 10000;
    QDir().mkpath(dir);
    const IniFile config(QDir(dir).filePath(kConfigFile));
    config.writeString(kSectionDatabase, kKeyDatabaseKey, kDefaultDatabaseKey);
    const QString path = QDir(dir).filePath(kDatabaseFile);
    QFile::remove(path);
    QFile schema(QStringLiteral(ZV_SCHEMA_PATH));
    schema.open(QIODevice::ReadOnly);
    const QString error = makeDatabase(path, kDefaultDatabaseKey.toUtf8(), QString::fromUtf8(schema.readAll()));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    Database db(path, [] { return kDefaultDatabaseKey.toUtf8(); });
    const QDateTime start = QDateTime::currentDateTime().addSecs(3600);
    const QString types[] = {kPlanTypeOnce, kPlanTypeDaily, kPlanTypeWeekly, kPlanTypeMonthly};
    StatementGroup batch;
    for (int i = 0; i < plans; ++i) {
        const int type = i % 4;
        const QDateTime begin = start.addSecs(static_cast<qint64>(i / 4) * 43200 / std::max(1, plans / 4));
        const QString playDate = type == 0   ? begin.date().toString(kDateFormat)
                                 : type == 1 ? kPlayDateDaily
                                 : type == 2 ? QStringLiteral("周一、三、五")
                                             : QStringLiteral("每月 10 号");
        const bool limited = i % 3 == 0 && type != 0;
        const PlanRecord plan{QString(), types[type], kStatusEnabled,
                              QStringLiteral("plan %1").arg(i), playDate,
                              begin.time().toString(kTimeFormat),
                              begin.time().addSecs(60).toString(kTimeFormat),
                              QStringLiteral("/music/bell %1.mp3").arg(i),
                              limited ? QStringLiteral("2016-03-01") : kUnlimited,
                              limited ? QStringLiteral("2036-03-31") : kUnlimited};
        batch << statements::insertPlan(plan);
        if (batch.size() == 2000) {
            db.execAll(batch);
            batch.clear();
        }
    }
    for (int i = 0; i < 20; ++i) {
        const QDate begin = QDate(2030, 1, 1).addDays(i * 7);
        batch << statements::insertHoliday(QStringLiteral("holiday %1").arg(i), begin.toString(kDateFormat),
                                           begin.addDays(1).toString(kDateFormat));
    }
    batch << Statement(QStringLiteral("update tb_Plan set Status = ? where ID % 5 = 0"), {kStatusDisabled});
    db.execAll(batch);
    return 0;
}
