#include "editors/holidayeditor.h"

#include "core/clock.h"
#include "core/prompter.h"
#include "core/texthelpers.h"
#include "editors/editortexts.h"
#include "model/mainmodel.h"
#include "store/database.h"
#include "store/statements.h"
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

bool HolidayEditor::checkHolidayFields()
{
    m_holidayName = m_edtHolidayName->text().trimmed();
    if (m_holidayName.isEmpty()) {
        setHint(kNoHolidayName);
        m_edtHolidayName->setFocus();
        return false;
    }
    if (m_deEndDate->date() < m_deBeginDate->date()) {
        setHint(kHolidayDateOrder);
        return false;
    }
    m_beginDate = datetext::dateToText(m_deBeginDate->date());
    m_endDate = datetext::dateToText(m_deEndDate->date());
    return true;
}

bool HolidayEditor::holidayNameExists(const QString& name)
{
    return m_model.database().exists(statements::holidayNameTaken(name));
}

bool HolidayEditor::insertHoliday()
{
    if (holidayNameExists(m_holidayName)) {
        setHint(kHolidayNameTaken + texthelpers::withoutQuotes(m_holidayName));
        return false;
    }
    const Statement insert = statements::insertHoliday(m_holidayName, m_beginDate, m_endDate);
    // A refused insert is reported first; the hint then says that nothing was added.
    if (!m_model.guarded([&] { m_model.database().exec(insert); })) {
        setHint(kHolidayAddFailed);
        return false;
    }
    m_model.loadHolidayList();
    setHint(kHolidayAdded);
    return true;
}

bool HolidayEditor::updateHoliday(const QString& id)
{
    // A holiday deleted since it was loaded changes no row: nothing was saved. A refused update
    // is reported before the box.
    const Statement update = statements::updateHoliday(id, m_holidayName, m_beginDate, m_endDate);
    int changed = 0;
    if (!m_model.guarded([&] { changed = m_model.database().exec(update); }) || changed != 1) {
        m_model.prompter().info(kEditFailed);
        return false;
    }
    // Reloaded before the box, which waits for the operator while the timers read the list.
    m_model.loadHolidayList();
    m_model.prompter().info(kEdited);
    return true;
}

void HolidayEditor::btnOkClick()
{
    m_model.guarded([this] {
        if (!checkHolidayFields())
            return;
        if (isAddMode()) {
            if (insertHoliday())
                clearInput();
        } else if (updateHoliday(m_id)) {
            accept();
        }
    });
}

bool HolidayEditor::loadHoliday(const QString& id, const QString& name, const QString& beginDate,
                                const QString& endDate)
{
    // A date edit cannot show an unreadable date; it would keep, and save, the one it held.
    const std::pair<const QString*, const QString*> dates[] = {{&kColumnHolidayBegin, &beginDate},
                                                               {&kColumnHolidayEnd, &endDate}};
    for (const auto& [column, text] : dates) {
        if (!datetext::textToDate(*text).isValid()) {
            m_model.prompter().report(unreadableHolidayDate(name, *column, *text));
            return false;
        }
    }
    m_id = id;
    m_holidayName = name;
    m_beginDate = beginDate;
    m_endDate = endDate;
    m_edtHolidayName->setText(name);
    m_deBeginDate->setDate(datetext::textToDate(beginDate));
    m_deEndDate->setDate(datetext::textToDate(endDate));
    return true;
}

void HolidayEditor::clearInput() { m_edtHolidayName->clear(); }
