/*
 * Builds the dialog shared by the plan editors and carries a plan between its controls and
 * PlanService. The constructor builds the groups, and derived editors then add their day row
 * through timeLayout. openForEdit runs loadPlan, which checks the stored dates before filling any
 * control, and only then enterMode sets the captions. submit composes a plan from the controls and
 * passes it to addPlan or updatePlan inside the model's guarded call. The hint line clears itself
 * through a one-second timer that counts kHintSeconds ticks after OK, while dropped MP3 files and
 * the file dialog fill the music path.
 */
#include "editors/planeditor.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "core/prompter.h"
#include "core/texthelpers.h"
#include "editors/comboitems.h"
#include "editors/editortexts.h"
#include "model/mainmodel.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"
#include "widgets/dateedits.h"
#include "widgets/hintlabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace editortexts;

namespace {

// The default file chooser: an open dialog with no caption, starting in folder; it returns an
// empty string when cancelled.
QString openMp3(QWidget* parent, const QString& filter, const QString& folder)
{
    return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
}

// An empty combo box carrying its object name; the callers fill it.
QComboBox* timeCombo(const char* name)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    return combo;
}


} // namespace

// m_fileChooser starts as the open dialog and can be replaced through setFileChooser.
PlanEditor::PlanEditor(MainModel& model, PlanType type, QWidget* parent)
    : QDialog(parent), m_model(model), m_type(type), m_fileChooser(openMp3)
{
    // The title bar keeps only its system menu and close button; the dialog is not modal, so the
    // main window stays usable while it is open.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(false);
    // The controls must exist before enterMode, which writes the OK button's text and the hint
    // label.
    buildControls();

    // The window takes drops itself; showEvent turns them off on every child.
    setAcceptDrops(true);

    // Ticks once a second; countDownHint clears the hint after kHintSeconds ticks.
    m_hintTimer.setInterval(1000);
    connect(&m_hintTimer, &QTimer::timeout, this, &PlanEditor::countDownHint);
    enterMode(EditMode::Add);
}

