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

QString openMp3(QWidget* parent, const QString& filter, const QString& folder)
{
    return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
}

QComboBox* timeCombo(const char* name)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    return combo;
}


} // namespace

PlanEditor::PlanEditor(MainModel& model, QString planType, QWidget* parent)
    : QDialog(parent), m_model(model), m_planType(std::move(planType)),
      m_type(storedtexts::planTypeFrom(m_planType).value_or(PlanType::Once)), m_chooseFile(openMp3)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(false);
    buildControls();

    setAcceptDrops(true);

    m_tmrAutoCleanMsg.setInterval(1000);
    connect(&m_tmrAutoCleanMsg, &QTimer::timeout, this, &PlanEditor::tmrAutoCleanMsgTimer);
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

    m_lblMsg = makeHintLabel(kHintAtDesign);
    m_btnOK = new QPushButton(kOkAtDesign);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->setDefault(true);
    m_btnCancel = new QPushButton(kCancel);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter always presses OK, whichever button has the focus.
    m_btnCancel->setAutoDefault(false);
    auto* foot = new QHBoxLayout;
    foot->addWidget(m_lblMsg, 1);
    foot->addWidget(m_btnOK);
    foot->addWidget(m_btnCancel);
    layout->addLayout(foot);

    connect(m_btnOK, &QPushButton::clicked, this, &PlanEditor::btnOKClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::close);
}

