#pragma once

#include "domain/plan.h"
#include "editors/editmode.h"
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
// and hidden on close; each opening names its mode (openForAdd, openForEdit), which the window
// and OK captions follow. An edit keeps the row's kind.
class HolidayEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 359;
    static constexpr int kHeight = 282;

    explicit HolidayEditor(MainModel& model, QWidget* parent = nullptr);

    QPushButton* okButton() const { return m_okButton; }
    EditMode mode() const { return m_mode; }
    bool isAddMode() const { return m_mode == EditMode::Add; }
    // Add mode: the kind may be chosen afresh; the fields keep what they held.
    void openForAdd();
    // Edit mode with the pending values and the controls from a stored holiday or make-up day.
    // A date that cannot be read is reported and nothing changes; true when opened.
    bool openForEdit(const Holiday& holiday);
    bool openForEdit(const Workday& workday);
    bool workdayChosen() const;
    // After a successful add: empties the name; the dates stay.
    void clearInput();

public Q_SLOTS:
    // OK: adds or saves the holiday or make-up day the controls describe, as the mode says.
    void submit();

private:
    // The mode, the captions that follow from it and a clean hint line.
    void enterMode(EditMode mode);
    void setHint(const QString& text);
    // Shows the fields of the chosen kind: a make-up day has one date and a weekday.
    void showKindFields();
    void saveHoliday();
    void saveWorkday();
    // Shows an outcome: the hint line, or a box after an edit.
    void showOutcome(const PlanService::Outcome& outcome, bool adding);

    MainModel& m_model;
    EditMode m_mode = EditMode::Add;
    // The holiday or make-up day being edited.
    Holiday m_pending;
    Workday m_pendingWorkday;
    QComboBox* m_kind = nullptr;
    QComboBox* m_follows = nullptr;
    QLabel* m_followsLabel = nullptr;
    QLabel* m_beginLabel = nullptr;
    QLabel* m_endLabel = nullptr;
    QLineEdit* m_name = nullptr;
    QDateEdit* m_begin = nullptr;
    QDateEdit* m_end = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
