/*
 * Lays out and paints a year page from one set of Metrics. minimumMetrics() gives the least
 * readable sizes for the font, layoutMetrics() spreads the widget's spare room over them, and
 * monthRect() and cellRect() turn them into rectangles that painting, hit testing in dayAt() and
 * tooltips all share. Each day's kind and bells are asked of PlanRules whenever a day is painted
 * or hovered, and nothing is cached, so a repaint after the forecast's changed signal shows the
 * rules as they are then. The legend is pinned to the bottom edge and the months are centred in
 * the rest.
 */
#include "widgets/yearcalendar.h"

#include "core/datetext.h"
#include "core/texthelpers.h"
#include "schedule/bellforecast.h"
#include "schedule/planrules.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace {

constexpr int kMonths = 12;
constexpr int kMonthColumns = 4;
// Three rows of four months.
constexpr int kMonthRows = kMonths / kMonthColumns;
constexpr int kWeekRows = 6; // a month touches at most six weeks
constexpr int kMargin = 8;
constexpr int kMonthGapX = 18;
constexpr int kMonthGapY = 10;
constexpr int kSwatch = 14;
constexpr int kLegendGap = 8; // between the last months and the legend

const QColor kDayOffFill(0xf6, 0xc9, 0xc4);
const QColor kMakeUpDayFill(0xc4, 0xd9, 0xf6);
const QColor kTodayFrame(0x20, 0x20, 0x20);

// Translated where they are drawn.
const char* const kMonthNames[kMonths] = {
    QT_TRANSLATE_NOOP("YearCalendar", "January"),   QT_TRANSLATE_NOOP("YearCalendar", "February"),
    QT_TRANSLATE_NOOP("YearCalendar", "March"),     QT_TRANSLATE_NOOP("YearCalendar", "April"),
    QT_TRANSLATE_NOOP("YearCalendar", "May"),       QT_TRANSLATE_NOOP("YearCalendar", "June"),
    QT_TRANSLATE_NOOP("YearCalendar", "July"),      QT_TRANSLATE_NOOP("YearCalendar", "August"),
    QT_TRANSLATE_NOOP("YearCalendar", "September"), QT_TRANSLATE_NOOP("YearCalendar", "October"),
    QT_TRANSLATE_NOOP("YearCalendar", "November"),  QT_TRANSLATE_NOOP("YearCalendar", "December")};
// Monday first.
const char* const kWeekdayHeads[7] = {
    QT_TRANSLATE_NOOP("YearCalendar", "Mon"), QT_TRANSLATE_NOOP("YearCalendar", "Tue"),
    QT_TRANSLATE_NOOP("YearCalendar", "Wed"), QT_TRANSLATE_NOOP("YearCalendar", "Thu"),
    QT_TRANSLATE_NOOP("YearCalendar", "Fri"), QT_TRANSLATE_NOOP("YearCalendar", "Sat"),
    QT_TRANSLATE_NOOP("YearCalendar", "Sun")};

// The cell of the day within its month's grid: column 0 Monday, row 0 the month's first week.
QPoint gridCellOf(const QDate& date)
{
    // This is the day's offset from the Monday that starts the month's first week. For a month
    // whose 1st is a Wednesday (dayOfWeek 3), the 10th gives 2 + 9 = 11, which is column 4
    // (Friday) of row 1.
    const int index = QDate(date.year(), date.month(), 1).dayOfWeek() - 1 + date.day() - 1;
    return {index % 7, index / 7};
}

} // namespace

