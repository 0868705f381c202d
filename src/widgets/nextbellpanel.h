#pragma once

#include <QGroupBox>

class BellForecast;
class GlyphLabel;
class QLabel;

// The "下一次播放" box: shows the forecast's panel texts, refreshed after every search and
// every second.
class NextBellPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit NextBellPanel(const BellForecast& forecast, QWidget* parent = nullptr);

    // Sets the labels from the forecast.
    void refresh();

private:
    const BellForecast& m_forecast;
    QLabel* m_name = nullptr;
    QLabel* m_type = nullptr;
    QLabel* m_when = nullptr;
    GlyphLabel* m_countdown = nullptr; // changes every second
    QLabel* m_holiday = nullptr;
    bool m_markedMissing = false;
};
