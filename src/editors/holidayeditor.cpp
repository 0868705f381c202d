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
    setModal(false);

    const QDate today = model.clock().now().date();
    const QString& format = datetext::kDateFormat;
    m_edtHolidayName = new QLineEdit;
    m_edtHolidayName->setObjectName(QStringLiteral("edtHolidayName"));
    m_deBeginDate = makeDateEdit("deBeginDate", format, today);
    m_deEndDate = makeDateEdit("deEndDate", format, today);

    m_cbKind = new QComboBox;
    m_cbKind->setObjectName(QStringLiteral("cbKind"));
    m_cbKind->addItems({kDayOff, kWorkday});
    m_cbFollows = new QComboBox;
    m_cbFollows->setObjectName(QStringLiteral("cbFollows"));
    for (int weekday = 1; weekday <= 7; ++weekday)
        m_cbFollows->addItem(storedtexts::followsText(weekday), weekday);
    // Make-up days are mostly worked as a Friday or a Monday; start at Friday.
    m_cbFollows->setCurrentIndex(4);

    auto* fields = new QGridLayout;
    const std::pair<const QString*, QWidget*> rows[] = {{&kHolidayName, m_edtHolidayName},
                                                        {&kKind, m_cbKind},
                                                        {&kFollows, m_cbFollows},
                                                        {&kBeginDate, m_deBeginDate},
                                                        {&kEndDate, m_deEndDate}};
    int line = 0;
    for (const auto& [caption, field] : rows) {
        auto* label = new QLabel(*caption);
        if (field == m_cbFollows)
            m_lblFollows = label;
        if (field == m_deBeginDate)
            m_lblBeginDate = label;
        if (field == m_deEndDate)
            m_lblEndDate = label;
        fields->addWidget(label, line, 0);
        fields->addWidget(field, line, 1);
        ++line;
    }
    showKindFields();

    m_lblMsg = makeHintLabel(kHintAtDesign);
    m_btnOk = new QPushButton(kOkAtDesign);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnOk->setDefault(true);
    m_btnCancel = new QPushButton(kCancel);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addWidget(m_lblMsg);
    layout->addLayout(buttons);
    setFixedSize(kWidth, kHeight);

    connect(m_cbKind, &QComboBox::currentIndexChanged, this, &HolidayEditor::showKindFields);
    connect(m_btnOk, &QPushButton::clicked, this, &HolidayEditor::btnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::close);
}

bool HolidayEditor::isAddMode() const { return m_btnOk->text() == kAdd; }

void HolidayEditor::setHint(const QString& text) { m_lblMsg->setText(text); }

bool HolidayEditor::workdayChosen() const { return m_cbKind->currentIndex() == 1; }

void HolidayEditor::showKindFields()
{
    const bool workday = workdayChosen();
    m_lblFollows->setVisible(workday);
    m_cbFollows->setVisible(workday);
    m_lblEndDate->setVisible(!workday);
    // A make-up day has one date, not a begin.
    m_lblBeginDate->setText(workday ? kWorkDate : kBeginDate);
    m_deEndDate->setVisible(!workday);
}

void HolidayEditor::prepareAdd()
{
    m_cbKind->setEnabled(true);
    setHint(QString());
}

void HolidayEditor::btnOkClick()
{
    m_model.guarded([this] {
        if (workdayChosen())
            saveWorkday();
        else
            saveHoliday();
    });
}

void HolidayEditor::saveHoliday()
{
    Holiday holiday = m_pending;
    holiday.name = m_edtHolidayName->text();
    holiday.days = DateRange{m_deBeginDate->date(), m_deEndDate->date()};
    PlanService& service = m_model.planService();
    const auto ask = [this](const QString& warning) { return m_model.prompter().confirm(warning); };
    const bool adding = isAddMode();
    showOutcome(adding ? service.addHoliday(holiday, ask) : service.updateHoliday(holiday, ask),
                adding);
}

void HolidayEditor::saveWorkday()
{
    Workday workday = m_pendingWorkday;
    workday.name = m_edtHolidayName->text();
    workday.date = m_deBeginDate->date();
    workday.follows = m_cbFollows->currentData().toInt();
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
    if (adding) {
        setHint(outcome.text);
        if (noName)
            m_edtHolidayName->setFocus();
        if (outcome.ok())
            clearInput();
        return;
    }
    if (outcome.ok() || outcome.problem == Problem::StoreFailed
        || outcome.problem == Problem::NotSaved) {
        // The list has reloaded by now; the box waits for the operator.
        m_model.prompter().info(outcome.text);
    } else {
        setHint(outcome.text);
        if (noName)
            m_edtHolidayName->setFocus();
    }
    if (outcome.ok())
        accept();
}

bool HolidayEditor::loadHoliday(const Holiday& holiday)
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
    m_cbKind->setCurrentIndex(0);
    m_cbKind->setEnabled(false);
    m_edtHolidayName->setText(holiday.name);
    m_deBeginDate->setDate(holiday.days.begin);
    m_deEndDate->setDate(holiday.days.end);
    return true;
}

bool HolidayEditor::loadWorkday(const Workday& workday)
{
    if (!workday.date.isValid()) {
        m_model.prompter().report(unreadableWorkdayText(
            workday.name, kColumnWorkDate, storedtexts::fieldText(workday, WorkdayField::Date)));
        return false;
    }
    m_pendingWorkday = workday;
    m_cbKind->setCurrentIndex(1);
    m_cbKind->setEnabled(false);
    m_edtHolidayName->setText(workday.name);
    m_deBeginDate->setDate(workday.date);
    // A weekday that cannot be read is chosen afresh; the box starts at Friday then.
    const int follows = m_cbFollows->findData(workday.follows);
    m_cbFollows->setCurrentIndex(follows >= 0 ? follows : 4);
    return true;
}

void HolidayEditor::clearInput() { m_edtHolidayName->clear(); }