// The initialiser of m_year calls today(), which reads m_forecast, so m_forecast must stay
// declared before m_year.
YearCalendar::YearCalendar(PlanRules& rules, const BellForecast& forecast, QWidget* parent)
    : QWidget(parent), m_rules(rules), m_forecast(forecast), m_year(today().year())
{
    setObjectName(QStringLiteral("yearCalendar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // qOverload picks the argument-less update(), which repaints the whole widget.
    connect(&forecast, &BellForecast::changed, this, qOverload<>(&QWidget::update));
}

void YearCalendar::setYear(int year)
{
    // An out-of-range year is pulled to the nearest end, so 0 becomes 1. An unchanged year neither
    // repaints nor emits yearChanged.
    year = std::clamp(year, kFirstYear, kLastYear);
    if (year == m_year)
        return;
    m_year = year;
    update();
    Q_EMIT yearChanged(year);
}

QDate YearCalendar::today() const
{
    return m_forecast.now().date();
}

YearCalendar::DayKind YearCalendar::kindOf(const QDate& date) const
{
    // The make-up working day is checked first, so a date that is both a holiday and a make-up day
    // counts as MakeUpDay.
    if (m_rules.workdayOn(date))
        return DayKind::MakeUpDay;
    if (m_rules.holidayOn(date))
        return DayKind::DayOff;
    return DayKind::Ordinary;
}

QColor YearCalendar::kindColour(DayKind kind)
{
    switch (kind) {
    case DayKind::DayOff:
        return kDayOffFill;
    case DayKind::MakeUpDay:
        return kMakeUpDayFill;
    case DayKind::Ordinary:
        break;
    }
    // Ordinary days get an invalid colour, and paintMonth never fills those.
    return {};
}

QString YearCalendar::toolTipOf(const QDate& date) const
{
    // The first line is the date followed by the weekday text from followsText.
    QStringList lines{datetext::dateToText(date) + QLatin1Char(' ') +
                      storedtexts::followsText(date.dayOfWeek())};
    if (const Workday* workday = m_rules.workdayOn(date)) {
        // A make-up day whose weekday cannot be read is still a working day.
        const QString follows = storedtexts::followsText(workday->follows);
        lines << (follows.isEmpty()
                      ? tr("Make-up working day: %1").arg(workday->name)
                      : tr("Make-up working day as on %1: %2").arg(follows, workday->name));
    } else if (const Holiday* holiday = m_rules.holidayOn(date)) {
        lines << tr("Holiday: %1").arg(holiday->name);
    }
    // Adds one line per bell, in the order bellsOn returns them, and "none" when the day has no
    // bell.
    const QList<PlanRules::Bell> bells = m_rules.bellsOn(date);
    for (const PlanRules::Bell& bell : bells)
        lines << datetext::timeToText(bell.begin) + QLatin1Char(' ') + bell.plan.name;
    if (bells.isEmpty())
        lines << tr("none");
    return lines.join(QLatin1Char('\n'));
}

YearCalendar::Metrics YearCalendar::minimumMetrics() const
{
    const QFontMetrics metrics(font());
    QFont bold = font();
    bold.setBold(true);
    // A cell is as wide as two digits or the Monday heading, whichever is wider, plus 12 pixels of
    // padding. The title band uses the bold font's height.
    const int digits = metrics.horizontalAdvance(QStringLiteral("28"));
    const int head = metrics.horizontalAdvance(tr(kWeekdayHeads[0]));
    return {std::max(digits, head) + 12, metrics.height() + 6, QFontMetrics(bold).height() + 8,
            metrics.height() + 4};
}

QSize YearCalendar::sizeFor(const Metrics& m) const
{
    // Every month gets six week rows whatever its length, so all months are the same height.
    const int monthHeight = m.titleHeight + m.headerHeight + kWeekRows * m.cellHeight;
    // Example with cellWidth 30: 16 + 4 × 7 × 30 + 3 × 18 = 910 pixels wide. The legend's height
    // is added below the month rows.
    return {2 * kMargin + kMonthColumns * 7 * m.cellWidth + (kMonthColumns - 1) * kMonthGapX,
            2 * kMargin + kMonthRows * monthHeight + (kMonthRows - 1) * kMonthGapY + kLegendGap +
                legendRect().height()};
}

QSize YearCalendar::minimumSizeHint() const
{
    return sizeFor(minimumMetrics());
}

QSize YearCalendar::sizeHint() const
{
    Metrics roomy = minimumMetrics();
    // The preferred size is the minimum with each cell 6 pixels wider and 4 pixels taller.
    roomy.cellWidth += 6;
    roomy.cellHeight += 4;
    return sizeFor(roomy);
}

YearCalendar::Metrics YearCalendar::layoutMetrics() const
{
    Metrics m = minimumMetrics();
    const QSize least = sizeFor(m);
    // Spare room widens the cells; they grow no taller than they are wide.
    const int spareWidth = std::max(0, width() - least.width());
    const int spareHeight = std::max(0, height() - least.height());
    // Spare width is split over the 28 day columns and spare height over the 18 week rows, and any
    // remainder of the integer division goes unused. Example: minimum cells of 30 by 24, with 280
    // pixels of width and 180 pixels of height to spare, become 30 + 10 = 40 wide and min(40, 24 +
    // 10) = 34 tall.
    m.cellWidth += spareWidth / (kMonthColumns * 7);
    m.cellHeight = std::min(m.cellWidth, m.cellHeight + spareHeight / (kMonthRows * kWeekRows));
    return m;
}

QRect YearCalendar::legendRect() const
{
    const int height = fontMetrics().height() + 12;
    // The legend is pinned to the bottom edge, inside the margin, whatever the widget's height.
    return {kMargin, this->height() - kMargin - height, width() - 2 * kMargin, height};
}

QRect YearCalendar::monthRect(int month, const Metrics& m) const
{
    const QSize used = sizeFor(m);
    // The months stand in the middle of what the legend leaves.
    const int left = std::max(0, (width() - used.width()) / 2) + kMargin;
    // When the widget is smaller than the size it needs, the centring offset is clamped at 0 and
    // the months start at the margin.
    const int top = std::max(0, (height() - used.height()) / 2) + kMargin;
    const int monthWidth = 7 * m.cellWidth;
    const int monthHeight = m.titleHeight + m.headerHeight + kWeekRows * m.cellHeight;
    const int column = (month - 1) % kMonthColumns;
    // Months run left to right, four to a row, so month 6 sits in column 1 of row 1.
    const int row = (month - 1) / kMonthColumns;
    return {left + column * (monthWidth + kMonthGapX), top + row * (monthHeight + kMonthGapY),
            monthWidth, monthHeight};
}

QRect YearCalendar::dayRect(const QDate& date) const
{
    // cellRect looks only at the month and day, so without this check a date from another year
    // would land on the shown year's cell.
    if (!date.isValid() || date.year() != m_year)
        return {};
    return cellRect(date, layoutMetrics());
}

QRect YearCalendar::cellRect(const QDate& date, const Metrics& m) const
{
    const QRect month = monthRect(date.month(), m);
    const QPoint cell = gridCellOf(date);
    return {month.left() + cell.x() * m.cellWidth,
            month.top() + m.titleHeight + m.headerHeight + cell.y() * m.cellHeight, m.cellWidth,
            m.cellHeight};
}

QDate YearCalendar::dayAt(const QPoint& pos) const
{
    const Metrics m = layoutMetrics();
    for (int month = 1; month <= kMonths; ++month) {
        const QRect rect = monthRect(month, m);
        const int gridTop = rect.top() + m.titleHeight + m.headerHeight;
        // A pointer over the month's title or weekday headings picks no day.
        if (!rect.contains(pos) || pos.y() < gridTop)
            continue;
        const int column = (pos.x() - rect.left()) / m.cellWidth;
        const int row = (pos.y() - gridTop) / m.cellHeight;
        const QDate first(m_year, month, 1);
        // This is the inverse of gridCellOf. With the 1st on a Wednesday, row 1 and column 4 give
        // 7 + 4 − 2 + 1 = 10. Blank cells before the 1st or after the last day give an invalid
        // date.
        const int day = row * 7 + column - (first.dayOfWeek() - 1) + 1;
        if (day < 1 || day > first.daysInMonth())
            return {};
        return QDate(m_year, month, day);
    }
    return {};
}

bool YearCalendar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QDate date = dayAt(help->pos());
        // Passing the cell's rect to showText hides the tip once the pointer leaves that day. Away
        // from any day, the tip is hidden.
        if (date.isValid())
            QToolTip::showText(help->globalPos(), texthelpers::plainToolTip(toolTipOf(date)), this,
                               dayRect(date));
        else
            QToolTip::hideText();
        // Every tooltip event is consumed here, so the base widget never shows one of its own.
        return true;
    }
    return QWidget::event(event);
}

