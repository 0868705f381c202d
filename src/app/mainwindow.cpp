/*
 * Builds the main window's widgets over a MainModel and wires them to it. A vertical splitter
 * holds the plan tabs, the playing list and the run log, and it sits beside a fixed-width right
 * column with the clock, next bell panel, play buttons, volume sliders and time readouts. Each
 * build method creates widgets and stores them in members, and the bind and fit methods then read
 * those members, so the constructor must run every builder before bindForecast, fitListColumns,
 * bindPlayback and bindVolume. The model's lists load only at the first show, and closing waits on
 * the model's confirmClose.
 */
#include "app/mainwindow.h"

#include "app/messageboxprompter.h"
#include "app/splittermemory.h"
#include "core/datetext.h"
#include "core/texthelpers.h"
#include "lists/gridview.h"
#include "lists/listlayouts.h"
#include "lists/shownlist.h"
#include "model/mainmodel.h"
#include "model/texts.h"
#include "settings/inifile.h"
#include "store/vocabulary.h"
#include "widgets/daytimeline.h"
#include "widgets/glyphlabel.h"
#include "widgets/nextbellpanel.h"
#include "widgets/silentplandelegate.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Makes a bold, centred label at the given point size; the right column uses it at 16 points for
// its three time readouts.
QLabel* bigLabel(const QString& text, int pointSize)
{
    auto* label = new QLabel(text);
    // Plain text, so a string that looks like markup is shown as written.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Wraps one widget in a titled group box; the box's layout reparents the content to the group, so
// the caller keeps only the returned box.
QGroupBox* groupWith(const QString& title, QWidget* content)
{
    auto* group = new QGroupBox(title);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}

// Stacks a caption label above the content in a margin-free panel; when labelOut is given, it
// receives the label so the caption can change later, as the log panel's does.
QWidget* captioned(const QString& caption, QWidget* content, QLabel** labelOut = nullptr)
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    layout->addWidget(content);
    if (labelOut)
        *labelOut = label;
    return panel;
}

} // namespace

// All build steps come before any binding, because the bind and fit steps use members such as
// m_clockPanel, m_logHint, m_dayView and m_logView that only the builders set.
MainWindow::MainWindow(MainModel& model, QWidget* parent) : QMainWindow(parent), m_model(model)
{
    setWindowTitle(texts::kCaption + QLatin1Char(' ') + texts::kVersion);

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("splLists"));
    // Collapsing is off, so no pane can be dragged down to zero height.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(buildPlanPanel());
    splitter->addWidget(buildPlayingPanel());
    splitter->addWidget(buildLogPanel());
    // Spare height is shared 3:1:2; for example, 60 spare pixels go 30 to the plans, 10 to the
    // playing list and 20 to the log.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 2);
    m_listSplitter = splitter;

    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    // The splitter takes all spare width (stretch 1); the right column keeps its fixed 260 pixels.
    layout->addWidget(splitter, 1);
    layout->addWidget(buildRightColumn());
    setCentralWidget(central);
    buildTitleLinks();
    bindForecast();
    fitListColumns();
    // SplitterMemory is a child of the splitter, so it needs no member and is deleted with the
    // splitter; its stored sizes are applied after the stretch factors above.
    new SplitterMemory(splitter, m_model.config(), QStringLiteral("ListSplitter"));

    connect(&m_model, &MainModel::clockTextChanged, this, [this](const QString& text) {
        // Clock text passes through texthelpers::displayText both here and in the first fill
        // below.
        m_clockPanel->setText(texthelpers::displayText(text));
    });
    connect(&m_model.runLog(), &RunLog::logTipChanged, m_logHint, &QLabel::setText);
    // Fills the clock now, so the panel is not blank until the first clockTextChanged.
    m_clockPanel->setText(texthelpers::displayText(m_model.clockText()));
    bindPlayback();
    bindVolume();
}

