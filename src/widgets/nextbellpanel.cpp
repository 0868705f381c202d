/*
 * Builds the panel's labels and keeps them in step with a BellForecast. Both its changed and
 * ticked signals call refresh(), which copies the forecast's panel texts into the labels. Every
 * label whose text is empty is hidden, so the box shrinks to what is set. The countdown is a
 * GlyphLabel sized once from a sample. The missing-file mark on the name is tracked in
 * m_markedMissing, so its style changes only when that state flips.
 */
#include "widgets/nextbellpanel.h"

#include "schedule/bellforecast.h"
#include "widgets/glyphlabel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* line(const char* name, int pointSize, bool bold)
{
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(name));
    // A plan's name is shown as it is written, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    // A pointSize of 0 keeps the inherited size.
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

NextBellPanel::NextBellPanel(const BellForecast& forecast, QWidget* parent)
    : QGroupBox(tr("Next bell"), parent), m_forecast(forecast)
{
    setObjectName(QStringLiteral("gbNextBell"));
    m_name = line("lblNextName", 13, true);
    m_type = line("lblNextType", 0, false);
    m_when = line("lblNextWhen", 12, false);
    // Drawn from glyphs laid out once, and repainted alone: it changes every second.
    m_countdown = new GlyphLabel;
    m_countdown->setObjectName(QStringLiteral("lblNextCountdown"));
    QFont countdownFont = m_countdown->font();
    countdownFont.setPointSize(16);
    countdownFont.setBold(true);
    m_countdown->setFont(countdownFont);
    // As wide as the forecast's countdown gets within a day.
    m_countdown->setSample(
        QCoreApplication::translate("BellForecast", "%1 to go").arg(QStringLiteral("00:00:00")));
    m_holiday = line("lblHolidayToday", 0, false);
    m_holiday->setStyleSheet(QStringLiteral("color: #b03a2e;"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    for (QWidget* label : std::initializer_list<QWidget*>{m_name, m_type, m_when, m_countdown, m_holiday})
        layout->addWidget(label);

    connect(&forecast, &BellForecast::changed, this, &NextBellPanel::refresh);
    connect(&forecast, &BellForecast::ticked, this, &NextBellPanel::refresh);
    // Fills the labels at once rather than waiting for the forecast's first signal.
    refresh();
}

void NextBellPanel::refresh()
{
    const BellForecast::PanelTexts texts = m_forecast.panelTexts();
    const std::pair<QLabel*, const QString*> lines[] = {{m_name, &texts.name},
                                                        {m_type, &texts.type},
                                                        {m_when, &texts.when},
                                                        {m_holiday, &texts.holiday}};
    // The countdown is left out of this table because it is a GlyphLabel, not a QLabel.
    for (const auto& [label, text] : lines) {
        label->setText(*text);
        label->setVisible(!text->isEmpty());
    }
    m_countdown->setText(texts.countdown);
    m_countdown->setVisible(!texts.countdown.isEmpty());
    // A bell whose file is missing now would fail: shown in red while there is time to mend it.
    if (texts.fileMissing != m_markedMissing) {
        // Restyling only when the flag changes keeps the once-a-second refresh from setting a
        // style sheet and tooltip each time.
        m_markedMissing = texts.fileMissing;
        m_name->setStyleSheet(m_markedMissing ? QStringLiteral("color: #c00000;") : QString());
        m_name->setToolTip(
            m_markedMissing ? tr("The music file does not exist: it will not play when its time comes")
                            : QString());
    }
}
