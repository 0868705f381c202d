#pragma once

#include <QList>
#include <QString>

// Column indexes of the plan layout, shared by the four plan lists and the playing list.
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

// One header column of a list: its caption, its width in pixels, and whether it is shown.
struct ListColumn {
    QString caption;
    int width = 0;
    bool visible = true;
};

// The header columns of each list, in column order.
const QList<ListColumn>& planColumns();
const QList<ListColumn>& holidayColumns();
const QList<ListColumn>& logColumns();