QGroupBox* PlanEditor::buildTimeGroup()
{
    auto* group = new QGroupBox(kGroupTime);
    group->setObjectName(QStringLiteral("gbTime"));
    m_timeLayout = new QVBoxLayout(group);
    m_edtPlanName = new QLineEdit;
    m_edtPlanName->setObjectName(QStringLiteral("edtPlanName"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(kPlanName));
    row->addWidget(m_edtPlanName, 1);
    m_timeLayout->addLayout(row);
    return group;
}

QGroupBox* PlanEditor::buildMusicGroup()
{
    auto* group = new QGroupBox(kGroupMusic);
    group->setObjectName(QStringLiteral("gbMusicUrl"));
    m_edtMusicUrl = new QLineEdit;
    m_edtMusicUrl->setObjectName(QStringLiteral("edtMusicUrl"));
    m_btnSelectFile = new QToolButton;
    m_btnSelectFile->setObjectName(QStringLiteral("btnSelectFile"));
    m_btnSelectFile->setToolTip(kSelectFileHint);
    m_btnSelectFile->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    auto* row = new QHBoxLayout(group);
    auto* label = new QLabel(kMusicFile);
    label->setObjectName(QStringLiteral("lbl5"));
    row->addWidget(label);
    row->addWidget(m_edtMusicUrl, 1);
    row->addWidget(m_btnSelectFile);
    connect(m_btnSelectFile, &QToolButton::clicked, this, &PlanEditor::btnSelectFileClick);
    return group;
}

QGroupBox* PlanEditor::buildPlayTimeGroup()
{
    auto* group = new QGroupBox(kGroupPlayTime);
    group->setObjectName(QStringLiteral("gbPlayType"));
    auto* layout = new QVBoxLayout(group);
    auto* notice = new QLabel(kPlayTimeNotice);
    notice->setObjectName(QStringLiteral("lbl6"));
    layout->addWidget(notice);

    m_cbbBeginHour = timeCombo("cbbBeginHour");
    m_cbbBeginMinute = timeCombo("cbbBeginMinute");
    m_cbbBeginSecond = timeCombo("cbbBeginSecond");
    m_cbbEndHour = timeCombo("cbbEndHour");
    m_cbbEndMinute = timeCombo("cbbEndMinute");
    m_cbbEndSecond = timeCombo("cbbEndSecond");
    fillHourCombo(m_cbbBeginHour);
    fillHourCombo(m_cbbEndHour);
    fillMinuteCombo(m_cbbBeginMinute);
    fillMinuteCombo(m_cbbEndMinute);
    fillSecondCombo(m_cbbBeginSecond);
    fillSecondCombo(m_cbbEndSecond);
    for (QComboBox* hour : {m_cbbBeginHour, m_cbbEndHour})
        makeTypeable(hour, 23);
    for (QComboBox* sixty : {m_cbbBeginMinute, m_cbbBeginSecond, m_cbbEndMinute, m_cbbEndSecond})
        makeTypeable(sixty, 59);

    auto* row = new QHBoxLayout;
    auto addTime = [row](const QString& caption, QComboBox* hour, QComboBox* minute, QComboBox* second) {
        row->addWidget(new QLabel(caption));
        row->addWidget(hour);
        row->addWidget(new QLabel(kHour));
        row->addWidget(minute);
        row->addWidget(new QLabel(kMinute));
        row->addWidget(second);
        row->addWidget(new QLabel(kSecond));
    };
    addTime(kBeginTime, m_cbbBeginHour, m_cbbBeginMinute, m_cbbBeginSecond);
    row->addSpacing(12);
    addTime(kEndTime, m_cbbEndHour, m_cbbEndMinute, m_cbbEndSecond);
    row->addStretch(1);
    layout->addLayout(row);

    m_lblPlanLong = new QLabel(kPlanLongAtDesign);
    m_lblPlanLong->setObjectName(QStringLiteral("lblPlanLong"));
    layout->addWidget(m_lblPlanLong);

    for (QComboBox* combo : {m_cbbBeginHour, m_cbbBeginMinute, m_cbbBeginSecond, m_cbbEndHour,
                             m_cbbEndMinute, m_cbbEndSecond})
        connect(combo, &QComboBox::currentTextChanged, this, &PlanEditor::showPlanDuration);
    return group;
}

QGroupBox* PlanEditor::buildLimitGroup()
{
    auto* group = new QGroupBox(kGroupLimit);
    group->setObjectName(QStringLiteral("gbLimitDate"));
    const QDate today = m_model.clock().now().date();
    const QString& format = datetext::kDateFormat;
    m_chkLimitDate = new QCheckBox(kLimitRange);
    m_chkLimitDate->setObjectName(QStringLiteral("chkLimitDate"));
    m_deLimitBeginDate = makeDateEdit("deLimitBeginDate", format, today);
    m_deLimitEndDate = makeDateEdit("deLimitEndDate", format, today);
    m_deLimitBeginDate->setEnabled(false);
    m_deLimitEndDate->setEnabled(false);
    auto* row = new QHBoxLayout(group);
    row->addWidget(m_chkLimitDate);
    row->addWidget(m_deLimitBeginDate);
    auto* to = new QLabel(kTo);
    to->setObjectName(QStringLiteral("lbl1"));
    row->addWidget(to);
    row->addWidget(m_deLimitEndDate);
    row->addStretch(1);
    // The range is editable exactly while the box is ticked, also when code ticks it.
    connect(m_chkLimitDate, &QCheckBox::toggled, this, [this](bool on) {
        m_deLimitBeginDate->setEnabled(on);
        m_deLimitEndDate->setEnabled(on);
    });
    return group;
}

bool PlanEditor::isAddMode() const { return m_btnOK->text() == kAdd; }

void PlanEditor::setHint(const QString& text) { m_lblMsg->setText(text); }

QTime PlanEditor::composedBegin() const
{
    auto item = [](const QComboBox* combo) { return typedNumberText(combo); };
    return datetext::textToTime(item(m_cbbBeginHour) + QLatin1Char(':') + item(m_cbbBeginMinute)
                                + QLatin1Char(':') + item(m_cbbBeginSecond));
}

QTime PlanEditor::composedEnd() const
{
    auto item = [](const QComboBox* combo) { return typedNumberText(combo); };
    return datetext::textToTime(item(m_cbbEndHour) + QLatin1Char(':') + item(m_cbbEndMinute)
                                + QLatin1Char(':') + item(m_cbbEndSecond));
}

void PlanEditor::showPlanDuration()
{
    const QTime begin = composedBegin();
    const QTime end = composedEnd();
    if (begin.isValid() && end.isValid() && end > begin)
        m_lblPlanLong->setText(kPlanLongPrefix + datetext::durationText(begin.msecsTo(end)));
    else
        m_lblPlanLong->setText(kPlanLongInvalid);
}

Plan PlanEditor::composePlan() const
{
    Plan plan;
    plan.id = m_pending.id;
    plan.type = m_type;
    plan.status = m_pending.status;
    plan.name = m_edtPlanName->text();
    plan.day = composeDayRule();
    plan.begin = composedBegin();
    plan.end = composedEnd();
    plan.musicUrl = m_edtMusicUrl->text();
    if (offersLimitRange() && m_chkLimitDate->isChecked())
        plan.limit = DateRange{m_deLimitBeginDate->date(), m_deLimitEndDate->date()};
    return plan;
}

void PlanEditor::showRefusal(const PlanService::Outcome& outcome)
{
    setHint(outcome.text);
    if (outcome.problem == PlanService::Problem::NoName)
        m_edtPlanName->setFocus();
    else if (outcome.problem == PlanService::Problem::NoMusic)
        m_edtMusicUrl->setFocus();
}

void PlanEditor::btnOKClick()
{
    // A press while the countdown runs leaves it running: the hint clears five seconds after
    // the first press of a burst.
    if (!m_tmrAutoCleanMsg.isActive())
        m_tmrAutoCleanMsg.start();
    m_model.guarded([this] {
        m_pending = composePlan();
        PlanService& service = m_model.planService();
        const auto ask = [this](const QString& warning) { return m_model.prompter().confirm(warning); };
        if (isAddMode()) {
            const PlanService::Outcome outcome = service.addPlan(m_pending, ask);
            showRefusal(outcome);
            if (outcome.ok())
                clearInput();
            return;
        }
        const PlanService::Outcome outcome = service.updatePlan(m_pending, ask);
        using Problem = PlanService::Problem;
        if (outcome.ok() || outcome.problem == Problem::StoreFailed
            || outcome.problem == Problem::NotSaved) {
            // The list has reloaded by now; the box waits for the operator while the timers
            // read it.
            m_model.prompter().info(outcome.text);
        } else {
            showRefusal(outcome);
        }
        if (outcome.ok()) {
            editSaved();
            accept();
        }
    });
}

void PlanEditor::tmrAutoCleanMsgTimer()
{
    if (--m_hintCountdown > 0)
        return;
    setHint(kHintCleared);
    m_tmrAutoCleanMsg.stop();
    m_hintCountdown = kHintSeconds;
}

void PlanEditor::btnSelectFileClick()
{
    const QString path = m_chooseFile(this, kMp3Filter, startFolder());
    if (!path.isEmpty())
        m_edtMusicUrl->setText(path);
}

QString PlanEditor::startFolder() const
{
    const QString chosen = m_edtMusicUrl->text().trimmed();
    if (!chosen.isEmpty()) {
        const QDir folder = QFileInfo(chosen).absoluteDir();
        if (folder.exists())
            return folder.absolutePath();
    }
    return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
}

void PlanEditor::clearInput() { m_edtPlanName->clear(); }

bool PlanEditor::datesReadable(const Plan& plan)
{
    auto unreadable = [this, &plan](const QString& column, PlanField field) {
        m_model.prompter().report(
            unreadablePlanDate(m_planType, plan.name, column, storedtexts::fieldText(plan, field)));
        return false;
    };
    if (!dayRuleReadable(plan.day))
        return unreadable(kColumnPlayDate, PlanField::PlayDate);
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
    if (!offersLimitRange())
        m_pending.limit.reset();
    m_edtPlanName->setText(plan.name);
    m_edtMusicUrl->setText(plan.musicUrl);
    loadDayRule(plan.day);

    // Characters 1-2, 4-5 and 7-8 of "HH:mm:ss"; a text of another shape leaves a box as it was.
    const QString begin = storedtexts::fieldText(plan, PlanField::BeginTime);
    const QString end = storedtexts::fieldText(plan, PlanField::EndTime);
    selectComboItem(m_cbbBeginHour, begin.mid(0, 2));
    selectComboItem(m_cbbBeginMinute, begin.mid(3, 2));
    selectComboItem(m_cbbBeginSecond, begin.mid(6, 2));
    selectComboItem(m_cbbEndHour, end.mid(0, 2));
    selectComboItem(m_cbbEndMinute, end.mid(3, 2));
    selectComboItem(m_cbbEndSecond, end.mid(6, 2));
    showPlanDuration();

    m_chkLimitDate->setChecked(false);
    if (offersLimitRange() && plan.limit) {
        m_chkLimitDate->setChecked(true);
        m_deLimitBeginDate->setDate(plan.limit->begin);
        m_deLimitEndDate->setDate(plan.limit->end);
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
    const QString name = QFileInfo(path).fileName();
    return name.right(kMp3Extension.size()).toLower() == kMp3Extension;
}

void PlanEditor::dragEnterEvent(QDragEnterEvent* event)
{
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
    setHint(QString());
    const QList<QUrl> urls = event->mimeData()->urls();
    // Files in the order delivered: each MP3 replaces the path, the first other file ends the
    // drop. The whole path is kept, however long.
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        if (!isMp3Name(path)) {
            setHint(kOnlyMp3);
            break;
        }
        m_edtMusicUrl->setText(path);
    }
    event->acceptProposedAction();
}
