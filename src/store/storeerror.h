#pragma once

#include <QString>
#include <stdexcept>

// A store call that could not be carried out; the text is what the operator is shown.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};
