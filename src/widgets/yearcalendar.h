#pragma once

#include <QColor>
#include <QDate>
#include <QRect>
#include <QWidget>

class BellForecast;
class PlanRules;

// The twelve months of one year, four by three, weeks from Monday: days off and make-up working
// days coloured, today framed, a legend below. A day's tooltip lists the bells that ring on it.
// Every day's kind and bells come from the scheduler's PlanRules, so the page agrees with what
// rings; it is painted again whenever the forecast searches again (lists reloaded, day turned).
class YearCalendar : public QWidget {
    Q_OBJECT
public:
    enum class DayKind { Ordinary, DayOff, MakeUpDay };

    // The years the page can show.
    static constexpr int kFirstYear = 1;
    static constexpr int kLastYear = 9999;

    YearCalendar(PlanRules& rules, const BellForecast& forecast, QWidget* parent = nullptr);

    int year() const { return m_year; }
    // Shows the year, kept within kFirstYear … kLastYear.
    void setYear(int year);
    // The clock's date.
    QDate today() const;

    DayKind kindOf(const QDate& date) const;
    // The date with its weekday, the day off or make-up working day it is, then every bell that
    // rings on it ("HH:mm:ss name") in ringing order, or "无".
    QString toolTipOf(const QDate& date) const;
    // Where the day's cell is painted; empty for a day outside the year shown.
    QRect dayRect(const QDate& date) const;
    // The day whose cell is under `pos`; invalid for none.
    QDate dayAt(const QPoint& pos) const;
    static QColor kindColour(DayKind kind);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void yearChanged(int year);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Metrics {
        int cellWidth;
        int cellHeight;
        int titleHeight;
        int headerHeight;
    };
    // The smallest readable cell and heading sizes for the widget's font.
    Metrics minimumMetrics() const;
    QSize sizeFor(const Metrics& metrics) const;
    // The sizes that fill the widget, never below the minimum.
    Metrics layoutMetrics() const;
    QRect monthRect(int month, const Metrics& metrics) const;
    // The cell of a day of the year shown.
    QRect cellRect(const QDate& date, const Metrics& metrics) const;
    QRect legendRect() const;
    void paintMonth(QPainter& painter, int month, const Metrics& metrics);
    void paintLegend(QPainter& painter);

    PlanRules& m_rules;
    const BellForecast& m_forecast;
    int m_year;
};
