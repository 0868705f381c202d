#pragma once

#include "domain/plan.h"

#include <QDialog>
#include <QString>

class MainModel;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// Adds a holiday (a named date range on which the repeating plans do not play) or changes one.
// Created once, shown without modality and hidden on close; the mode is the caption of the OK
// button ("添加" adds, anything else saves an edit).
class HolidayEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 359;
    static constexpr int kHeight = 222;

    explicit HolidayEditor(MainModel& model, QWidget* parent = nullptr);

    QPushButton* okButton() const { return m_btnOk; }
    bool isAddMode() const;
    // Edit mode: the pending values and the controls from a stored holiday. A date that cannot
    // be read is reported and nothing is loaded; true when loaded.
    bool loadHoliday(const Holiday& holiday);
    // After a successful add: empties the name; the dates stay.
    void clearInput();

public Q_SLOTS:
    void btnOkClick();

private:
    void setHint(const QString& text);

    MainModel& m_model;
    // The holiday being edited.
    Holiday m_pending;
    QLineEdit* m_edtHolidayName = nullptr;
    QDateEdit* m_deBeginDate = nullptr;
    QDateEdit* m_deEndDate = nullptr;
    QLabel* m_lblMsg = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
