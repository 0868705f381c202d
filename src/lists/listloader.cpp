#include "lists/listloader.h"

#include "lists/loglistmodel.h"
#include "store/database.h"
#include "store/planrecord.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"

void ListLoader::loadLogList(LogListModel& log, const std::optional<QDate>& day)
{
    ResultTable result = m_db.query(statements::selectLog(
        day ? std::optional<QString>(day->toString(vocab::kDateFormat)) : std::nullopt));
    // A log record is a plan row stamped with its CreateTime, its status the plan's end; the
    // plan's own ID is not kept.
    const QString createTime = QStringLiteral("CreateTime");
    QList<LogRecord> records;
    records.reserve(result.rowCount());
    for (; !result.eof(); result.next()) {
        QStringList plan{QString()};
        for (qsizetype field = 1; field < kPlanColumnNames.size(); ++field)
            plan << result.fieldText(kPlanColumnNames.at(field));
        records << LogRecord{result.fieldText(kPlanColumnNames.first()).toLongLong(),
                             QDateTime::fromString(result.fieldText(createTime), vocab::kStampFormat),
                             storedtexts::planFrom(PlanRecord::fromFields(plan))};
    }
    log.setRecords(std::move(records));
}