void MainWindow::bringToFront()
{
    // Clears only the minimised flag, so a maximised or full-screen state survives before the
    // window is shown, raised and activated.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// Runs after buildRightColumn, whose sliders start at 0 within the range 0 to 255.
void MainWindow::bindVolume()
{
    VolumeControl& volume = m_model.volume();
    connect(m_leftVolume, &QSlider::valueChanged, this, [&volume](int p) { volume.leftChanged(p); });
    connect(m_rightVolume, &QSlider::valueChanged, this, [&volume](int p) { volume.rightChanged(p); });
    // Setting a slider writes its channel back, as a move by the operator would.
    const VolumeControl::Positions positions = volume.readVolume();
    // A stored position of 0 equals the slider's start value, so setValue emits no valueChanged
    // and that channel is not written back.
    m_leftVolume->setValue(positions.left);
    m_rightVolume->setValue(positions.right);
}

// One lambda fills the three time readouts and the buttons' enabled state from
// Playback::display(); it runs now and again on every displayChanged.
void MainWindow::bindPlayback()
{
    Playback& playback = m_model.playback();
    auto show = [this, &playback] {
        const Playback::Display& d = playback.display();
        // An invalid planEnd shows vocab::kZeroTime, the same text the label starts with.
        m_planEnd->setText(d.planEnd.isValid() ? datetext::timeToText(d.planEnd) : vocab::kZeroTime);
        m_musicLength->setText(datetext::durationText(d.musicLengthMs));
        m_musicRemaining->setText(datetext::durationText(d.remainingMs));
        m_playButton->setEnabled(d.playEnabled);
        m_pauseButton->setEnabled(d.pauseEnabled);
        m_stopButton->setEnabled(d.stopEnabled);
    };
    connect(&playback, &Playback::displayChanged, this, show);
    // Needed now because makeButton creates the buttons disabled, and they would stay so until the
    // first displayChanged.
    show();
    // Each button passes its own tag to the one Playback::buttonClicked.
    const std::pair<QToolButton*, int> buttons[] = {
        {m_playButton, Playback::kPlay}, {m_pauseButton, Playback::kPause}, {m_stopButton, Playback::kStop}};
    for (const auto& [button, tag] : buttons) {
        // tag = tag copies the structured binding into the closure; the lambda runs long after the
        // loop, and C++17 cannot capture a structured binding directly.
        connect(button, &QToolButton::clicked, this, [this, &playback, tag = tag] {
            m_model.guarded([&playback, tag] { playback.buttonClicked(tag); });
        });
    }
}

// Builds five tabs, the four plan lists then holidays, each with a pop-up menu; tab indexes 0 to
// kPlanTypeCount-1 match m_planMenus, and the tab-strip lambda below relies on that.
QWidget* MainWindow::buildPlanPanel()
{
    m_planTabs = new QTabWidget;
    m_planTabs->setObjectName(QStringLiteral("pgcPlan"));
    m_onceView = new GridView(m_model.shownPlans(PlanType::Once));
    m_dayView = new GridView(m_model.shownPlans(PlanType::Daily));
    m_weekView = new GridView(m_model.shownPlans(PlanType::Weekly));
    m_monthView = new GridView(m_model.shownPlans(PlanType::Monthly));
    m_holidayView = new GridView(m_model.shownHolidays());
    m_onceView->setObjectName(QStringLiteral("vstOnce"));
    m_dayView->setObjectName(QStringLiteral("vstDay"));
    m_weekView->setObjectName(QStringLiteral("vstWeek"));
    m_monthView->setObjectName(QStringLiteral("vstMonth"));
    m_holidayView->setObjectName(QStringLiteral("vstHoliday"));
    // The add order fixes the indexes: 0 to 3 are plan lists and 4 is holidays.
    m_planTabs->addTab(m_onceView, tr("★One-time plans (holidays not excluded)"));
    m_planTabs->addTab(m_dayView, tr("★Daily plans"));
    m_planTabs->addTab(m_weekView, tr("★Weekly plans"));
    m_planTabs->addTab(m_monthView, tr("★Monthly plans"));
    m_planTabs->addTab(m_holidayView, tr("☆Excluded holidays"));

    // In the order of kPlanTypeOrder, as the tabs are.
    const std::array<GridView*, kPlanTypeCount> views{m_onceView, m_dayView, m_weekView, m_monthView};
    // Each suffix ends the menu's and its actions' object names; for example, pmDay and mniAddDay
    // for the daily list.
    const std::array<QString, kPlanTypeCount> suffixes{
        QStringLiteral("Once"), QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month")};
    for (size_t i = 0; i < views.size(); ++i)
        m_planMenus[i] = buildListMenu(views[i], suffixes[i], true);
    // The holiday list gets no Listen item; its two calendar actions are added after a separator
    // below.
    m_holidayMenu = buildListMenu(m_holidayView, QStringLiteral("Holiday"), false);
    // Holidays also come in whole from a calendar file: a school year's, the public ones.
    m_holidayMenu.menu->addSeparator();
    m_holidayMenu.importCalendar = m_holidayMenu.menu->addAction(
        style()->standardIcon(QStyle::SP_DialogOpenButton), tr("Import calendar"));
    m_holidayMenu.importCalendar->setObjectName(QStringLiteral("mniImportCalendarHoliday"));
    m_holidayMenu.yearCalendar = m_holidayMenu.menu->addAction(tr("Year calendar"));
    m_holidayMenu.yearCalendar->setObjectName(QStringLiteral("mniYearCalendarHoliday"));

    // A right-click on the tab strip opens the menu of the list whose tab is shown.
    QTabBar* tabBar = m_planTabs->tabBar();
    tabBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabBar, &QWidget::customContextMenuRequested, this, [this, tabBar](const QPoint& pos) {
        // The menu follows the current tab, not the tab under the click; any index outside the
        // plan range, including -1, opens the holiday menu.
        const int tab = m_planTabs->currentIndex();
        QMenu* menu = tab >= 0 && tab < kPlanTypeCount ? m_planMenus[static_cast<size_t>(tab)].menu
                                                       : m_holidayMenu.menu;
        // pos is in tab-bar coordinates, so the tab bar maps it to the screen.
        menu->popup(tabBar->mapToGlobal(pos));
    });

    return captioned(tr("↓ Play plans (edit: right-click or double-click in the list)"), m_planTabs);
}

// Fills the menu in a fixed order, with separators between groups: an optional Listen item, then
// Add/Edit/Delete, then Enable/Disable, then the three whole-list items. It attaches the menu to
// the view's right-click and returns the actions for binding; importCalendar and yearCalendar stay
// null here.
MainWindow::ListMenu MainWindow::buildListMenu(GridView* view, const QString& suffix, bool withTestListen)
{
    ListMenu items;
    // Parented to the window, so the menu and the returned action pointers live as long as the
    // window does.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pm") + suffix);
    items.menu = menu;
    // Object names let tests find an item the way the operator does.
    auto add = [menu, &suffix](const char* name, const QString& caption, QStyle::StandardPixmap icon) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name) + suffix);
        // SP_CustomBase is used as a marker meaning no icon, so those items get none.
        if (icon != QStyle::SP_CustomBase)
            action->setIcon(menu->style()->standardIcon(icon));
        return action;
    };
    constexpr QStyle::StandardPixmap kNoIcon = QStyle::SP_CustomBase;
    if (withTestListen) {
        items.testListen = add("mniTest", tr("Listen"), QStyle::SP_MediaVolume);
        menu->addSeparator();
    }
    items.add = add("mniAdd", tr("Add"), QStyle::SP_FileDialogNewFolder);
    items.edit = add("mniEdit", tr("Edit"), QStyle::SP_FileDialogDetailedView);
    items.remove = add("mniDelete", tr("Delete"), QStyle::SP_TrashIcon);
    menu->addSeparator();
    items.enable = add("mniEnable", tr("Enable"), QStyle::SP_DialogApplyButton);
    items.disable = add("mniDisable", tr("Disable"), QStyle::SP_DialogCancelButton);
    menu->addSeparator();
    items.enableAll = add("mniEnableAll", tr("Enable all"), kNoIcon);
    items.disableAll = add("mniDisableAll", tr("Disable all"), kNoIcon);
    items.removeAll = add("mniDeleteAll", tr("Delete all"), kNoIcon);
    attachMenu(view, menu);
    return items;
}