void YearCalendar::paintMonth(QPainter& painter, int month, const Metrics& m)
{
    const QRect rect = monthRect(month, m);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette().color(QPalette::WindowText));
    // The month name sits on the bottom edge of the title band, 4 pixels in from the left.
    painter.drawText(QRect(rect.left() + 4, rect.top(), rect.width() - 4, m.titleHeight - 2),
                     Qt::AlignLeft | Qt::AlignBottom, tr(kMonthNames[month - 1]));
    painter.setFont(font());

    const int headerTop = rect.top() + m.titleHeight;
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect.left(), headerTop + m.headerHeight - 1, rect.right(),
                     headerTop + m.headerHeight - 1);
    for (int column = 0; column < 7; ++column) {
        // Columns 5 and 6, Saturday and Sunday, take the placeholder colour.
        painter.setPen(
            palette().color(column < 5 ? QPalette::WindowText : QPalette::PlaceholderText));
        painter.drawText(
            QRect(rect.left() + column * m.cellWidth, headerTop, m.cellWidth, m.headerHeight - 2),
            Qt::AlignCenter, tr(kWeekdayHeads[column]));
    }

    // The days on the page's paper colour, so the coloured ones stand out from the dialog.
    const QRect grid(rect.left(), headerTop + m.headerHeight, rect.width(),
                     kWeekRows * m.cellHeight);
    painter.fillRect(grid, palette().color(QPalette::Base));
    const QDate first(m_year, month, 1);
    const QDate today = this->today();
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const QDate date(m_year, month, day);
        const QRect cell = cellRect(date, m);
        const DayKind kind = kindOf(date);
        // Kind fills and the today frame are inset by a pixel so neighbouring cells stay visibly
        // apart.
        if (kind != DayKind::Ordinary)
            painter.fillRect(cell.adjusted(1, 1, -1, -1), kindColour(kind));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(cell, Qt::AlignCenter, QString::number(day));
        if (date == today) {
            painter.setPen(QPen(kTodayFrame, 2));
            painter.drawRect(cell.adjusted(1, 1, -1, -1));
        }
    }
}

