/*
 * Draws today's bells from a BellForecast as a 24-hour strip. It has a title and legend row, an
 * axis with hour ticks and labels, one mark per bell coloured by plan type, a highlighted mark for
 * the next bell, and a now line with a triangle head. The forecast's changed signal repaints the
 * whole widget. Its ticked signal repaints only the old and new strips of the now line. Hovering
 * shows a tooltip, and a double-click emits planActivated for the nearest mark within kHitDistance
 * pixels.
 */
#include "widgets/daytimeline.h"

#include "core/datetext.h"
#include "core/texthelpers.h"
#include "schedule/bellforecast.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <cmath>

namespace {

constexpr int kSecondsPerDay = 24 * 3600;
constexpr int kMargin = 10;
constexpr int kLegendHeight = 18;
constexpr int kScaleHeight = 16;
// How far, in pixels, the pointer may be from a mark's x and still hit it.
constexpr int kHitDistance = 5;
const QColor kNowColour(0xd0, 0x21, 0x2b);
const QColor kHighlight(0xff, 0xf0, 0x8a);
const QColor kHighlightEdge(0x40, 0x40, 0x40);

struct TypeLook {
    // Marked with QT_TRANSLATE_NOOP and translated only when drawn, so the current language is
    // used.
    const char* legend; // translated where it is drawn
    QColor colour;
};

// In the order of kPlanTypeOrder.
const TypeLook kLooks[kPlanTypeCount] = {
    {QT_TRANSLATE_NOOP("DayTimeline", "one-time"), QColor(0x1f, 0x77, 0xb4)},
    {QT_TRANSLATE_NOOP("DayTimeline", "daily"), QColor(0x2c, 0xa0, 0x2c)},
    {QT_TRANSLATE_NOOP("DayTimeline", "weekly"), QColor(0xe0, 0x7b, 0x00)},
    {QT_TRANSLATE_NOOP("DayTimeline", "monthly"), QColor(0x94, 0x5c, 0xb4)},
};

int secondOfDay(const QTime& time)
{
    // An invalid time is placed at midnight rather than skipped.
    return time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0;
}

} // namespace