// For an item view, customContextMenuRequested gives pos in viewport coordinates, so the point is
// mapped through viewport() and not through the view itself.
void MainWindow::attachMenu(GridView* view, QMenu* menu)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [view, menu](const QPoint& pos) {
        menu->popup(view->viewport()->mapToGlobal(pos));
    });
}

QWidget* MainWindow::buildPlayingPanel()
{
    m_playingView = new GridView(m_model.shownPlaying());
    m_playingView->setObjectName(QStringLiteral("vstPlaying"));
    // The head row is the one that plays: a sort would put a waiting row before it, which then
    // starts and cuts the playing bell.
    m_playingView->horizontalHeader()->setSectionsClickable(false);
    m_playingMenu = new QMenu(this);
    m_playingMenu->setObjectName(QStringLiteral("pmPlaying"));
    // The action is exposed through stopThisPlanAction for binding elsewhere.
    m_stopThisPlan = m_playingMenu->addAction(tr("Stop the chosen plan"));
    m_stopThisPlan->setObjectName(QStringLiteral("mniStopThisPlan"));
    attachMenu(m_playingView, m_playingMenu);
    // Today's bells stand above the playing list they feed.
    m_timeline = new DayTimeline(m_model.forecast());
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_timeline);
    // Stretch 1 gives the list all spare height, while the timeline keeps its own size.
    layout->addWidget(m_playingView, 1);
    return captioned(tr("↓ Plans playing now (stop: right-click in the list)"), content);
}

