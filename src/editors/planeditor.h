#pragma once

#include "domain/plan.h"
#include "editors/editmode.h"
#include "service/planservice.h"

#include <QDialog>
#include <QTimer>
#include <functional>

class MainModel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The common part of the four plan editors: times, music file, limit range, duration display,
// hint line, OK and Cancel, the checks of these fields, the name test and the insert and update
// of a plan. Created once, shown without modality and hidden on close; each opening names its
// mode (openForAdd, openForEdit), which the window and OK captions follow.
class PlanEditor : public QDialog {
    Q_OBJECT
public:
    // Asks the operator for a file with the given filter, starting in `folder`; empty when
    // cancelled.
    using FileChooser =
        std::function<QString(QWidget* parent, const QString& filter, const QString& folder)>;

    static constexpr int kHintSeconds = 5;

    PlanEditor(MainModel& model, PlanType type, QWidget* parent = nullptr);

    PlanType planType() const { return m_type; }
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }

    // Add mode; the fields keep what they held.
    void openForAdd();
    // Edit mode with the pending values and the controls from a stored plan. A stored date that
    // cannot be read is reported and nothing changes: a date edit cannot show it and would keep,
    // and save, the date it held. True when opened.
    bool openForEdit(const Plan& plan);
    EditMode mode() const { return m_mode; }
    bool isAddMode() const { return m_mode == EditMode::Add; }
    QPushButton* okButton() const { return m_okButton; }

    // After a successful add: empties the name (and what else the editor resets).
    virtual void clearInput();

    QTimer& hintTimer() { return m_hintTimer; }
    int hintCountdown() const { return m_hintCountdown; }
    // The plan as the controls gave it at the last OK.
    const Plan& pending() const { return m_pending; }

public Q_SLOTS:
    // OK: adds or saves the plan the controls describe, as the mode says.
    void submit();
    void chooseFile();
    void showPlanDuration();
    // One second of the hint's countdown; the hint clears at its end.
    void countDownHint();

protected:
    // The day rule the controls show.
    virtual DayRule composeDayRule() const = 0;
    // Edit mode: sets the day controls from the stored rule.
    virtual void loadDayRule(const DayRule& rule) { Q_UNUSED(rule); }
    // Whether loadDayRule can show the stored rule.
    virtual bool dayRuleReadable(const DayRule& rule) const
    {
        Q_UNUSED(rule);
        return true;
    }
    // Whether the editor offers the limit range at all.
    virtual bool offersLimitRange() const { return true; }
    // Runs after a successful edit, before the window closes.
    virtual void editSaved() {}

    // The plan the controls describe, with the ID of the plan being edited.
    Plan composePlan() const;
    // Shows a refusal in the hint line, with the focus on the field to mend.
    void showRefusal(const PlanService::Outcome& outcome);
    void setHint(const QString& text);
    // Where derived editors put their play-date row, under the plan name.
    QVBoxLayout* timeLayout() const { return m_timeLayout; }
    MainModel& model() { return m_model; }
    const MainModel& model() const { return m_model; }

    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    Plan m_pending;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_limitRange = nullptr;
    QDateEdit* m_limitBegin = nullptr;
    QDateEdit* m_limitEnd = nullptr;

private:
    void buildControls();
    QGroupBox* buildTimeGroup();
    QGroupBox* buildMusicGroup();
    QGroupBox* buildPlayTimeGroup();
    QGroupBox* buildLimitGroup();
    // The mode, the captions that follow from it and a clean hint line with its countdown.
    void enterMode(EditMode mode);
    // The pending values and the controls from a stored plan; false when a date cannot be read.
    bool loadPlan(const Plan& plan);
    // The times the boxes show; invalid when a box holds no number of its range.
    QTime composedBegin() const;
    QTime composedEnd() const;
    // Reports the first stored date of the plan that cannot be read; false when there is one.
    bool datesReadable(const Plan& plan);
    // Where the file dialog opens: the folder of the chosen file while it exists, else the
    // user's music folder.
    QString startFolder() const;
    // Whether a dropped file's name ends in ".mp3", ignoring case.
    static bool isMp3Name(const QString& path);

    MainModel& m_model;
    PlanType m_type;
    EditMode m_mode = EditMode::Add;
    FileChooser m_fileChooser;
    QVBoxLayout* m_timeLayout = nullptr;
    QLineEdit* m_musicPath = nullptr;
    QToolButton* m_chooseFileButton = nullptr;
    QComboBox* m_beginHour = nullptr;
    QComboBox* m_beginMinute = nullptr;
    QComboBox* m_beginSecond = nullptr;
    QComboBox* m_endHour = nullptr;
    QComboBox* m_endMinute = nullptr;
    QComboBox* m_endSecond = nullptr;
    QLabel* m_duration = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QTimer m_hintTimer;
    int m_hintCountdown = kHintSeconds;
};
