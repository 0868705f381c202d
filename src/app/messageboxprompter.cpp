#include "app/messageboxprompter.h"

#include "app/reportwindow.h"
#include "core/clock.h"
#include "core/texthelpers.h"

#include <QMessageBox>

MessageBoxPrompter::~MessageBoxPrompter()
{
    if (!m_reports.isNull() && !m_reports->parent())
        delete m_reports.data();
}

bool MessageBoxPrompter::confirm(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("确认"), texthelpers::displayText(text),
                    QMessageBox::Yes | QMessageBox::No, m_owner);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void MessageBoxPrompter::info(const QString& text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("完成"), texthelpers::displayText(text),
                    QMessageBox::Ok, m_owner);
    box.exec();
}

void MessageBoxPrompter::error(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("错误"), texthelpers::displayText(text),
                    QMessageBox::Ok, m_owner);
    box.exec();
}

void MessageBoxPrompter::report(const QString& text)
{
    // One window for all reports, shown without a nested event loop, so a failing timer tick
    // never stacks handlers and a hundred failures are not a hundred boxes.
    if (!m_reports)
        m_reports = new ReportWindow(m_owner);
    m_reports->add(m_clock.now(), texthelpers::displayText(text));
}
