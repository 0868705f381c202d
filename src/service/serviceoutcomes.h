#pragma once

#include "service/planservice.h"

#include <optional>

// What the plan service's files share: a refusal, and a row's ID as a statement takes it.
namespace serviceoutcomes {

inline PlanService::Outcome refused(PlanService::Problem problem, const QString& text)
{
    return {problem, text};
}

// The ID of one row, or none for every row.
inline std::optional<QString> idText(std::optional<qint64> id)
{
    return id ? std::optional(QString::number(*id)) : std::nullopt;
}

} // namespace serviceoutcomes
