#include "lists/listlayouts.h"

#include "lists/gridtable.h"

#include <QString>
#include <initializer_list>

namespace {

struct ColumnSpec {
    const char16_t* caption;
    int width;
    bool visible;
};

void build(GridTable& table, std::initializer_list<ColumnSpec> layout)
{
    table.beginUpdate();
    table.clearColumns();
    for (const ColumnSpec& column : layout)
        table.addColumn(QString::fromUtf16(column.caption), column.width, column.visible);
    table.endUpdate();
}

} // namespace

void buildPlanColumns(GridTable& table)
{
    build(table, {{u"序号", 70, true},
                  {u"ID", 80, false},
                  {u"计划类型", 120, false},
                  {u"计划状态", 80, true},
                  {u"计划名称", 150, true},
                  {u"播放日期", 100, true},
                  {u"开始时间", 100, true},
                  {u"结束时间", 100, true},
                  {u"播放内容", 270, true},
                  {u"开始限制日期", 125, true},
                  {u"结束限制日期 ", 125, true}});
}

void buildHolidayColumns(GridTable& table)
{
    build(table, {{u"序号", 70, true},
                  {u"ID", 70, false},
                  {u"状态", 70, true},
                  {u"节假日名称", 150, true},
                  {u"开始日期", 160, true},
                  {u"结束日期", 160, true},
                  {u"类型", 150, true}});
}

void buildLogColumns(GridTable& table)
{
    build(table, {{u"序号", 70, true},
                  {u"ID", 80, false},
                  {u"消息生成时间", 135, true},
                  {u"计划类型", 120, false},
                  {u"计划状态", 110, true},
                  {u"计划名称", 150, true},
                  {u"播放日期", 100, true},
                  {u"开始时间", 100, true},
                  {u"结束时间", 100, true},
                  {u"播放内容", 100, true},
                  {u"开始限制日期", 125, true},
                  {u"结束限制日期 ", 125, true}});
}
