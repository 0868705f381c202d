#include "editors/montheditor.h"

#include "core/texthelpers.h"
#include "editors/comboitems.h"
#include "editors/editortexts.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Where the item of several days goes: after the days 1 … 31.
constexpr int kSeveralDaysItem = 31;
} // namespace

MonthEditor::MonthEditor(MainModel& model, QWidget* parent)
    : PlanEditor(model, PlanType::Monthly, parent)
{
    m_day = new QComboBox;
    m_day->setObjectName(QStringLiteral("cbbDay"));
    // The box widens for the item of several days.
    m_day->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    fillDayCombo(m_day);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(editortexts::playDateMonthHead()));
    row->addWidget(m_day);
    row->addWidget(new QLabel(editortexts::playDateMonthTail()));
    row->addStretch(1);
    timeLayout()->addLayout(row);
}

DayRule MonthEditor::composeDayRule() const
{
    if (m_severalDays && m_day->currentIndex() == kSeveralDaysItem)
        return DayRule::onMonthDays(*m_severalDays);
    MonthDays days;
    const int day = m_day->currentText().toInt();
    if (day >= 1 && day <= static_cast<int>(days.size()))
        days.set(static_cast<size_t>(day - 1));
    return DayRule::onMonthDays(days);
}

void MonthEditor::loadDayRule(const DayRule& rule)
{
    if (m_severalDays) {
        m_day->removeItem(kSeveralDaysItem);
        m_severalDays.reset();
    }
    const MonthDays days = rule.monthDays();
    if (days.count() > 1) {
        m_severalDays = days;
        // The days as the stored text names them between 每月 and 号: "1、15".
        m_day->addItem(texthelpers::textBetween(storedtexts::monthDaysText(days), vocab::kMonthPrefix,
                                                vocab::kMonthSuffix)
                           .trimmed());
        m_day->setCurrentIndex(kSeveralDaysItem);
        return;
    }
    // The one day the rule names; a rule of none leaves the box as it was.
    for (size_t i = 0; i < days.size(); ++i) {
        if (days.test(i)) {
            selectComboItem(m_day, QString::number(i + 1));
            return;
        }
    }
}
