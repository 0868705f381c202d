#include "console/planexchange.h"

#include "console/csv.h"
#include "console/importchecks.h"
#include "store/database.h"
#include "store/planrecord.h"
#include "store/statements.h"
#include "store/vocabulary.h"

#include <QHash>
#include <QSet>

namespace planexchange {

namespace {
enum Column {
    kKind,
    kPlanType,
    kStatus,
    kName,
    kPlayDate,
    kBeginTime,
    kEndTime,
    kMusicUrl,
    kLimitBeginDate,
    kLimitEndDate,
    kBeginDate,
    kEndDate,
    kColumnCount
};
} // namespace

const QStringList kColumns = {
    QStringLiteral("Kind"),         QStringLiteral("PlanType"),  QStringLiteral("Status"),
    QStringLiteral("Name"),         QStringLiteral("PlayDate"),  QStringLiteral("BeginTime"),
    QStringLiteral("EndTime"),      QStringLiteral("MusicUrl"),  QStringLiteral("LimitBeginDate"),
    QStringLiteral("LimitEndDate"), QStringLiteral("BeginDate"), QStringLiteral("EndDate")};

QByteArray exportCsv(Database& db)
{
    QString text = csv::line(kColumns);
    for (const QString* type : vocab::kPlanTypes) {
        for (ResultTable rows = db.query(statements::selectPlans(*type)); !rows.eof();
             rows.next()) {
            const auto f = [&rows](const char* name) {
                return rows.fieldText(QLatin1String(name));
            };
            text += csv::line({kKindPlan, f("PlanType"), f("Status"), f("PlanName"), f("PlayDate"),
                               f("BeginTime"), f("EndTime"), f("MusicUrl"), f("LimitBeginDate"),
                               f("LimitEndDate"), QString(), QString()});
        }
    }
    for (ResultTable rows = db.query(statements::selectHolidays()); !rows.eof(); rows.next()) {
        const auto f = [&rows](const char* name) { return rows.fieldText(QLatin1String(name)); };
        text +=
            csv::line({kKindHoliday, QString(), f("Status"), f("HolidayName"), QString(), QString(),
                       QString(), QString(), QString(), QString(), f("BeginDate"), f("EndDate")});
    }
    return text.toUtf8();
}

ImportResult importCsv(Database& db, const QByteArray& bytes, const QString& fileName)
{
    ImportResult result;
    const auto problem = [&](int line, const QString& why) {
        result.problems << QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(why);
    };
    const csv::Parsed parsed = csv::parse(bytes);
    if (!parsed.error.isEmpty()) {
        problem(parsed.errorLine, parsed.error);
        return result;
    }
    if (parsed.records.empty()) {
        problem(1, QStringLiteral("no header row"));
        return result;
    }

    // Where each column is, by the header's names.
    const csv::Record& header = parsed.records.front();
    int at[kColumnCount];
    for (int c = 0; c < kColumnCount; ++c) {
        at[c] = static_cast<int>(header.fields.indexOf(kColumns.at(c)));
        if (at[c] < 0)
            problem(header.line, QStringLiteral("the header has no column %1").arg(kColumns.at(c)));
    }
    if (!result.problems.isEmpty())
        return result;

    StatementGroup inserts;
    QSet<QString> planNames; // type + name of the plans read so far
    QSet<QString> holidayNames;
    for (size_t r = 1; r < parsed.records.size(); ++r) {
        const csv::Record& record = parsed.records[r];
        if (record.fields.size() != header.fields.size()) {
            problem(record.line, QStringLiteral("%1 fields where the header has %2")
                                     .arg(record.fields.size())
                                     .arg(header.fields.size()));
            continue;
        }
        const auto f = [&](Column c) { return record.fields.at(at[c]); };
        if (f(kKind) == kKindPlan) {
            const PlanRecord plan{QString(),          f(kPlanType),    f(kStatus),  f(kName),
                                  f(kPlayDate),       f(kBeginTime),   f(kEndTime), f(kMusicUrl),
                                  f(kLimitBeginDate), f(kLimitEndDate)};
            QString why = importchecks::checkPlan(plan);
            const QString key = plan.planType + QLatin1Char('\n') + plan.planName;
            if (why.isEmpty() && (planNames.contains(key) || db.exists(statements::planNameTaken(
                                                                 plan.planName, plan.planType))))
                why = QStringLiteral("a %1 plan named '%2' exists already")
                          .arg(plan.planType, plan.planName);
            if (!why.isEmpty()) {
                problem(record.line, why);
                continue;
            }
            planNames.insert(key);
            inserts << statements::importPlan(plan);
            ++result.plans;
        } else if (f(kKind) == kKindHoliday) {
            const importchecks::Holiday holiday{f(kName), f(kStatus), f(kBeginDate), f(kEndDate)};
            QString why = importchecks::checkHoliday(holiday);
            if (why.isEmpty() && (holidayNames.contains(holiday.name) ||
                                  db.exists(statements::holidayNameTaken(holiday.name))))
                why = QStringLiteral("a holiday named '%1' exists already").arg(holiday.name);
            if (!why.isEmpty()) {
                problem(record.line, why);
                continue;
            }
            holidayNames.insert(holiday.name);
            inserts << statements::importHoliday(holiday.name, holiday.status, holiday.beginDate,
                                                 holiday.endDate);
            ++result.holidays;
        } else {
            problem(record.line, QStringLiteral("kind '%1' is neither %2 nor %3")
                                     .arg(f(kKind), kKindPlan, kKindHoliday));
        }
    }
    if (!result.problems.isEmpty()) {
        result.plans = result.holidays = 0;
        return result;
    }
    if (!inserts.isEmpty())
        db.execAll(inserts);
    return result;
}

} // namespace planexchange
