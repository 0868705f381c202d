#include "editors/montheditor.h"

#include "core/texthelpers.h"
#include "editors/comboitems.h"
#include "editors/editortexts.h"
#include "store/vocabulary.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

MonthEditor::MonthEditor(MainModel& model, QWidget* parent)
    : PlanEditor(model, vocab::kPlanTypeMonthly, parent)
{
    m_cbbDay = new QComboBox;
    m_cbbDay->setObjectName(QStringLiteral("cbbDay"));
    fillDayCombo(m_cbbDay);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(editortexts::kPlayDateMonthHead));
    row->addWidget(m_cbbDay);
    row->addWidget(new QLabel(editortexts::kPlayDateMonthTail));
    row->addStretch(1);
    timeLayout()->addLayout(row);
}

bool MonthEditor::composePlayDate()
{
    m_pending.playDate = vocab::kMonthPrefix + QLatin1Char(' ') + m_cbbDay->currentText()
                         + QLatin1Char(' ') + vocab::kMonthSuffix;
    return true;
}

void MonthEditor::loadPlayDate(const QString& playDate)
{
    selectComboItem(m_cbbDay, texthelpers::textBetween(playDate, vocab::kMonthPrefix,
                                                          vocab::kMonthSuffix).trimmed());
}
