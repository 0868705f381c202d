#pragma once

#include <QDialog>

class BellForecast;
class PlanRules;
class QLabel;
class QPushButton;
class YearCalendar;

// 年历: one year's calendar page with buttons to the year before, the year after and this
// year. It does not block the window behind it.
class YearCalendarDialog : public QDialog {
    Q_OBJECT
public:
    YearCalendarDialog(PlanRules& rules, const BellForecast& forecast, QWidget* parent = nullptr);

    YearCalendar* calendar() const { return m_calendar; }
    // Turns the page to the clock's year.
    void showThisYear();

private:
    // The year's label, and the buttons that lead to no year disabled.
    void showYearBar();

    YearCalendar* m_calendar;
    QLabel* m_year;
    QPushButton* m_previous;
    QPushButton* m_next;
};
