/*
 * Dialog that adds or changes either a holiday date range or a make-up working day, chosen by the
 * kind box. Choosing the workday kind hides the end date, shows the followed weekday and relabels
 * the begin date. An edit opens through one of the two openForEdit overloads, which refuse a
 * record with an unreadable date, keep the record as pending and lock the kind. OK then rebuilds
 * the record from that pending copy and the fields, hands it to PlanService, and shows the outcome
 * on the hint line or in a message box. The window is non-modal, so it can stay open beside the
 * main window.
 */
#include "editors/holidayeditor.h"

#include "core/clock.h"
#include "core/prompter.h"
#include "core/texthelpers.h"
#include "editors/editortexts.h"
#include "model/mainmodel.h"
#include "store/storedtexts.h"
#include "widgets/dateedits.h"
#include "widgets/hintlabel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace editortexts;

HolidayEditor::HolidayEditor(MainModel& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Non-modal, so the lists behind the dialog stay usable while it is open.
    setModal(false);

    // Both date boxes start at the clock's current date.
    const QDate today = model.clock().now().date();
    const QString& format = datetext::kDateFormat;
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("edtHolidayName"));
    m_begin = makeDateEdit("deBeginDate", format, today);
    m_end = makeDateEdit("deEndDate", format, today);

    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("cbKind"));
    // The item order matters: workdayChosen treats index 1 as the make-up working day.
    m_kind->addItems({kDayOff, kWorkday});
    m_follows = new QComboBox;
    m_follows->setObjectName(QStringLiteral("cbFollows"));
    // Each item's data is its weekday number, 1 Monday to 7 Sunday, the same numbering as
    // Workday::follows; index 4 therefore holds weekday 5.
    for (int weekday = 1; weekday <= 7; ++weekday)
        m_follows->addItem(storedtexts::followsText(weekday), weekday);
    // Make-up days are mostly worked as a Friday or a Monday; start at Friday.
    m_follows->setCurrentIndex(4);

    auto* fields = new QGridLayout;
    const std::pair<QString, QWidget*> rows[] = {{editortexts::holidayName(), m_name},
                                                  {editortexts::kind(), m_kind},
                                                  {editortexts::follows(), m_follows},
                                                  {editortexts::beginDate(), m_begin},
                                                  {editortexts::endDate(), m_end}};
    int line = 0;
    for (const auto& [caption, field] : rows) {
        auto* label = new QLabel(caption);
        // The captions that showKindFields hides or relabels are kept while the rows are built.
        if (field == m_follows)
            m_followsLabel = label;
        if (field == m_begin)
            m_beginLabel = label;
        if (field == m_end)
            m_endLabel = label;
        fields->addWidget(label, line, 0);
        fields->addWidget(field, line, 1);
        ++line;
    }
    // This call must come after the loop, because before it the stored label pointers are still
    // null.
    showKindFields();

    m_hint = makeHintLabel(editortexts::hintAtDesign());
    m_okButton = new QPushButton;
    m_okButton->setObjectName(QStringLiteral("btnOk"));
    // OK is the default button and Cancel is not auto-default, so Enter in a field submits the
    // dialog.
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(editortexts::cancel());
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addWidget(m_hint);
    layout->addLayout(buttons);
    setFixedSize(kWidth, kHeight);

    // Switching the kind shows the matching fields at once, including when openForEdit sets the
    // index itself.
    connect(m_kind, &QComboBox::currentIndexChanged, this, &HolidayEditor::showKindFields);
    connect(m_okButton, &QPushButton::clicked, this, &HolidayEditor::submit);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::close);
    // The dialog starts in add mode until one of the openForEdit overloads switches it.
    enterMode(EditMode::Add);
}

void HolidayEditor::enterMode(EditMode mode)
{
    m_mode = mode;
    const bool adding = mode == EditMode::Add;
    setWindowTitle(adding ? editortexts::holidayCaptionAdd() : editortexts::holidayCaptionEdit());
    m_okButton->setText(adding ? editortexts::add() : editortexts::edit());
    // What the hint said belonged to the input of the last opening.
    setHint(editortexts::hintAtDesign());
}

void HolidayEditor::setHint(const QString& text) { m_hint->setText(text); }

bool HolidayEditor::workdayChosen() const { return m_kind->currentIndex() == 1; }

void HolidayEditor::showKindFields()
{
    const bool workday = workdayChosen();
    m_followsLabel->setVisible(workday);
    m_follows->setVisible(workday);
    m_endLabel->setVisible(!workday);
    // A make-up day has one date, not a begin.
    m_beginLabel->setText(workday ? editortexts::workDate() : editortexts::beginDate());
    // The end label and the end box are hidden together so the row disappears completely.
    m_end->setVisible(!workday);
}

void HolidayEditor::openForAdd()
{
    // The kind box is unlocked again here, after an edit had locked it.
    m_kind->setEnabled(true);
    enterMode(EditMode::Add);
}

