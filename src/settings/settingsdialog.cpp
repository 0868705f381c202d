/*
 * Builds the settings window in code: an autorun box, six rows that pair a check box with a time
 * picker, a hint label and three buttons, all placed in one grid with separators. Each row carries
 * pointers to its two key names in section Main, so load and save walk the same rows through
 * groups(): the shutdown rows, then the restart rows, with boxes before times in each. load runs
 * on every show the program asks for. save first registers or removes the login autostart entry,
 * then writes every key, reports the outcome in the hint with the clock's time, and calls onSaved.
 * untickAll changes only the controls.
 */
#include "settings/settingsdialog.h"

#include "core/clock.h"
#include "core/prompter.h"
#include "core/texthelpers.h"
#include "settings/autostart.h"
#include "settings/inifile.h"
#include "settings/settingstexts.h"
#include "store/vocabulary.h"
#include "widgets/hintlabel.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

using namespace settingstexts;

// The text written for a box's state. load reads it back with readBool, which takes only integer
// text, so these texts must read as a nonzero and a zero integer or the box loads unticked.
QString boolText(bool yes)
{
    return yes ? vocab::kIniYes : vocab::kIniNo;
}

// A sunken horizontal rule; the object name lets it be found with findChild.
QFrame* horizontalLine(const QString& name)
{
    auto* line = new QFrame;
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// The window flags give only a title, a close button and a minimise button. The ini, autostart,
// prompter and clock are held by reference and must outlive the dialog.
SettingsDialog::SettingsDialog(const IniFile& ini, Autostart& autostart, Prompter& prompter,
                               const Clock& clock, QString exePath, std::function<void()> onSaved,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      m_ini(ini), m_autostart(autostart), m_prompter(prompter), m_clock(clock),
      m_exePath(std::move(exePath)), m_onSaved(std::move(onSaved))
{
    setObjectName(QStringLiteral("settingsDialog"));
    setWindowTitle(settingstexts::dialogTitle());
    // Non-modal: the rest of the program keeps taking input while the settings are open.
    setModal(false);
    // The widgets exist from construction on, so they are ready before the first showEvent calls
    // load.
    buildControls();
}

// Each picker starts disabled at 00:00:00 and is enabled only while its box is ticked. boxKey and
// timeKey are kept as pointers, so the strings passed in must outlive the dialog.
SettingsDialog::TimeRow SettingsDialog::makeRow(const QString& name, const QString& caption,
                                                const QString& boxKey, const QString& timeKey)
{
    TimeRow row;
    row.box = new QCheckBox(caption);
    row.box->setObjectName(QStringLiteral("chk") + name);
    row.picker = new QTimeEdit;
    row.picker->setObjectName(QStringLiteral("tp") + name);
    row.picker->setDisplayFormat(vocab::kTimeFormat);
    // The same time that readTime gives for a missing or unreadable key.
    row.picker->setTime(QTime(0, 0));
    row.picker->setEnabled(false);
    row.boxKey = &boxKey;
    row.timeKey = &timeKey;
    // Ticking enables the picker and unticking disables it; untickAll relies on this and never
    // sets the enabled state itself.
    connect(row.box, &QCheckBox::toggled, row.picker, &QTimeEdit::setEnabled);
    return row;
}

void SettingsDialog::buildControls()
{
    auto* topHint = new QLabel(texthelpers::displayText(settingstexts::topHint()));
    topHint->setObjectName(QStringLiteral("topHint"));
    // The dialog keeps the width of its controls; a long hint wraps.
    topHint->setWordWrap(true);

    m_autorun = new QCheckBox(settingstexts::autorun());
    m_autorun->setObjectName(QStringLiteral("chkAutorun"));

    // The order matters: shutdown rows come first, then restart rows, because groups() splits the
    // array at kRowCount / 2 and the restart separator goes there.
    m_rows = {
        makeRow(QStringLiteral("Shutdown1"), settingstexts::shutdown1(), vocab::kKeyShutdown1,
                vocab::kKeyShutTime1),
        makeRow(QStringLiteral("Shutdown2"), settingstexts::shutdown2(), vocab::kKeyShutdown2,
                vocab::kKeyShutTime2),
        makeRow(QStringLiteral("Shutdown3"), settingstexts::shutdown3(), vocab::kKeyShutdown3,
                vocab::kKeyShutTime3),
        makeRow(QStringLiteral("Restart1"), settingstexts::restart1(), vocab::kKeyRestart1,
                vocab::kKeyRestTime1),
        makeRow(QStringLiteral("Restart2"), settingstexts::restart2(), vocab::kKeyRestart2,
                vocab::kKeyRestTime2),
        makeRow(QStringLiteral("Restart3"), settingstexts::restart3(), vocab::kKeyRestart3,
                vocab::kKeyRestTime3),
    };

    m_hint = makeHintLabel(settingstexts::hintIdle());

    m_saveButton = new QPushButton(settingstexts::save());
    m_saveButton->setObjectName(QStringLiteral("btnSave"));
    // Pressing Enter in the dialog presses Save.
    m_saveButton->setDefault(true);
    m_resetButton = new QPushButton(settingstexts::reset());
    m_resetButton->setObjectName(QStringLiteral("btnReset"));
    m_closeButton = new QPushButton(settingstexts::close());
    m_closeButton->setObjectName(QStringLiteral("btnClose"));
    connect(m_saveButton, &QPushButton::clicked, this, &SettingsDialog::save);
    // Cancel all only unticks the boxes; nothing reaches the file until Save.
    connect(m_resetButton, &QPushButton::clicked, this, &SettingsDialog::untickAll);
    // Closing rejects without writing; the next opening reloads the stored values, so unsaved
    // edits are lost.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    // The grid row counter. With six rows the layout is: autorun 0, separator 1, shutdowns 2 to 4,
    // restart separator 5, restarts 6 to 8, hint 9, buttons 10.
    int line = 0;
    grid->addWidget(m_autorun, line++, 0, 1, 2);
    grid->addWidget(horizontalLine(QStringLiteral("autorunSeparator")), line++, 0, 1, 2);
    for (int i = 0; i < kRowCount; ++i) {
        // Placed before index 3, the first restart row.
        if (i == kRowCount / 2)
            grid->addWidget(horizontalLine(QStringLiteral("restartSeparator")), line++, 0, 1, 2);
        grid->addWidget(m_rows[i].box, line, 0);
        grid->addWidget(m_rows[i].picker, line++, 1);
    }
    grid->addWidget(m_hint, line++, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_resetButton);
    buttons->addWidget(m_closeButton);
    grid->addLayout(buttons, line++, 0, 1, 2);

    // Stretches on both sides keep the grid centred when the top hint is wider than it.
    auto* body = new QHBoxLayout;
    body->addStretch();
    body->addLayout(grid);
    body->addStretch();

    auto* top = new QVBoxLayout(this);
    top->addWidget(topHint);
    top->addLayout(body);
    // A fixed border: the dialog is as large as its controls need and no larger.
    top->setSizeConstraint(QLayout::SetFixedSize);
}

// Both spans view m_rows itself, without copying it: with six rows, rows 0 to 2 and rows 3 to 5.
std::array<std::span<const SettingsDialog::TimeRow>, 2> SettingsDialog::groups() const
{
    const std::span<const TimeRow> rows(m_rows);
    return {rows.first(kRowCount / 2), rows.last(kRowCount / 2)};
}

// Spontaneous show events come from the window system, such as restoring a minimised window. A
// show() call from the program is not spontaneous and reloads.
void SettingsDialog::showEvent(QShowEvent* event)
{
    // Coming back from minimised is not an opening: keep what the operator is editing.
    if (!event->spontaneous())
        load();
    QDialog::showEvent(event);
}

// Missing keys give an unticked box and 00:00:00. Setting a box fires toggled only when its state
// changes, which keeps its picker's enabled state in step.
void SettingsDialog::load()
{
    m_autorun->setChecked(m_ini.readBool(vocab::kSectionMain, vocab::kKeyAutorun, false));
    for (const auto& group : groups()) {
        for (const TimeRow& row : group)
            row.box->setChecked(m_ini.readBool(vocab::kSectionMain, *row.boxKey, false));
        // Each picker follows its box through the toggled connection.
        for (const TimeRow& row : group)
            row.picker->setTime(m_ini.readTime(vocab::kSectionMain, *row.timeKey, QTime(0, 0)));
    }
}

// Autostart is settled first, so the autorun value written below is the state the entry really
// has. saved turns false on any failure and only picks the hint's suffix; onSaved runs either way.
void SettingsDialog::save()
{
    bool saved = true;
    if (m_autorun->isChecked()) {
        // The login start uses the Data folder whose settings these are.
        const QString dataDir = QFileInfo(m_ini.path()).absolutePath();
        if (!m_autostart.enable(m_exePath, startArguments(m_exePath, dataDir))) {
            m_prompter.error(settingstexts::autorunFailed());
            // The box is unticked so that the file records autorun as off, matching the entry that
            // was not made.
            m_autorun->setChecked(false);
            saved = false;
        }
    } else if (!m_autostart.disable()) {
        // The entry is still there, so autorun stays on, in the box and in the file.
        m_prompter.error(settingstexts::autorunRemoveFailed());
        m_autorun->setChecked(true);
        saved = false;
    }

    // Every key is tried, so that one failure does not leave the others at their old values.
    bool written = m_ini.writeString(vocab::kSectionMain, vocab::kKeyAutorun,
                                     boolText(m_autorun->isChecked()));
    // &= does not short-circuit, so a failed write still lets the later keys be written; written
    // ends false if any single write failed.
    for (const auto& group : groups()) {
        for (const TimeRow& row : group)
            written &= m_ini.writeString(vocab::kSectionMain, *row.boxKey,
                                         boolText(row.box->isChecked()));
        // Each time is stored as the picker's time in vocab::kTimeFormat, the text that the
        // scheduler compares against.
        for (const TimeRow& row : group)
            written &= m_ini.writeString(vocab::kSectionMain, *row.timeKey,
                                         row.picker->time().toString(vocab::kTimeFormat));
    }
    // One message covers every failed write and names the file with the platform's separators.
    if (!written) {
        m_prompter.error(settingstexts::writeFailed().arg(QDir::toNativeSeparators(m_ini.path())));
        saved = false;
    }

    // The hint reads the prefix, then the clock's current time, then the saved or not-saved
    // suffix.
    m_hint->setText(settingstexts::hintPrefix() + m_clock.now().time().toString(vocab::kTimeFormat)
                    + (saved ? settingstexts::savedSuffix() : settingstexts::notSavedSuffix()));
    // The owner rereads what the file now holds, whatever was written.
    if (m_onSaved)
        m_onSaved();
}

// Each unticked box disables its picker through toggled. The times stay, and nothing is written
// until Save.
void SettingsDialog::untickAll()
{
    m_autorun->setChecked(false);
    for (const TimeRow& row : m_rows)
        row.box->setChecked(false);
}
