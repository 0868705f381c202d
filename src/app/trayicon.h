#pragma once

#include <QObject>
#include <QSystemTrayIcon>

class BellForecast;
class MainWindow;
class QAction;
class QMenu;

// The program's icon in the desktop's tray, where there is one: the next bell in its tooltip,
// a click brings the window up, and a menu to show the window, open the settings or quit (quitting
// closes the window, which asks first).
class TrayIcon : public QObject {
    Q_OBJECT
public:
    TrayIcon(MainWindow& window, const BellForecast& forecast, QObject* parent = nullptr);
    ~TrayIcon() override;

    QSystemTrayIcon& icon() { return m_icon; }
    QMenu* menu() const { return m_menu; }
    QString toolTipText() const;

private:
    MainWindow& m_window;
    const BellForecast& m_forecast;
    QMenu* m_menu;
    QSystemTrayIcon m_icon;
};
