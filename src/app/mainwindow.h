#pragma once

#include "domain/plan.h"

#include <QMainWindow>
#include <QString>
#include <array>

class DayTimeline;
class GlyphLabel;
class GridView;
class MainModel;
class NextBellPanel;
class QAction;
class QLabel;
class QMenu;
class QSlider;
class QSplitter;
class QTabWidget;
class QToolButton;
class QPushButton;

// The main window: shows the model's lists, clock and play state, and forwards the operator's
// clicks to it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(MainModel& model, QWidget* parent = nullptr);

    QTabWidget* planTabs() const { return m_planTabs; }
    GridView* onceView() const { return m_onceView; }
    GridView* dayView() const { return m_dayView; }
    GridView* weekView() const { return m_weekView; }
    GridView* monthView() const { return m_monthView; }
    GridView* holidayView() const { return m_holidayView; }
    GridView* playingView() const { return m_playingView; }
    GridView* logView() const { return m_logView; }
    // The commands of a list's pop-up menu, for the one place that binds them (EditorHub).
    struct ListMenu {
        QMenu* menu = nullptr;
        QAction* testListen = nullptr; // plan lists only
        QAction* add = nullptr;
        QAction* edit = nullptr;
        QAction* remove = nullptr;
        QAction* enable = nullptr;
        QAction* disable = nullptr;
        QAction* enableAll = nullptr;
        QAction* disableAll = nullptr;
        QAction* removeAll = nullptr;
        QAction* importCalendar = nullptr; // the holiday list only
        QAction* yearCalendar = nullptr; // holiday list only
    };
    // The menu of a plan list, and that of the holiday list.
    const ListMenu& listMenuOf(PlanType type) const { return m_planMenus[static_cast<size_t>(indexOf(type))]; }
    QMenu* listMenu(PlanType type) const { return listMenuOf(type).menu; }
    const ListMenu& holidayMenu() const { return m_holidayMenu; }
    QAction* stopThisPlanAction() const { return m_stopThisPlan; }
    QMenu* playingMenu() const { return m_playingMenu; }
    QMenu* logMenu() const { return m_logMenu; }
    NextBellPanel* nextBellPanel() const { return m_nextBell; }
    DayTimeline* timeline() const { return m_timeline; }
    QSplitter* listSplitter() const { return m_listSplitter; }
    // Shows the window in front, restored when it was minimised or hidden (the tray, a second
    // start).
    void bringToFront();

Q_SIGNALS:
    void settingsRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildPlanPanel();
    QWidget* buildPlayingPanel();
    QWidget* buildLogPanel();
    QWidget* buildRightColumn();
    void buildTitleLinks();
    void bindPlayback();
    void bindVolume();
    ListMenu buildListMenu(GridView* view, const QString& suffix, bool withTestListen);
    void attachMenu(GridView* view, QMenu* menu);
    // What rings next and today: silent plans marked in the repeating lists, the log's columns.
    void bindForecast();
    void fitListColumns();

    MainModel& m_model;
    bool m_shown = false;
    QTabWidget* m_planTabs = nullptr;
    GridView* m_onceView = nullptr;
    GridView* m_dayView = nullptr;
    GridView* m_weekView = nullptr;
    GridView* m_monthView = nullptr;
    GridView* m_holidayView = nullptr;
    GridView* m_playingView = nullptr;
    GridView* m_logView = nullptr;
    std::array<ListMenu, kPlanTypeCount> m_planMenus; // in the order of kPlanTypeOrder
    ListMenu m_holidayMenu;
    QMenu* m_playingMenu = nullptr;
    QAction* m_stopThisPlan = nullptr;
    QMenu* m_logMenu = nullptr;
    GlyphLabel* m_clockPanel = nullptr;
    QLabel* m_logHint = nullptr;
    QLabel* m_planEnd = nullptr;
    QLabel* m_musicLength = nullptr;
    QLabel* m_musicRemaining = nullptr;
    QToolButton* m_playButton = nullptr;
    QToolButton* m_pauseButton = nullptr;
    QToolButton* m_stopButton = nullptr;
    QSlider* m_leftVolume = nullptr;
    QSlider* m_rightVolume = nullptr;
    QPushButton* m_settingsButton = nullptr;
    QSplitter* m_listSplitter = nullptr;
    NextBellPanel* m_nextBell = nullptr;
    DayTimeline* m_timeline = nullptr;
};