// Each of the three menu actions runs its RunLog call inside m_model.guarded.
QWidget* MainWindow::buildLogPanel()
{
    m_logView = new GridView(m_model.shownLog());
    m_logView->setObjectName(QStringLiteral("vstLog"));
    m_logMenu = new QMenu(this);
    m_logMenu->setObjectName(QStringLiteral("pmLog"));
    RunLog& log = m_model.runLog();
    connect(m_logMenu->addAction(tr("Show today's run log")), &QAction::triggered, this,
            [this, &log] { m_model.guarded([&log] { log.loadRunLog(RunLog::View::Today); }); });
    connect(m_logMenu->addAction(tr("Show the whole run log")), &QAction::triggered, this,
            [this, &log] { m_model.guarded([&log] { log.loadRunLog(RunLog::View::All); }); });
    connect(m_logMenu->addAction(tr("Delete the whole run log")), &QAction::triggered, this,
            [this, &log] { m_model.guarded([&log] { log.deleteAllRunLog(); }); });
    attachMenu(m_logView, m_logMenu);
    // m_logHint is set here through captioned, so the constructor's later logTipChanged connection
    // has a label to target; the caption starts from logTip().
    QWidget* panel = captioned(m_model.runLog().logTip(), m_logView, &m_logHint);
    m_logHint->setObjectName(QStringLiteral("lblLogTip"));
    return panel;
}

