/*
 * Builds the year calendar window, which leaves the window behind it usable: a bar with previous,
 * next and this-year buttons around a bold year label, the YearCalendar page below it, and a Close
 * button. The buttons only ask the calendar to change its year. The calendar's yearChanged signal
 * then refreshes the label and turns the arrows on or off, so the bar follows every change of
 * year, whoever makes it. The constructor fills the bar once itself, so it shows the starting year
 * before any change is signalled.
 */
#include "app/yearcalendardialog.h"

#include "widgets/yearcalendar.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The page's title, "2026年".
QString yearText(const QString& year)
{
    // The translation context is the dialog's, so this string sits with the class's tr() strings;
    // %1 is the year's digits as passed in.
    return QCoreApplication::translate("YearCalendarDialog", "Year %1").arg(year);
}

} // namespace

YearCalendarDialog::YearCalendarDialog(PlanRules& rules, const BellForecast& forecast,
                                       QWidget* parent)
    : QDialog(parent), m_calendar(new YearCalendar(rules, forecast, this)),
      m_year(new QLabel(this)), m_previous(new QPushButton(tr("Previous year"), this)),
      m_next(new QPushButton(tr("Next year"), this))
{
    setObjectName(QStringLiteral("dlgYearCalendar"));
    setWindowTitle(tr("Year calendar"));
    setModal(false);
    m_year->setObjectName(QStringLiteral("lblYear"));
    QFont yearFont = m_year->font();
    yearFont.setBold(true);
    if (yearFont.pointSizeF() > 0) // a font sized in pixels stays as it is
        yearFont.setPointSizeF(yearFont.pointSizeF() * 1.3);
    m_year->setFont(yearFont);
    m_year->setAlignment(Qt::AlignCenter);
    // As wide as the widest year, so the buttons stay where they are while the pages turn.
    m_year->setMinimumWidth(QFontMetrics(yearFont).horizontalAdvance(yearText(QStringLiteral("0000"))) +
                            16);
    m_previous->setObjectName(QStringLiteral("btnPreviousYear"));
    m_next->setObjectName(QStringLiteral("btnNextYear"));
    auto* thisYear = new QPushButton(tr("This year"), this);
    thisYear->setObjectName(QStringLiteral("btnThisYear"));
    // Enter in the dialog must not turn the page.
    for (QPushButton* button : {m_previous, m_next, thisYear})
        button->setAutoDefault(false);

    // Each arrow steps one year. showYearBar disables them at kFirstYear and kLastYear, so a click
    // never asks for a year beyond those bounds.
    connect(m_previous, &QPushButton::clicked, this,
            [this] { m_calendar->setYear(m_calendar->year() - 1); });
    connect(m_next, &QPushButton::clicked, this,
            [this] { m_calendar->setYear(m_calendar->year() + 1); });
    connect(thisYear, &QPushButton::clicked, this, &YearCalendarDialog::showThisYear);
    // This one connection refreshes the label and the arrows after every change of year, whether a
    // button or other code made it.
    connect(m_calendar, &YearCalendar::yearChanged, this, &YearCalendarDialog::showYearBar);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_previous);
    bar->addWidget(m_year);
    bar->addWidget(m_next);
    bar->addStretch();
    bar->addWidget(thisYear);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_calendar, 1);
    layout->addWidget(buttons);
    // The first fill of the bar; without it the label would stay empty until the year first
    // changes.
    showYearBar();
}

void YearCalendarDialog::showThisYear()
{
    // The year comes from the calendar's own today(), not from the system clock, so the page turns
    // to the year the calendar treats as today.
    m_calendar->setYear(m_calendar->today().year());
}

void YearCalendarDialog::showYearBar()
{
    m_year->setText(yearText(QString::number(m_calendar->year())));
    // At kFirstYear only Previous is disabled, at kLastYear only Next, and between them both are
    // enabled; This year is never disabled.
    m_previous->setEnabled(m_calendar->year() > YearCalendar::kFirstYear);
    m_next->setEnabled(m_calendar->year() < YearCalendar::kLastYear);
}
