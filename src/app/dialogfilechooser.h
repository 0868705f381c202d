#pragma once

#include "core/filechooser.h"

class QWidget;

// The operator's file choice in Qt's file dialog, over the owner window.
class DialogFileChooser : public FileChooser {
public:
    explicit DialogFileChooser(QWidget* owner = nullptr) : m_owner(owner) {}

    QString openFile(const QString& caption, const QString& filter) override;

private:
    QWidget* m_owner;
};
