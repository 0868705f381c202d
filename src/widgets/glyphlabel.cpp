/*
 * Paints text character by character from a cache that holds one prepared QStaticText per distinct
 * character, together with its advance. glyph() fills the cache the first time a character is
 * needed, and lineWidth() adds up advances so that paintEvent() can centre each line before
 * drawing it glyph by glyph. A font change empties the cache, so every glyph is shaped again with
 * the new font. The size hint is measured from the sample alone, never from the shown text.
 */
#include "widgets/glyphlabel.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int kMargin = 2;
}

GlyphLabel::GlyphLabel(QWidget* parent) : QWidget(parent)
{
    // This promises that every pixel is painted, and paintEvent keeps the promise by filling the
    // whole rect first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void GlyphLabel::setText(const QString& text)
{
    // An unchanged text costs no repaint.
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void GlyphLabel::setSample(const QString& sample)
{
    m_sample = sample;
    // Only the size depends on the sample, so geometry is recomputed and nothing is repainted.
    updateGeometry();
}

const GlyphLabel::Glyph& GlyphLabel::glyph(QChar c)
{
    auto it = m_glyphs.find(c);
    if (it == m_glyphs.end()) {
        Glyph g;
        g.text = QStaticText(QString(c));
        g.text.setTextFormat(Qt::PlainText);
        g.text.prepare(QTransform(), font());
        g.advance = fontMetrics().horizontalAdvance(c);
        it = m_glyphs.insert(c, g);
    }
    return *it;
}

qreal GlyphLabel::lineWidth(QStringView line)
{
    qreal width = 0;
    for (const QChar c : line)
        width += glyph(c).advance;
    return width;
}

QSize GlyphLabel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const QStringList lines = m_sample.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return {width + 2 * kMargin, int(lines.size()) * metrics.height() + 2 * kMargin};
}

void GlyphLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    const int lineHeight = fontMetrics().height();
    // The block of lines is centred vertically, and drawStaticText places each glyph by its
    // top-left corner.
    qreal y = (height() - int(lines.size()) * lineHeight) / 2.0;
    for (const QString& line : lines) {
        qreal x = (width() - lineWidth(line)) / 2.0;
        for (const QChar c : line) {
            const Glyph& g = glyph(c);
            painter.drawStaticText(QPointF(x, y), g.text);
            x += g.advance;
        }
        y += lineHeight;
    }
}

void GlyphLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        m_glyphs.clear();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