DayTimeline::DayTimeline(const BellForecast& forecast, QWidget* parent)
    : QWidget(parent), m_forecast(forecast)
{
    setObjectName(QStringLiteral("timelineToday"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // qOverload picks update() with no arguments, which repaints the whole widget.
    connect(&forecast, &BellForecast::changed, this, qOverload<>(&QWidget::update));
    connect(&forecast, &BellForecast::ticked, this, &DayTimeline::moveNowLine);
}

QRect DayTimeline::nowLineRect(int x) const
{
    const QRect axis = axisRect();
    // The strip is 15 pixels wide, centred on x, running from 8 above the axis to 2 below it. It
    // covers the triangle head, which sits 6 above, and the 2-pixel pen, so updating this rect
    // fully erases an old line.
    return {x - 7, axis.top() - 8, 15, axis.height() + 10};
}

void DayTimeline::moveNowLine()
{
    // A pixel of the axis is a couple of minutes: most seconds leave the line where it stands,
    // and then nothing is painted.
    const int x = m_forecast.now().date() == m_forecast.today()
                      ? xOfSecond(m_forecast.now().time().msecsSinceStartOfDay() / 1000)
                      : -1;
    // paintEvent also sets m_nowX, so an equal value means the painted line is already right.
    if (x == m_nowX)
        return;
    QRegion changed;
    // The old strip is repainted along with the new one so the old line is erased. A value of -1
    // adds nothing.
    for (const int at : {m_nowX, x}) {
        if (at >= 0)
            changed += nowLineRect(at);
    }
    m_nowX = x;
    update(changed);
}

QSize DayTimeline::sizeHint() const { return {600, minimumSizeHint().height()}; }

QSize DayTimeline::minimumSizeHint() const
{
    // At the minimum height of 70, axisRect leaves the axis 32 pixels tall.
    return {240, kLegendHeight + 30 + kScaleHeight + 6};
}

QColor DayTimeline::typeColour(PlanType type)
{
    // indexOf gives the position in kPlanTypeOrder, the same order as kLooks.
    return kLooks[static_cast<size_t>(indexOf(type))].colour;
}

QRect DayTimeline::axisRect() const
{
    // Starts 2 pixels below the legend row. It ends where a 2-pixel gap and the kScaleHeight scale
    // row still fit below, with 2 pixels spare.
    return QRect(kMargin, kLegendHeight + 2, width() - 2 * kMargin,
                 height() - kLegendHeight - kScaleHeight - 4);
}

int DayTimeline::xOfSecond(int second) const
{
    const QRect axis = axisRect();
    // Maps 0 to 86400 seconds linearly onto the axis, rounded to a pixel. Example: an axis 580
    // wide starting at 10 places 12:00 (43200 s) at 10 + 290 = 300.
    return axis.left() + static_cast<int>(std::lround(double(second) * axis.width() / kSecondsPerDay));
}

QPoint DayTimeline::markCenter(int index) const
{
    const auto& bells = m_forecast.todayBells();
    // An index out of range gives a null point.
    if (index < 0 || index >= bells.size())
        return {};
    return {xOfSecond(secondOfDay(bells.at(index).begin)), axisRect().center().y()};
}

int DayTimeline::markAt(const QPoint& pos) const
{
    // The axis is widened sideways by kHitDistance so that marks at either end can still be hit.
    // Vertically the pointer must stay within the axis.
    const QRect axis = axisRect().adjusted(-kHitDistance, 0, kHitDistance, 0);
    if (!axis.contains(pos))
        return -1;
    const auto& bells = m_forecast.todayBells();
    int best = -1;
    // Starting above the limit lets only marks within kHitDistance win. The strict < keeps the
    // earlier bell when two are equally close.
    int bestDistance = kHitDistance + 1;
    for (int i = 0; i < bells.size(); ++i) {
        const int distance = std::abs(xOfSecond(secondOfDay(bells.at(i).begin)) - pos.x());
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

QString DayTimeline::toolTipOf(int index) const
{
    const PlanRules::Bell& bell = m_forecast.todayBells().at(index);
    QString state;
    switch (m_forecast.stateOf(bell)) {
    case BellForecast::MarkState::Rung:
        state = QCoreApplication::translate("DayTimeline", "past");
        break;
    case BellForecast::MarkState::Next:
        state = QCoreApplication::translate("DayTimeline", "next to play");
        break;
    case BellForecast::MarkState::Coming:
        state = QCoreApplication::translate("DayTimeline", "to play");
        break;
    }
    // The begin time comes from the bell, while the end time is the plan's own field text.
    return QCoreApplication::translate("DayTimeline", "%1 (%2)\nBegin time: %3  End time: %4\nMusic: %5\n%6")
        .arg(bell.plan.name, storedtexts::planTypeText(bell.plan.type),
             datetext::timeToText(bell.begin), storedtexts::fieldText(bell.plan, PlanField::EndTime),
             bell.plan.musicUrl, state);
}

bool DayTimeline::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = markAt(help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), texthelpers::plainToolTip(toolTipOf(index)),
                               this);
        else
            QToolTip::hideText();
        // The tooltip event is taken either way. hideText clears a tooltip left over once the
        // pointer moves off every mark.
        return true;
    }
    return QWidget::event(event);
}

void DayTimeline::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int index = markAt(event->position().toPoint());
    // A double-click away from any mark goes to QWidget's own handling.
    if (index < 0) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const Plan& plan = m_forecast.todayBells().at(index).plan;
    Q_EMIT planActivated(plan.type, plan.id);
}

void DayTimeline::paintLegend(QPainter& painter, const QRect& row)
{
    painter.setPen(palette().color(QPalette::WindowText));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    const auto& bells = m_forecast.todayBells();
    QString title = QCoreApplication::translate("DayTimeline", "Today's bells (%1)").arg(bells.size());
    if (const QString workday = m_forecast.workdayNotice(); !workday.isEmpty())
        title += QStringLiteral("　") + workday;
    // Only the first bell in the Next state is named in the title.
    for (const PlanRules::Bell& bell : bells) {
        if (m_forecast.stateOf(bell) == BellForecast::MarkState::Next) {
            title += QCoreApplication::translate("DayTimeline", "  next: %1 %2").arg(datetext::timeToText(bell.begin), bell.plan.name);
            break;
        }
    }
    painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    // The legend is laid out right to left from the row's end, taking the types in reverse so they
    // read in kPlanTypeOrder. Each entry is its text, then a 10-pixel swatch 4 pixels to its left,
    // then 12 pixels before the next entry.
    int x = row.right();
    for (int i = vocab::kPlanTypeCount - 1; i >= 0; --i) {
        const QString text = QCoreApplication::translate("DayTimeline", kLooks[i].legend);
        const int textWidth = metrics.horizontalAdvance(text);
        x -= textWidth;
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(x, row.top(), textWidth, row.height()), Qt::AlignVCenter, text);
        x -= 14;
        painter.fillRect(QRect(x, row.center().y() - 5, 10, 10), kLooks[i].colour);
        x -= 12;
    }
}

