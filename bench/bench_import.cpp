// Importing a CSV file into a big store: 5,000 new plans into a store of 100,000 (a quarter of
// each type), timed from the file's bytes to the commit; the store is made once and copied for
// each run, so every run imports into the same store. With "unindexed" the name indexes are
// dropped after the open, as a store was before they existed (each name check then reads every
// plan of its type).
//   build/bench/bench_import [plans] [rows] [runs] [unindexed]
#include "console/csv.h"
#include "console/planexchange.h"
#include "store/database.h"
#include "store/databasemaker.h"
#include "store/planrecord.h"
#include "store/statements.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace vocab;

namespace {

const QByteArray kKey = QByteArrayLiteral("bench01");

const QString* typeOf(int i) { return kPlanTypes[i % kPlanTypeCount]; }

QString playDateOf(int i)
{
    switch (i % kPlanTypeCount) {
    case 0: return QStringLiteral("2030-01-01");
    case 1: return kPlayDateDaily;
    case 2: return QStringLiteral("周一、三、五");
    default: return QStringLiteral("每月 10 号");
    }
}

QString timeOf(int i) { return QTime(0, 0).addSecs(i % 86000).toString(kTimeFormat); }

QString makeStore(const QString& path, int plans)
{
    QFile schema(QStringLiteral(ZV_SCHEMA_PATH));
    if (!schema.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the schema");
    const QString error = makeDatabase(path, kKey, QString::fromUtf8(schema.readAll()));
    if (!error.isEmpty())
        return error;
    Database db(path, [] { return kKey; });
    StatementGroup batch;
    for (int i = 0; i < plans; ++i) {
        batch << statements::importPlan({QString(), *typeOf(i), kStatusEnabled,
                                         QStringLiteral("stored plan %1").arg(i), playDateOf(i),
                                         timeOf(i), timeOf(i + 60),
                                         QStringLiteral("/music/%1.mp3").arg(i), kUnlimited,
                                         kUnlimited});
        if (batch.size() == 5000 || i == plans - 1) {
            db.execAll(batch);
            batch.clear();
        }
    }
    return {};
}

QByteArray makeFile(int rows)
{
    QString text = csv::line(planexchange::kColumns);
    for (int i = 0; i < rows; ++i)
        text += csv::line({planexchange::kKindPlan, *typeOf(i), kStatusEnabled,
                           QStringLiteral("imported plan %1").arg(i), playDateOf(i), timeOf(i),
                           timeOf(i + 60), QStringLiteral("/music/new %1.mp3").arg(i), kUnlimited,
                           kUnlimited, QString(), QString()});
    return text.toUtf8();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int plans = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rows = argc > 2 ? std::atoi(argv[2]) : 5000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    const bool unindexed = argc > 4 && QByteArray(argv[4]) == "unindexed";
    QTemporaryDir dir;
    const QString original = QDir(dir.path()).filePath(QStringLiteral("original.dll"));
    if (const QString error = makeStore(original, plans); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QByteArray file = makeFile(rows);
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("run%1.dll").arg(run));
        QFile::copy(original, path);
        Database db(path, [] { return kKey; });
        // The open (key derivation, and adding what an older store lacks) is not the import's.
        db.exists(statements::holidayNameTaken(QStringLiteral("none")));
        if (unindexed) {
            for (const statements::LaterObject& index : statements::laterObjects()) {
                if (index.type == QStringLiteral("index"))
                    db.exec(Statement(QStringLiteral("drop index ") + index.name));
            }
        }
        QElapsedTimer timer;
        timer.start();
        const planexchange::ImportResult result =
            planexchange::importCsv(db, file, QStringLiteral("bench.csv"), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
        seconds.push_back(timer.nsecsElapsed() / 1e9);
        if (!result.problems.isEmpty() || result.plans != rows) {
            std::fprintf(stderr, "import refused: %s\n", qPrintable(result.problems.value(0)));
            return 1;
        }
        std::printf("run %d: %d rows into %d plans%s: %.3f s\n", run + 1, rows, plans,
                    unindexed ? " without the name indexes" : "", seconds.back());
        std::fflush(stdout);
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("median %.3f s, worst %.3f s\n", seconds[seconds.size() / 2], seconds.back());
    return 0;
}
