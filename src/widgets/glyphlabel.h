#pragma once

#include <QHash>
#include <QStaticText>
#include <QWidget>

// A line or two of text that changes every second (a clock, a countdown) drawn from glyphs laid
// out once: each character is shaped the first time it is seen, and a new text only repaints this
// widget, which paints every pixel of itself, so nothing behind it is repainted and no layout runs.
// Its size comes from a sample of the widest text it will show, not from the text.
class GlyphLabel : public QWidget {
    Q_OBJECT
public:
    explicit GlyphLabel(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    // The widest text it will show: what its size is made for.
    void setSample(const QString& sample);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Glyph {
        QStaticText text;
        qreal advance = 0;
    };
    const Glyph& glyph(QChar c);
    qreal lineWidth(QStringView line);

    QString m_text;
    QString m_sample;
    QHash<QChar, Glyph> m_glyphs;
};
