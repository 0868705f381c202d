#include "app/messageboxprompter.h"

#include "app/clock.h"
#include "app/reportwindow.h"

#include <QMessageBox>

MessageBoxPrompter::~MessageBoxPrompter()
{
    if (!m_reports.isNull() && !m_reports->parent())
        delete m_reports.data();
}

QString MessageBoxPrompter::displayText(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

bool MessageBoxPrompter::confirm(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("确认"), displayText(text),
                    QMessageBox::Yes | QMessageBox::No, m_owner);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void MessageBoxPrompter::info(const QString& text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("完成"), displayText(text),
                    QMessageBox::Ok, m_owner);
    box.exec();
}

void MessageBoxPrompter::error(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("错误"), displayText(text),
                    QMessageBox::Ok, m_owner);
    box.exec();
}

void MessageBoxPrompter::report(const QString& text)
{
    // One window for all reports, shown without a nested event loop, so a failing timer tick
    // never stacks handlers and a hundred failures are not a hundred boxes.
    if (!m_reports)
        m_reports = new ReportWindow(m_owner);
    m_reports->add(m_clock.now(), displayText(text));
}
