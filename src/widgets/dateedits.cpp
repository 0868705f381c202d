/*
 * Builds a QDateEdit with a name, a display format, a calendar popup and a starting date, returned
 * without a parent.
 */
#include "widgets/dateedits.h"

#include <QDateEdit>

QDateEdit* makeDateEdit(const char* name, const QString& format, const QDate& date)
{
    auto* edit = new QDateEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(format);
    edit->setCalendarPopup(true);
    edit->setDate(date);
    return edit;
}
