#include "app/trayicon.h"

#include "app/mainwindow.h"
#include "core/texthelpers.h"
#include "model/texts.h"
#include "schedule/bellforecast.h"

#include <QMenu>

TrayIcon::TrayIcon(MainWindow& window, const BellForecast& forecast, QObject* parent)
    : QObject(parent), m_window(window), m_forecast(forecast), m_menu(new QMenu)
{
    m_menu->setObjectName(QStringLiteral("pmTray"));
    QAction* show = m_menu->addAction(tr("Show the main window"));
    show->setObjectName(QStringLiteral("mniTrayShow"));
    QAction* settings = m_menu->addAction(tr("System settings"));
    settings->setObjectName(QStringLiteral("mniTraySettings"));
    m_menu->addSeparator();
    QAction* quit = m_menu->addAction(tr("Quit"));
    quit->setObjectName(QStringLiteral("mniTrayQuit"));
    connect(show, &QAction::triggered, &window, &MainWindow::bringToFront);
    connect(settings, &QAction::triggered, &window, &MainWindow::settingsRequested);
    // Closing asks the closing question; the program ends only when it is answered Yes.
    connect(quit, &QAction::triggered, &window, &QWidget::close);

    m_icon.setIcon(window.windowIcon());
    m_icon.setContextMenu(m_menu);
    m_icon.setToolTip(toolTipText());
    connect(&forecast, &BellForecast::changed, this, [this] { m_icon.setToolTip(toolTipText()); });
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
        if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick)
            m_window.bringToFront();
    });
    // Shown whether or not a tray is there yet: a desktop's tray that starts after the program
    // (a panel coming up late at login) still gets the icon the moment it appears.
    m_icon.show();
}

TrayIcon::~TrayIcon() { delete m_menu; }

QString TrayIcon::toolTipText() const
{
    // Plain however the plan is named: the first line, which decides, is the fixed caption.
    return texthelpers::plainToolTip(texts::kCaption + QLatin1Char('\n') + tr("Next bell: ")
                                     + m_forecast.summary());
}