void HolidayEditor::submit()
{
    // Saving runs guarded, so a failure inside it goes where MainModel::guarded sends it and does
    // not escape the click handler.
    m_model.guarded([this] {
        if (workdayChosen())
            saveWorkday();
        else
            saveHoliday();
    });
}

void HolidayEditor::saveHoliday()
{
    // Starting from the pending copy carries over the fields the form does not show, such as the
    // ID, status and kept texts.
    Holiday holiday = m_pending;
    holiday.name = m_name->text();
    holiday.days = DateRange{m_begin->date(), m_end->date()};
    PlanService& service = m_model.planService();
    // The service calls this with a warning and continues only if the operator confirms it through
    // the prompter.
    const auto ask = [this](const QString& warning) { return m_model.prompter().confirm(warning); };
    const bool adding = isAddMode();
    showOutcome(adding ? service.addHoliday(holiday, ask) : service.updateHoliday(holiday, ask),
                adding);
}

void HolidayEditor::saveWorkday()
{
    Workday workday = m_pendingWorkday;
    workday.name = m_name->text();
    // A make-up working day has a single date, which is taken from the box relabelled as the date.
    workday.date = m_begin->date();
    // The item data of the selected weekday, e.g. 5 for the fifth item.
    workday.follows = m_follows->currentData().toInt();
    PlanService& service = m_model.planService();
    const auto ask = [this](const QString& warning) { return m_model.prompter().confirm(warning); };
    const bool adding = isAddMode();
    showOutcome(adding ? service.addWorkday(workday, ask) : service.updateWorkday(workday, ask),
                adding);
}

void HolidayEditor::showOutcome(const PlanService::Outcome& outcome, bool adding)
{
    using Problem = PlanService::Problem;
    const bool noName =
        outcome.problem == Problem::NoHolidayName || outcome.problem == Problem::NoWorkdayName;
    // In add mode the dialog stays open, and the outcome goes to the hint line. On success the
    // name is cleared so the next entry can be typed.
    if (adding) {
        setHint(outcome.text);
        if (noName)
            m_name->setFocus();
        if (outcome.ok())
            clearInput();
        return;
    }
    // In edit mode, success and store failures go to a message box; any other problem stays on the
    // hint line so the operator can correct the input.
    if (outcome.ok() || outcome.problem == Problem::StoreFailed
        || outcome.problem == Problem::NotSaved) {
        // The list has reloaded by now; the box waits for the operator.
        m_model.prompter().info(outcome.text);
    } else {
        setHint(outcome.text);
        if (noName)
            m_name->setFocus();
    }
    // Only a successful edit closes the dialog.
    if (outcome.ok())
        accept();
}

bool HolidayEditor::openForEdit(const Holiday& holiday)
{
    // A date edit cannot show an unreadable date; it would keep, and save, the one it held.
    const std::pair<const QString*, HolidayField> dates[] = {
        {&kColumnHolidayBegin, HolidayField::BeginDate}, {&kColumnHolidayEnd, HolidayField::EndDate}};
    for (const auto& [column, field] : dates) {
        const QDate date = field == HolidayField::BeginDate ? holiday.days.begin : holiday.days.end;
        if (!date.isValid()) {
            m_model.prompter().report(
                unreadableHolidayDate(holiday.name, *column, storedtexts::fieldText(holiday, field)));
            return false;
        }
    }
    m_pending = holiday;
    // The kind is fixed to day off and locked, so an edited holiday cannot be turned into a
    // workday.
    m_kind->setCurrentIndex(0);
    m_kind->setEnabled(false);
    m_name->setText(holiday.name);
    m_begin->setDate(holiday.days.begin);
    m_end->setDate(holiday.days.end);
    enterMode(EditMode::Edit);
    return true;
}

bool HolidayEditor::openForEdit(const Workday& workday)
{
    if (!workday.date.isValid()) {
        m_model.prompter().report(unreadableWorkdayText(
            workday.name, kColumnWorkDate, storedtexts::fieldText(workday, WorkdayField::Date)));
        return false;
    }
    m_pendingWorkday = workday;
    m_kind->setCurrentIndex(1);
    m_kind->setEnabled(false);
    m_name->setText(workday.name);
    // The workday's date goes into the begin box, which showKindFields has relabelled as the date.
    m_begin->setDate(workday.date);
    // A weekday that cannot be read is chosen afresh; the box starts at Friday then.
    const int follows = m_follows->findData(workday.follows);
    // Index 4 is weekday 5, Friday, because the items run from 1 at index 0.
    m_follows->setCurrentIndex(follows >= 0 ? follows : 4);
    enterMode(EditMode::Edit);
    return true;
}

// Only the name is cleared; the kind, the dates and the followed weekday keep their values for the
// next entry.
void HolidayEditor::clearInput() { m_name->clear(); }
