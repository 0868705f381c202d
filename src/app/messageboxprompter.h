#pragma once

#include "app/prompter.h"

class QWidget;

// The operator's message boxes as Qt message boxes.
class MessageBoxPrompter : public Prompter {
public:
    explicit MessageBoxPrompter(QWidget* owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }

    bool confirm(const QString& text) override;
    void info(const QString& text) override;
    void error(const QString& text) override;
    void report(const QString& text) override;

    // Lone carriage returns in the system's texts are line breaks.
    static QString displayText(const QString& text);

private:
    QWidget* m_owner;
};
