#include "editors/holidayeditor.h"

#include "core/clock.h"
#include "core/prompter.h"
#include "core/texthelpers.h"
#include "editors/editortexts.h"
#include "model/mainmodel.h"
#include "store/storedtexts.h"
#include "widgets/dateedits.h"
#include "widgets/hintlabel.h"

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

    auto* fields = new QGridLayout;
    const std::pair<const QString*, QWidget*> rows[] = {
        {&kHolidayName, m_edtHolidayName}, {&kBeginDate, m_deBeginDate}, {&kEndDate, m_deEndDate}};
    int line = 0;
    for (const auto& [caption, field] : rows) {
        fields->addWidget(new QLabel(*caption), line, 0);
        fields->addWidget(field, line, 1);
        ++line;
    }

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

    connect(m_btnOk, &QPushButton::clicked, this, &HolidayEditor::btnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::close);
}

bool HolidayEditor::isAddMode() const { return m_btnOk->text() == kAdd; }

void HolidayEditor::setHint(const QString& text) { m_lblMsg->setText(text); }

void HolidayEditor::btnOkClick()
{
    m_model.guarded([this] {
        Holiday holiday = m_pending;
        holiday.name = m_edtHolidayName->text();
        holiday.days = DateRange{m_deBeginDate->date(), m_deEndDate->date()};
        PlanService& service = m_model.planService();
        using Problem = PlanService::Problem;
        if (isAddMode()) {
            const PlanService::Outcome outcome = service.addHoliday(holiday);
            setHint(outcome.text);
            if (outcome.problem == Problem::NoHolidayName)
                m_edtHolidayName->setFocus();
            if (outcome.ok())
                clearInput();
            return;
        }
        const PlanService::Outcome outcome = service.updateHoliday(holiday);
        if (outcome.ok() || outcome.problem == Problem::StoreFailed
            || outcome.problem == Problem::NotSaved) {
            // The list has reloaded by now; the box waits for the operator.
            m_model.prompter().info(outcome.text);
        } else {
            setHint(outcome.text);
            if (outcome.problem == Problem::NoHolidayName)
                m_edtHolidayName->setFocus();
        }
        if (outcome.ok())
            accept();
    });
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
    m_edtHolidayName->setText(holiday.name);
    m_deBeginDate->setDate(holiday.days.begin);
    m_deEndDate->setDate(holiday.days.end);
    return true;
}

void HolidayEditor::clearInput() { m_edtHolidayName->clear(); }
