#pragma once

class GridTable;

// Cell indexes of the plan layout, shared by the four plan lists and the playing list.
namespace plancol {
constexpr int kSerial = 0, kId = 1, kPlanType = 2, kStatus = 3, kPlanName = 4, kPlayDate = 5,
              kBeginTime = 6, kEndTime = 7, kMusicUrl = 8, kLimitBeginDate = 9, kLimitEndDate = 10;
}
namespace holidaycol {
constexpr int kSerial = 0, kId = 1, kStatus = 2, kHolidayName = 3, kBeginDate = 4, kEndDate = 5,
              kKind = 6;
}
namespace logcol {
constexpr int kSerial = 0, kId = 1, kCreateTime = 2, kPlanType = 3, kStatus = 4, kPlanName = 5,
              kPlayDate = 6, kBeginTime = 7, kEndTime = 8, kMusicUrl = 9, kLimitBeginDate = 10,
              kLimitEndDate = 11;
}

// Replace a list's header columns with its layout.
void buildPlanColumns(GridTable& table);
void buildHolidayColumns(GridTable& table);
void buildLogColumns(GridTable& table);
