#pragma once

#include "domain/plan.h"
#include "service/planservice.h"

#include <QDialog>
#include <QString>

class MainModel;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// Adds a holiday (a named date range on which the repeating plans do not play) or a make-up
// working day (a date worked as a weekday), or changes one. Created once, shown without modality
// and hidden on close; the mode is the caption of the OK button ("添加" adds, anything else saves
// an edit). An edit keeps the row's kind.
class HolidayEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 359;
    static constexpr int kHeight = 282;

    explicit HolidayEditor(MainModel& model, QWidget* parent = nullptr);

    QPushButton* okButton() const { return m_btnOk; }
    bool isAddMode() const;
    // Edit mode: the pending values and the controls from a stored holiday. A date that cannot
    // be read is reported and nothing is loaded; true when loaded.
    bool loadHoliday(const Holiday& holiday);
    bool loadWorkday(const Workday& workday);
    // Add mode: the kind chosen afresh, a holiday first.
    void prepareAdd();
    bool workdayChosen() const;
    // After a successful add: empties the name; the dates stay.
    void clearInput();

public Q_SLOTS:
    void btnOkClick();

private:
    void setHint(const QString& text);
    // Shows the fields of the chosen kind: a make-up day has one date and a weekday.
    void showKindFields();
    void saveHoliday();
    void saveWorkday();
    // Shows an outcome: the hint line, or a box after an edit.
    void showOutcome(const PlanService::Outcome& outcome, bool adding);

    MainModel& m_model;
    // The holiday or make-up day being edited.
    Holiday m_pending;
    Workday m_pendingWorkday;
    QComboBox* m_cbKind = nullptr;
    QComboBox* m_cbFollows = nullptr;
    QLabel* m_lblFollows = nullptr;
    QLabel* m_lblBeginDate = nullptr;
    QLabel* m_lblEndDate = nullptr;
    QLineEdit* m_edtHolidayName = nullptr;
    QDateEdit* m_deBeginDate = nullptr;
    QDateEdit* m_deEndDate = nullptr;
    QLabel* m_lblMsg = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
