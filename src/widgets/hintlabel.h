#pragma once

#include <QLabel>

// The bold hint line at the foot of a dialog, named "lblMsg" so tests and code can find it.
inline QLabel* makeHintLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("lblMsg"));
    // Hints name plans and holidays: shown as written, never as markup.
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}
