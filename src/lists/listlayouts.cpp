/*
 * Defines the header column layouts of the plan, holiday and log lists: caption, width in pixels
 * and whether the column is shown. Each list is a function-local static, built once on first call
 * and returned by reference. Its order must match the column index constants of that list.
 */
#include "lists/listlayouts.h"

#include <QCoreApplication>

const QList<ListColumn>& planColumns()
{
    // The captions are translated when the list is first built, so a translator installed later
    // does not change them. The ID and plan type columns start hidden; the rest are shown.
    static const QList<ListColumn> columns{{QCoreApplication::translate("Lists", "No."), 70, true},
                                           {QStringLiteral("ID"), 80, false},
                                           {QCoreApplication::translate("Lists", "Plan type"), 120, false},
                                           {QCoreApplication::translate("Lists", "Plan status"), 80, true},
                                           {QCoreApplication::translate("Lists", "Plan name"), 150, true},
                                           {QCoreApplication::translate("Lists", "Play date"), 100, true},
                                           {QCoreApplication::translate("Lists", "Begin time"), 100, true},
                                           {QCoreApplication::translate("Lists", "End time"), 100, true},
                                           {QCoreApplication::translate("Lists", "Music"), 270, true},
                                           {QCoreApplication::translate("Lists", "Limit begin date"), 125, true},
                                           {QCoreApplication::translate("Lists", "Limit end date "), 125, true}};
    return columns;
}

const QList<ListColumn>& holidayColumns()
{
    // Same order as holidaycol: serial, hidden ID, status, name, both dates and the kind column.
    static const QList<ListColumn> columns{{QCoreApplication::translate("Lists", "No."), 70, true},
                                           {QStringLiteral("ID"), 70, false},
                                           {QCoreApplication::translate("Lists", "Status"), 70, true},
                                           {QCoreApplication::translate("Lists", "Holiday name"), 150, true},
                                           {QCoreApplication::translate("Lists", "Begin date"), 160, true},
                                           {QCoreApplication::translate("Lists", "End date"), 160, true},
                                           {QCoreApplication::translate("Lists", "Kind"), 150, true}};
    return columns;
}

const QList<ListColumn>& logColumns()
{
    // The log layout puts a logged-at column at index 2, which moves every following plan column
    // down one place, as logcol does. Its music column is narrower than the plan list's.
    static const QList<ListColumn> columns{{QCoreApplication::translate("Lists", "No."), 70, true},
                                           {QStringLiteral("ID"), 80, false},
                                           {QCoreApplication::translate("Lists", "Logged at"), 135, true},
                                           {QCoreApplication::translate("Lists", "Plan type"), 120, false},
                                           {QCoreApplication::translate("Lists", "Plan status"), 110, true},
                                           {QCoreApplication::translate("Lists", "Plan name"), 150, true},
                                           {QCoreApplication::translate("Lists", "Play date"), 100, true},
                                           {QCoreApplication::translate("Lists", "Begin time"), 100, true},
                                           {QCoreApplication::translate("Lists", "End time"), 100, true},
                                           {QCoreApplication::translate("Lists", "Music"), 100, true},
                                           {QCoreApplication::translate("Lists", "Limit begin date"), 125, true},
                                           {QCoreApplication::translate("Lists", "Limit end date "), 125, true}};
    return columns;
}