void YearCalendar::paintLegend(QPainter& painter)
{
    const QRect row = legendRect();
    const int swatchTop = row.center().y() - kSwatch / 2;
    int x = row.left() + 4;
    // Each call moves x past the swatch just drawn, writes the text, and leaves x 20 pixels beyond
    // it for the next swatch.
    const auto label = [&](const QString& text) {
        x += kSwatch + 6;
        const int textWidth = fontMetrics().horizontalAdvance(text);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(x, row.top(), textWidth, row.height()), Qt::AlignVCenter, text);
        x += textWidth + 20;
    };
    painter.fillRect(QRect(x, swatchTop, kSwatch, kSwatch), kDayOffFill);
    label(vocab::kDayOff); // the kinds as the holiday list names them
    painter.fillRect(QRect(x, swatchTop, kSwatch, kSwatch), kMakeUpDayFill);
    label(vocab::kWorkday);
    // Today's legend sample is an empty frame, matching the one paintMonth draws.
    painter.setPen(QPen(kTodayFrame, 2));
    painter.drawRect(QRect(x + 1, swatchTop + 1, kSwatch - 2, kSwatch - 2));
    label(tr("Today"));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // The hint is right-aligned in whatever width the three legend labels leave.
    painter.drawText(QRect(x, row.top(), row.right() - x, row.height()),
                     Qt::AlignRight | Qt::AlignVCenter,
                     tr("Rest the mouse on a date to see the plans that play that day"));
}

void YearCalendar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Metrics are computed once per paint, so every month is laid out with the same sizes.
    const Metrics m = layoutMetrics();
    for (int month = 1; month <= kMonths; ++month)
        paintMonth(painter, month, m);
    paintLegend(painter);
}
