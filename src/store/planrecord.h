#pragma once

#include <QString>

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
};
