#pragma once

#include "core/prompter.h"

#include <QPointer>

class Clock;
class QWidget;
class ReportWindow;

// The operator's message boxes as Qt message boxes; the reports go to one report window.
class MessageBoxPrompter : public Prompter {
public:
    explicit MessageBoxPrompter(const Clock& clock, QWidget* owner = nullptr)
        : m_clock(clock), m_owner(owner)
    {
    }
    ~MessageBoxPrompter() override;
    MessageBoxPrompter(const MessageBoxPrompter&) = delete;
    MessageBoxPrompter& operator=(const MessageBoxPrompter&) = delete;

    void setOwner(QWidget* owner) { m_owner = owner; }

    bool confirm(const QString& text) override;
    void info(const QString& text) override;
    void error(const QString& text) override;
    void report(const QString& text) override;


private:
    const Clock& m_clock;
    QWidget* m_owner;
    // Made at the first report, as a child of the owner then; the owner may delete it first.
    QPointer<ReportWindow> m_reports;
};