// Builds the column top to bottom: the clock group, the next bell panel, play control, three time
// readouts, then a stretch that pushes Settings to the bottom.
QWidget* MainWindow::buildRightColumn()
{
    auto* column = new QWidget;
    column->setFixedWidth(260);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    m_clockPanel = new GlyphLabel;
    QFont clockFont = m_clockPanel->font();
    clockFont.setPointSize(18);
    clockFont.setBold(true);
    m_clockPanel->setFont(clockFont);
    m_clockPanel->setObjectName(QStringLiteral("pnlTime"));
    // A fixed size, wide enough for any date and time: the text changes every second, and only
    // the panel itself is painted again then.
    const QFontMetrics metrics(clockFont);
    // Finds the digit with the widest advance in this font; the strict comparison keeps the
    // earlier digit on a tie.
    QChar widestDigit = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widestDigit))
            widestDigit = QChar(digit);
    }
    // If '4' is widest, the sample becomes 4444-44-44 and 44:44:44 on two lines, which covers any
    // digits the clock can show.
    m_clockPanel->setSample(tr("0000-00-00\n00:00:00").replace(u'0', widestDigit));
    // The size hint is read after the font and sample are set.
    m_clockPanel->setFixedSize(m_clockPanel->sizeHint());
    QGroupBox* clockGroup = groupWith(m_model.clockTitle(), m_clockPanel);
    clockGroup->layout()->setAlignment(m_clockPanel, Qt::AlignHCenter);
    layout->addWidget(clockGroup);
    m_nextBell = new NextBellPanel(m_model.forecast());
    layout->addWidget(m_nextBell);

    auto* control = new QWidget;
    auto* grid = new QGridLayout(control);
    auto makeButton = [this](const char* name, QStyle::StandardPixmap icon) {
        auto* button = new QToolButton;
        button->setObjectName(QLatin1String(name));
        button->setIcon(style()->standardIcon(icon));
        button->setIconSize(QSize(32, 32));
        // Disabled until bindPlayback's first fill sets the real state.
        button->setEnabled(false);
        return button;
    };
    m_playButton = makeButton("btnPlay", QStyle::SP_MediaPlay);
    m_pauseButton = makeButton("btnPause", QStyle::SP_MediaPause);
    m_stopButton = makeButton("btnStop", QStyle::SP_MediaStop);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_playButton);
    buttons->addWidget(m_pauseButton);
    buttons->addWidget(m_stopButton);
    grid->addLayout(buttons, 0, 0, 1, 2);
    auto makeSlider = [](const char* name, const QString& hint) {
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setObjectName(QLatin1String(name));
        slider->setRange(0, 255);
        slider->setToolTip(hint);
        return slider;
    };
    m_leftVolume = makeSlider("trckbrLeft", tr("Left channel volume"));
    m_rightVolume = makeSlider("trckbrRight", tr("Right channel volume"));
    grid->addWidget(new QLabel(tr("L")), 1, 0);
    grid->addWidget(m_leftVolume, 1, 1);
    grid->addWidget(new QLabel(tr("R")), 2, 0);
    grid->addWidget(m_rightVolume, 2, 1);
    layout->addWidget(groupWith(tr("Play control"), control));

    // Each readout starts at vocab::kZeroTime until bindPlayback's first fill.
    m_planEnd = bigLabel(vocab::kZeroTime, 16);
    m_musicLength = bigLabel(vocab::kZeroTime, 16);
    m_musicRemaining = bigLabel(vocab::kZeroTime, 16);
    m_planEnd->setObjectName(QStringLiteral("lblRemainingPlan"));
    m_musicLength->setObjectName(QStringLiteral("lblAllTime"));
    m_musicRemaining->setObjectName(QStringLiteral("lblRemainingTime"));
    layout->addWidget(groupWith(tr("Current plan - end time"), m_planEnd));
    layout->addWidget(groupWith(tr("Current music - length"), m_musicLength));
    layout->addWidget(groupWith(tr("Current music - remaining"), m_musicRemaining));
    layout->addStretch(1);

    m_settingsButton = new QPushButton(tr("Settings"));
    m_settingsButton->setObjectName(QStringLiteral("btnSetting"));
    // The window only forwards the click as settingsRequested; it opens nothing itself.
    connect(m_settingsButton, &QPushButton::clicked, this, &MainWindow::settingsRequested);
    layout->addWidget(m_settingsButton);
    return column;
}

