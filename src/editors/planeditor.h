#pragma once

#include "domain/plan.h"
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
// of a plan. Created once, shown without modality and hidden on close; the mode is the caption
// of the OK button ("添加" adds, anything else saves an edit).
class PlanEditor : public QDialog {
    Q_OBJECT
public:
    // Asks the operator for a file with the given filter, starting in `folder`; empty when
    // cancelled.
    using FileChooser =
        std::function<QString(QWidget* parent, const QString& filter, const QString& folder)>;

    static constexpr int kHintSeconds = 5;

    PlanEditor(MainModel& model, QString planType, QWidget* parent = nullptr);

    const QString& planType() const { return m_planType; }
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    bool isAddMode() const;
    // The OK button; the main window's commands set its caption to choose the mode.
    QPushButton* okButton() const { return m_btnOK; }

    // Edit mode: the pending values and the controls from a stored plan. A stored date that
    // cannot be read is reported and nothing is loaded: a date edit cannot show it and would
    // keep, and save, the date it held. True when loaded.
    bool loadPlan(const Plan& plan);
    // After a successful add: empties the name (and what else the editor resets).
    virtual void clearInput();

    QTimer& autoCleanTimer() { return m_tmrAutoCleanMsg; }
    int hintCountdown() const { return m_hintCountdown; }
    // The plan as the controls gave it at the last OK.
    const Plan& pending() const { return m_pending; }

public Q_SLOTS:
    void btnOKClick();
    void btnSelectFileClick();
    void showPlanDuration();
    void tmrAutoCleanMsgTimer();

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
    QLineEdit* m_edtPlanName = nullptr;
    QCheckBox* m_chkLimitDate = nullptr;
    QDateEdit* m_deLimitBeginDate = nullptr;
    QDateEdit* m_deLimitEndDate = nullptr;

private:
    void buildControls();
    QGroupBox* buildTimeGroup();
    QGroupBox* buildMusicGroup();
    QGroupBox* buildPlayTimeGroup();
    QGroupBox* buildLimitGroup();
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
    QString m_planType;
    PlanType m_type;
    FileChooser m_chooseFile;
    QVBoxLayout* m_timeLayout = nullptr;
    QLineEdit* m_edtMusicUrl = nullptr;
    QToolButton* m_btnSelectFile = nullptr;
    QComboBox* m_cbbBeginHour = nullptr;
    QComboBox* m_cbbBeginMinute = nullptr;
    QComboBox* m_cbbBeginSecond = nullptr;
    QComboBox* m_cbbEndHour = nullptr;
    QComboBox* m_cbbEndMinute = nullptr;
    QComboBox* m_cbbEndSecond = nullptr;
    QLabel* m_lblPlanLong = nullptr;
    QLabel* m_lblMsg = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QTimer m_tmrAutoCleanMsg;
    int m_hintCountdown = kHintSeconds;
};
