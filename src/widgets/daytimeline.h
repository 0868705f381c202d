#pragma once

#include "domain/plan.h"

#include <QColor>
#include <QWidget>

class BellForecast;

// Today's bells on a 24-hour axis: a mark per bell coloured by plan type (with a legend), the
// rung ones dimmed, the next ones highlighted, and a line at the present time. A tooltip names
// the bell under the pointer; a double-click on a mark asks for its plan's editor.
class DayTimeline : public QWidget {
    Q_OBJECT
public:
    explicit DayTimeline(const BellForecast& forecast, QWidget* parent = nullptr);

    // Where the mark of today's bell number `index` stands (its middle); for aiming at it.
    QPoint markCenter(int index) const;
    // The bell under `pos`, as an index into the forecast's today's bells; -1 for none.
    int markAt(const QPoint& pos) const;
    static QColor typeColour(PlanType type);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void planActivated(PlanType type, qint64 id);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QRect axisRect() const;
    int xOfSecond(int second) const;
    void paintLegend(QPainter& painter, const QRect& row);
    void paintAxis(QPainter& painter, const QRect& axis);
    QString toolTipOf(int index) const;
    // Once a second: repaints the line at the present time only where it moved.
    void moveNowLine();
    QRect nowLineRect(int x) const;

    const BellForecast& m_forecast;
    int m_nowX = -1; // where the line at the present time was painted; -1 for none
};