void PlanEditor::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    // A fixed border, as large as the controls need (the derived editors add theirs later).
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(buildTimeGroup());
    layout->addWidget(buildMusicGroup());
    layout->addWidget(buildPlayTimeGroup());
    layout->addWidget(buildLimitGroup());
    layout->addStretch(1);

    m_hint = makeHintLabel(editortexts::hintAtDesign());
    m_okButton = new QPushButton;
    m_okButton->setObjectName(QStringLiteral("btnOK"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(editortexts::cancel());
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Enter always presses OK, whichever button has the focus.
    m_cancelButton->setAutoDefault(false);
    auto* foot = new QHBoxLayout;
    foot->addWidget(m_hint, 1);
    foot->addWidget(m_okButton);
    foot->addWidget(m_cancelButton);
    layout->addLayout(foot);

    connect(m_okButton, &QPushButton::clicked, this, &PlanEditor::submit);
    // Closing hides this dialog, so the controls keep their values for the next opening.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::close);
}

QGroupBox* PlanEditor::buildTimeGroup()
{
    auto* group = new QGroupBox(editortexts::groupTime());
    group->setObjectName(QStringLiteral("timeGroup"));
    // Kept so derived editors can append their date rows below the name row.
    m_timeLayout = new QVBoxLayout(group);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("edtPlanName"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(editortexts::planName()));
    row->addWidget(m_name, 1);
    m_timeLayout->addLayout(row);
    return group;
}

QGroupBox* PlanEditor::buildMusicGroup()
{
    auto* group = new QGroupBox(editortexts::groupMusic());
    group->setObjectName(QStringLiteral("musicGroup"));
    m_musicPath = new QLineEdit;
    m_musicPath->setObjectName(QStringLiteral("edtMusicUrl"));
    m_chooseFileButton = new QToolButton;
    m_chooseFileButton->setObjectName(QStringLiteral("btnSelectFile"));
    m_chooseFileButton->setToolTip(editortexts::selectFileHint());
    m_chooseFileButton->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    auto* row = new QHBoxLayout(group);
    auto* label = new QLabel(editortexts::musicFile());
    label->setObjectName(QStringLiteral("musicFileLabel"));
    row->addWidget(label);
    row->addWidget(m_musicPath, 1);
    row->addWidget(m_chooseFileButton);
    connect(m_chooseFileButton, &QToolButton::clicked, this, &PlanEditor::chooseFile);
    return group;
}

QGroupBox* PlanEditor::buildPlayTimeGroup()
{
    auto* group = new QGroupBox(editortexts::groupPlayTime());
    group->setObjectName(QStringLiteral("playTimeGroup"));
    auto* layout = new QVBoxLayout(group);
    auto* notice = new QLabel(editortexts::playTimeNotice());
    notice->setObjectName(QStringLiteral("playTimeNotice"));
    layout->addWidget(notice);

    m_beginHour = timeCombo("cbbBeginHour");
    m_beginMinute = timeCombo("cbbBeginMinute");
    m_beginSecond = timeCombo("cbbBeginSecond");
    m_endHour = timeCombo("cbbEndHour");
    m_endMinute = timeCombo("cbbEndMinute");
    m_endSecond = timeCombo("cbbEndSecond");
    fillHourCombo(m_beginHour);
    fillHourCombo(m_endHour);
    fillMinuteCombo(m_beginMinute);
    fillMinuteCombo(m_endMinute);
    fillSecondCombo(m_beginSecond);
    fillSecondCombo(m_endSecond);
    // The boxes also take typed numbers, with 23 as the top for hours and 59 for minutes and
    // seconds.
    for (QComboBox* hour : {m_beginHour, m_endHour})
        makeTypeable(hour, 23);
    for (QComboBox* sixty : {m_beginMinute, m_beginSecond, m_endMinute, m_endSecond})
        makeTypeable(sixty, 59);

    auto* row = new QHBoxLayout;
    // Lays out one time as its caption, then each box followed by its unit label.
    auto addTime = [row](const QString& caption, QComboBox* hour, QComboBox* minute, QComboBox* second) {
        row->addWidget(new QLabel(caption));
        row->addWidget(hour);
        row->addWidget(new QLabel(editortexts::hour()));
        row->addWidget(minute);
        row->addWidget(new QLabel(editortexts::minute()));
        row->addWidget(second);
        row->addWidget(new QLabel(editortexts::second()));
    };
    addTime(editortexts::beginTime(), m_beginHour, m_beginMinute, m_beginSecond);
    row->addSpacing(12);
    addTime(editortexts::endTime(), m_endHour, m_endMinute, m_endSecond);
    row->addStretch(1);
    layout->addLayout(row);

    m_duration = new QLabel(editortexts::planLongAtDesign());
    m_duration->setObjectName(QStringLiteral("lblPlanLong"));
    layout->addWidget(m_duration);

    // Any change in any of the six boxes, typed or chosen, refreshes the duration line.
    for (QComboBox* combo : {m_beginHour, m_beginMinute, m_beginSecond, m_endHour,
                             m_endMinute, m_endSecond})
        connect(combo, &QComboBox::currentTextChanged, this, &PlanEditor::showPlanDuration);
    return group;
}

QGroupBox* PlanEditor::buildLimitGroup()
{
    auto* group = new QGroupBox(editortexts::groupLimit());
    group->setObjectName(QStringLiteral("limitGroup"));
    // Both limit dates start at today by the model's clock.
    const QDate today = m_model.clock().now().date();
    const QString& format = datetext::kDateFormat;
    m_limitRange = new QCheckBox(editortexts::limitRange());
    m_limitRange->setObjectName(QStringLiteral("chkLimitDate"));
    m_limitBegin = makeDateEdit("deLimitBeginDate", format, today);
    m_limitEnd = makeDateEdit("deLimitEndDate", format, today);
    m_limitBegin->setEnabled(false);
    m_limitEnd->setEnabled(false);
    auto* row = new QHBoxLayout(group);
    row->addWidget(m_limitRange);
    row->addWidget(m_limitBegin);
    auto* to = new QLabel(editortexts::to());
    to->setObjectName(QStringLiteral("limitToLabel"));
    row->addWidget(to);
    row->addWidget(m_limitEnd);
    row->addStretch(1);
    // The range is editable exactly while the box is ticked, also when code ticks it.
    connect(m_limitRange, &QCheckBox::toggled, this, [this](bool on) {
        m_limitBegin->setEnabled(on);
        m_limitEnd->setEnabled(on);
    });
    return group;
}

void PlanEditor::enterMode(EditMode mode)
{
    m_mode = mode;
    const bool adding = mode == EditMode::Add;
    setWindowTitle((adding ? editortexts::addCaptionPrefix() : editortexts::editCaptionPrefix())
                   + storedtexts::planTypeText(m_type));
    m_okButton->setText(adding ? editortexts::add() : editortexts::edit());
    // What the hint said belonged to the input of the last opening.
    m_hintTimer.stop();
    // Resetting the count gives the next OK a full kHintSeconds before the hint clears.
    m_hintCountdown = kHintSeconds;
    setHint(editortexts::hintAtDesign());
}

void PlanEditor::openForAdd() { enterMode(EditMode::Add); }

// loadPlan runs first, so a plan with an unreadable date leaves the mode, the captions and the
// controls untouched.
bool PlanEditor::openForEdit(const Plan& plan)
{
    if (!loadPlan(plan))
        return false;
    enterMode(EditMode::Edit);
    return true;
}

void PlanEditor::setHint(const QString& text) { m_hint->setText(text); }

QTime PlanEditor::composedBegin() const
{
    // Joins the numbers of the three boxes with colons and parses the text, so a box holding no
    // number of its range makes the whole time invalid.
    auto item = [](const QComboBox* combo) { return typedNumberText(combo); };
    return datetext::textToTime(item(m_beginHour) + QLatin1Char(':') + item(m_beginMinute)
                                + QLatin1Char(':') + item(m_beginSecond));
}

QTime PlanEditor::composedEnd() const
{
    auto item = [](const QComboBox* combo) { return typedNumberText(combo); };
    return datetext::textToTime(item(m_endHour) + QLatin1Char(':') + item(m_endMinute)
                                + QLatin1Char(':') + item(m_endSecond));
}

void PlanEditor::showPlanDuration()
{
    const QTime begin = composedBegin();
    const QTime end = composedEnd();
    // The duration shows only when both times parse and the end is later; equal times or an end
    // before the beginning show the invalid text. Example: 08:00:00 to 08:30:15 gives msecsTo
    // 1815000.
    if (begin.isValid() && end.isValid() && end > begin)
        m_duration->setText(editortexts::planLongPrefix()
                            + datetext::durationText(begin.msecsTo(end)));
    else
        m_duration->setText(editortexts::planLongInvalid());
}

Plan PlanEditor::composePlan() const
{
    Plan plan;
    // ID and status come from m_pending, so an edit keeps those of the stored plan; in add mode
    // they are what the last OK or opening left there.
    plan.id = m_pending.id;
    plan.type = m_type;
    plan.status = m_pending.status;
    plan.name = m_name->text();
    plan.day = composeDayRule();
    plan.begin = composedBegin();
    plan.end = composedEnd();
    plan.musicUrl = m_musicPath->text();
    // Without an offered range or a ticked box, plan.limit stays empty.
    if (offersLimitRange() && m_limitRange->isChecked())
        plan.limit = DateRange{m_limitBegin->date(), m_limitEnd->date()};
    return plan;
}

void PlanEditor::showRefusal(const PlanService::Outcome& outcome)
{
    // The text always goes to the hint, success included; only NoName and NoMusic move the focus.
    setHint(outcome.text);
    if (outcome.problem == PlanService::Problem::NoName)
        m_name->setFocus();
    else if (outcome.problem == PlanService::Problem::NoMusic)
        m_musicPath->setFocus();
}

void PlanEditor::submit()
{
    // A press while the countdown runs leaves it running: the hint clears five seconds after
    // the first press of a burst.
    if (!m_hintTimer.isActive())
        m_hintTimer.start();
    m_model.guarded([this] {
        // Overwritten before the service call, so pending() reports this OK's plan whatever the
        // outcome.
        m_pending = composePlan();
        PlanService& service = m_model.planService();
        // The service may ask the operator to confirm a warning; the answer comes from the model's
        // prompter.
        const auto ask = [this](const QString& warning) { return m_model.prompter().confirm(warning); };
        if (isAddMode()) {
            // Add mode shows every outcome in the hint line and empties the name only on success,
            // so the other fields can seed the next plan.
            const PlanService::Outcome outcome = service.addPlan(m_pending, ask);
            showRefusal(outcome);
            if (outcome.ok())
                clearInput();
            return;
        }
        const PlanService::Outcome outcome = service.updatePlan(m_pending, ask);
        using Problem = PlanService::Problem;
        // A save, a store failure and a not-saved outcome go to an information box; any other
        // problem goes to the hint with the focus moved.
        if (outcome.ok() || outcome.problem == Problem::StoreFailed
            || outcome.problem == Problem::NotSaved) {
            // The list has reloaded by now; the box waits for the operator while the timers
            // read it.
            m_model.prompter().info(outcome.text);
        } else {
            showRefusal(outcome);
        }
        // Only a successful save runs editSaved and closes the window; any other outcome leaves it
        // open with the input as it was.
        if (outcome.ok()) {
            editSaved();
            accept();
        }
    });
}

void PlanEditor::countDownHint()
{
    // The count starts at 5, and ticks one to four leave 4, 3, 2 and 1, so the fifth tick after
    // the start clears the hint.
    if (--m_hintCountdown > 0)
        return;
    setHint(editortexts::hintCleared());
    m_hintTimer.stop();
    // Reset so the next OK counts a full kHintSeconds again.
    m_hintCountdown = kHintSeconds;
}

void PlanEditor::chooseFile()
{
    const QString path = m_fileChooser(this, editortexts::mp3Filter(), startFolder());
    // A cancelled dialog returns an empty path, which leaves the current path alone.
    if (!path.isEmpty())
        m_musicPath->setText(path);
}

QString PlanEditor::startFolder() const
{
    const QString chosen = m_musicPath->text().trimmed();
    if (!chosen.isEmpty()) {
        // The file itself need not exist, only its folder; a relative text resolves against the
        // working directory.
        const QDir folder = QFileInfo(chosen).absoluteDir();
        if (folder.exists())
            return folder.absolutePath();
    }
    // Otherwise the user's music folder, which QStandardPaths returns empty when it cannot find
    // one.
    return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
}

void PlanEditor::clearInput() { m_name->clear(); }

bool PlanEditor::datesReadable(const Plan& plan)
{
    // Reports the plan type, the name, the column and the stored text of the bad field, and yields
    // false so the caller stops.
    auto unreadable = [this, &plan](const QString& column, PlanField field) {
        m_model.prompter().report(
            unreadablePlanDate(storedtexts::planTypeText(m_type), plan.name, column, storedtexts::fieldText(plan, field)));
        return false;
    };
    // The checks run in order: play date, limit begin, limit end; the first failure ends them.
    if (!dayRuleReadable(plan.day))
        return unreadable(kColumnPlayDate, PlanField::PlayDate);
    // Editors without a limit range, and plans without a limit, skip the limit checks.
    if (!offersLimitRange() || !plan.limit)
        return true;
    if (!plan.limit->begin.isValid())
        return unreadable(kColumnLimitBegin, PlanField::LimitBegin);
    if (!plan.limit->end.isValid())
        return unreadable(kColumnLimitEnd, PlanField::LimitEnd);
    return true;
}

bool PlanEditor::loadPlan(const Plan& plan)
{
    if (!datesReadable(plan))
        return false;
    m_pending = plan;
    // An editor that offers no limit range drops a stored limit, so a later save writes the plan
    // without one.
    if (!offersLimitRange())
        m_pending.limit.reset();
    m_name->setText(plan.name);
    m_musicPath->setText(plan.musicUrl);
    // Runs only after datesReadable passed, so the derived editor gets a rule it can show.
    loadDayRule(plan.day);

    // Characters 1-2, 4-5 and 7-8 of "HH:mm:ss"; a text of another shape leaves a box as it was.
    const QString begin = storedtexts::fieldText(plan, PlanField::BeginTime);
    const QString end = storedtexts::fieldText(plan, PlanField::EndTime);
    // Example: "07:05:30" gives "07", "05" and "30".
    selectComboItem(m_beginHour, begin.mid(0, 2));
    selectComboItem(m_beginMinute, begin.mid(3, 2));
    selectComboItem(m_beginSecond, begin.mid(6, 2));
    selectComboItem(m_endHour, end.mid(0, 2));
    selectComboItem(m_endMinute, end.mid(3, 2));
    selectComboItem(m_endSecond, end.mid(6, 2));
    // Refreshes the duration even when no box changed and so no signal fired.
    showPlanDuration();

    // Unticked first, so a plan without a limit clears the tick left by the last opening; the
    // toggled signal enables or disables the date edits either way.
    m_limitRange->setChecked(false);
    if (offersLimitRange() && plan.limit) {
        m_limitRange->setChecked(true);
        m_limitBegin->setDate(plan.limit->begin);
        m_limitEnd->setDate(plan.limit->end);
    }
    return true;
}

void PlanEditor::showEvent(QShowEvent* event)
{
    // Files dropped anywhere on the window reach the window itself, not the edit under the
    // pointer; derived editors have added their controls by now.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAcceptDrops(false);
    QDialog::showEvent(event);
}

bool PlanEditor::isMp3Name(const QString& path)
{
    // Only the file name is tested, not the folders; a name shorter than the extension, or an
    // empty path, fails.
    const QString name = QFileInfo(path).fileName();
    return name.right(kMp3Extension.size()).toLower() == kMp3Extension;
}

void PlanEditor::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag carrying URLs is accepted; the file type is checked only at the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PlanEditor::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PlanEditor::dropEvent(QDropEvent* event)
{
    // Cleared first, so only this drop's warning, if any, remains.
    setHint(QString());
    const QList<QUrl> urls = event->mimeData()->urls();
    // Files in the order delivered: each MP3 replaces the path, the first other file ends the
    // drop. The whole path is kept, however long.
    for (const QUrl& url : urls) {
        // A URL that is not a local file gives an empty path, which fails the MP3 test and ends
        // the drop.
        const QString path = url.toLocalFile();
        if (!isMp3Name(path)) {
            setHint(editortexts::onlyMp3());
            break;
        }
        m_musicPath->setText(path);
    }
    // The drop is accepted even when no file was taken.
    event->acceptProposedAction();
}
