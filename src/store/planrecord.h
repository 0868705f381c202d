#pragma once

#include <QString>
#include <QStringList>

// The plan table's columns, in the order of PlanRecord's fields: the one statement of a plan
// row's shape for every reader of the store.
inline const QStringList kPlanColumnNames = {
    QStringLiteral("ID"),       QStringLiteral("PlanType"),  QStringLiteral("Status"),
    QStringLiteral("PlanName"), QStringLiteral("PlayDate"),  QStringLiteral("BeginTime"),
    QStringLiteral("EndTime"),  QStringLiteral("MusicUrl"),  QStringLiteral("LimitBeginDate"),
    QStringLiteral("LimitEndDate")};

// The ten texts of one plan, in the order of the plan table's columns.
struct PlanRecord {
    QString id;
    QString planType;
    QString status;
    QString planName;
    QString playDate;
    QString beginTime;
    QString endTime;
    QString musicUrl;
    QString limitBeginDate;
    QString limitEndDate;

    bool operator==(const PlanRecord&) const = default;

    // The fields in column order, and back.
    QStringList fields() const
    {
        return {id,       planType, status,         planName,    playDate,
                beginTime, endTime, musicUrl, limitBeginDate, limitEndDate};
    }
    static PlanRecord fromFields(const QStringList& f)
    {
        return {f.value(0), f.value(1), f.value(2), f.value(3), f.value(4),
                f.value(5), f.value(6), f.value(7), f.value(8), f.value(9)};
    }
};
