#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <span>

class Autostart;
class Clock;
class IniFile;
class Prompter;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimeEdit;

// "系统设置": autorun at login and the daily shutdown and restart times. Shows the stored values
// each time it opens and writes them only on "保存"; closing any other way discards changes.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // exePath is the program's full path for the autostart entry, which also names the folder of
    // `ini` as the Data folder unless that is the one beside the program; onSaved runs after
    // every save (the owner reloads its shutdown settings there).
    SettingsDialog(const IniFile& ini, Autostart& autostart, Prompter& prompter, const Clock& clock,
                   QString exePath, std::function<void()> onSaved, QWidget* parent = nullptr);

public Q_SLOTS:
    // Puts the stored values into the controls.
    void load();
    // Registers or removes autostart, writes every setting, reports the time and whether all of
    // it was saved, calls onSaved.
    void save();
    // Unticks every box; the times stay and nothing is written.
    void untickAll();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct TimeRow {
        QCheckBox* box = nullptr;
        QTimeEdit* picker = nullptr;
        const QString* boxKey = nullptr;
        const QString* timeKey = nullptr;
    };
    static constexpr int kRowCount = 6; // three shutdowns, then three restarts

    void buildControls();
    // The shutdown rows and the restart rows: each group is read and written boxes first, then
    // times.
    std::array<std::span<const TimeRow>, 2> groups() const;
    TimeRow makeRow(const QString& name, const QString& caption, const QString& boxKey,
                    const QString& timeKey);

    const IniFile& m_ini;
    Autostart& m_autostart;
    Prompter& m_prompter;
    const Clock& m_clock;
    QString m_exePath;
    std::function<void()> m_onSaved;

    QCheckBox* m_autorun = nullptr;
    std::array<TimeRow, kRowCount> m_rows;
    QLabel* m_hint = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};
