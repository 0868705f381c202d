#include "app/messageboxprompter.h"

#include "app/reportwindow.h"
#include "core/clock.h"
#include "core/texthelpers.h"

#include <QCoreApplication>
#include <QMessageBox>

MessageBoxPrompter::~MessageBoxPrompter()
{
    if (!m_reports.isNull() && !m_reports->parent())
        delete m_reports.data();
}

namespace {

// Texts name plans, files and folders: a box shows them as written, never as markup.
int ask(QMessageBox::Icon icon, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons, QWidget* owner)
{
    QMessageBox box(icon, title, QString(), buttons, owner);
    box.setTextFormat(Qt::PlainText);
    box.setText(texthelpers::displayText(text));
    if (buttons.testFlag(QMessageBox::Yes))
        box.setDefaultButton(QMessageBox::Yes);
    return box.exec();
}

// The boxes' captions.
QString caption(const char* source) { return QCoreApplication::translate("Prompter", source); }

} // namespace

bool MessageBoxPrompter::confirm(const QString& text)
{
    return ask(QMessageBox::Question, caption(QT_TRANSLATE_NOOP("Prompter", "Confirm")), text,
               QMessageBox::Yes | QMessageBox::No, m_owner) == QMessageBox::Yes;
}

void MessageBoxPrompter::info(const QString& text)
{
    ask(QMessageBox::Information, caption(QT_TRANSLATE_NOOP("Prompter", "Done")), text,
        QMessageBox::Ok, m_owner);
}

void MessageBoxPrompter::error(const QString& text)
{
    ask(QMessageBox::Critical, caption(QT_TRANSLATE_NOOP("Prompter", "Error")), text,
        QMessageBox::Ok, m_owner);
}

void MessageBoxPrompter::report(const QString& text)
{
    // One window for all reports, shown without a nested event loop, so a failing timer tick
    // never stacks handlers and a hundred failures are not a hundred boxes.
    if (!m_reports)
        m_reports = new ReportWindow(m_owner);
    m_reports->add(m_clock.now(), texthelpers::displayText(text));
}