// Puts two auto-raise link buttons in the menu bar's top-right corner, with addresses read from
// the links section of the settings. The addresses are trimmed, so one of only spaces counts as
// empty and hides its button.
void MainWindow::buildTitleLinks()
{
    auto* links = new QWidget;
    auto* layout = new QHBoxLayout(links);
    layout->setContentsMargins(0, 0, 4, 0);
    auto addLink = [&](const char* name, const QString& hint, QStyle::StandardPixmap icon,
                       const QString& url) {
        auto* button = new QToolButton;
        button->setObjectName(QLatin1String(name));
        button->setToolTip(hint);
        button->setAutoRaise(true);
        button->setIcon(style()->standardIcon(icon));
        // url is captured by copy, because the click comes after addLink has returned.
        connect(button, &QToolButton::clicked, this, [url] { QDesktopServices::openUrl(QUrl(url)); });
        // A link without an address would open nothing: not shown.
        button->setVisible(!url.isEmpty());
        layout->addWidget(button);
    };
    const IniFile& config = m_model.config();
    addLink("btnHomePage", tr("Home page"), QStyle::SP_DirHomeIcon,
            config.readString(texts::kSectionLinks, texts::kKeyHomePage).trimmed());
    addLink("btnDownload", tr("Download"), QStyle::SP_ArrowDown,
            config.readString(texts::kSectionLinks, texts::kKeyDownload).trimmed());
    menuBar()->setCornerWidget(links, Qt::TopRightCorner);
    // The bar stays inside the window and is shown so the corner widget appears; this file adds no
    // menus to it.
    menuBar()->setNativeMenuBar(false);
    menuBar()->show();
}

// Each repeating list gets a SilentPlanDelegate that asks forecast.silentReason about each plan,
// and the list is repainted on every BellForecast::changed.
void MainWindow::bindForecast()
{
    BellForecast& forecast = m_model.forecast();
    // Once plans ignore holidays and limit ranges: only the repeating lists can be silenced.
    for (GridView* view : {m_dayView, m_weekView, m_monthView}) {
        // The delegate is parented to its view, so it is deleted with that view.
        view->setItemDelegate(new SilentPlanDelegate(
            [&forecast](const Plan& plan) { return forecast.silentReason(plan); }, view));
        // A new day or changed holidays silence other rows.
        connect(&forecast, &BellForecast::changed, view->viewport(), qOverload<>(&QWidget::update));
    }
}

void MainWindow::fitListColumns()
{
    // The log's stamp shows whole; its music column takes whatever width is left.
    const QFontMetrics metrics(m_logView->font());
    // The width is that of a full sample stamp plus 20 pixels.
    m_logView->setColumnWidth(logcol::kCreateTime,
                              metrics.horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 20);
    m_logView->horizontalHeader()->setSectionResizeMode(logcol::kMusicUrl, QHeaderView::Stretch);
    // The playing list keeps room for four rows however small the window.
    const int rows = 4;
    // For example, a 25-pixel header, 4 rows of 30 pixels, a 17-pixel scroll bar and 2 more give
    // 164 pixels.
    m_playingView->setMinimumHeight(m_playingView->horizontalHeader()->height()
                                    + rows * m_playingView->verticalHeader()->defaultSectionSize()
                                    + m_playingView->horizontalScrollBar()->sizeHint().height() + 2);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show loads: later shows, such as bringToFront after minimising, return here.
    if (m_shown)
        return;
    m_shown = true;
    m_model.loadAll();
    // After loading, the first tab, the one-time plans, is selected.
    m_planTabs->setCurrentIndex(0);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The window closes only when confirmClose returns true; otherwise the event is ignored and
    // the window stays open.
    if (m_model.confirmClose())
        event->accept();
    else
        event->ignore();
}