void DayTimeline::paintAxis(QPainter& painter, const QRect& axis)
{
    painter.fillRect(axis, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(axis.adjusted(0, 0, -1, -1));

    // Hour ticks, with a label wherever there is room for one.
    const QFontMetrics metrics(font());
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("00:00")) + 10;
    // Picks the smallest step in the list whose spacing fits a label. Example: an axis 240 wide
    // with 45-pixel labels gives 10 pixels per hour. Steps 1 to 4 give 10, 20, 30 and 40 pixels,
    // so step 6 (60 pixels) is chosen. If nothing fits, the step stays 12.
    int step = 1;
    for (const int candidate : {1, 2, 3, 4, 6, 12}) {
        step = candidate;
        if (double(axis.width()) * candidate / 24 >= labelWidth)
            break;
    }
    const QRect scale(axis.left(), axis.bottom() + 2, axis.width(), kScaleHeight);
    for (int hour = 0; hour <= 24; ++hour) {
        const int x = xOfSecond(hour * 3600);
        const bool labelled = hour % step == 0;
        painter.setPen(palette().color(QPalette::Midlight));
        // Hours 0 and 24 get no inner line because the axis border already lies there.
        if (hour > 0 && hour < 24)
            painter.drawLine(x, axis.top() + 1, x, axis.bottom() - 1);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(x, axis.bottom(), x, axis.bottom() + (labelled ? 4 : 2));
        if (labelled) {
            const QString text = QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
            const int w = metrics.horizontalAdvance(text);
            // Each label is centred on its tick but clamped so it may reach into the side margins
            // while staying inside the widget.
            const int left = std::clamp(x - w / 2, scale.left() - kMargin + 1, scale.right() + kMargin - w);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(QRect(left, scale.top() + 2, w, scale.height() - 2), Qt::AlignCenter, text);
        }
    }
}

void DayTimeline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Antialiasing stays off so marks and lines fall on whole pixels. It is turned on only for the
    // triangle head.
    painter.setRenderHint(QPainter::Antialiasing, false);
    paintLegend(painter, QRect(kMargin, 0, width() - 2 * kMargin, kLegendHeight));
    const QRect axis = axisRect();
    paintAxis(painter, axis);

    // Rung and coming marks first, so the highlighted ones are drawn on top.
    const auto& bells = m_forecast.todayBells();
    // Next bells are collected here and drawn after all the others, so they sit on top.
    QList<int> next;
    for (int i = 0; i < bells.size(); ++i) {
        const BellForecast::MarkState state = m_forecast.stateOf(bells.at(i));
        if (state == BellForecast::MarkState::Next) {
            next << i;
            continue;
        }
        QColor colour = typeColour(bells.at(i).plan.type);
        if (state == BellForecast::MarkState::Rung)
            colour.setAlpha(70);
        const int x = xOfSecond(secondOfDay(bells.at(i).begin));
        painter.fillRect(QRect(x - 1, axis.top() + 6, 3, axis.height() - 12), colour);
    }
    // The next bell: a bright band behind a wide mark (its name is in the title: a label on the
    // axis would hide the marks after it).
    for (const int i : next) {
        const int x = xOfSecond(secondOfDay(bells.at(i).begin));
        // The band is 13 wide, while the outline rect is 12 wide. A 1-pixel pen's drawRect covers
        // one pixel more, so both span x-6 to x+6.
        painter.fillRect(QRect(x - 6, axis.top() + 1, 13, axis.height() - 2), kHighlight);
        painter.setPen(kHighlightEdge);
        painter.drawRect(QRect(x - 6, axis.top() + 1, 12, axis.height() - 3));
        painter.fillRect(QRect(x - 2, axis.top() + 3, 5, axis.height() - 6),
                         typeColour(bells.at(i).plan.type));
    }
    // The value is reset, then set to the position actually drawn, so moveNowLine compares against
    // what is on screen.
    m_nowX = -1;
    if (m_forecast.now().date() == m_forecast.today()) {
        const int x = xOfSecond(m_forecast.now().time().msecsSinceStartOfDay() / 1000);
        m_nowX = x;
        painter.setPen(QPen(kNowColour, 2));
        painter.drawLine(x, axis.top() - 2, x, axis.bottom());
        QPainterPath head;
        head.moveTo(x - 5, axis.top() - 6);
        head.lineTo(x + 5, axis.top() - 6);
        head.lineTo(x, axis.top());
        head.closeSubpath();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.fillPath(head, kNowColour);
    }

    // The placeholder text is drawn over the empty axis.
    if (bells.isEmpty()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(axis, Qt::AlignCenter, QCoreApplication::translate("DayTimeline", "No bells today"));
    }
}
