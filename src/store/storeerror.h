#pragma once

#include <QString>
#include <stdexcept>

// A store call that could not be carried out; the text is what the operator is shown, the code
// the engine's primary result code (0 when the engine gave none, e.g. no key is set).
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& text, int code = 0)
        : std::runtime_error(text.toStdString()), m_text(text), m_code(code) {}
    // A failure outside the engine that passes by itself, as the engine's busy or missing file
    // does: the key's settings file could not be read for a moment.
    static StoreError temporary(const QString& text)
    {
        StoreError error(text);
        error.m_temporary = true;
        return error;
    }
    const QString& text() const { return m_text; }
    int code() const { return m_code; }
    // Whether the same statement may well succeed later: the file was busy, locked, missing or
    // unwritable for a while, or the key could not be read for now, rather than the statement
    // or the key being wrong.
    bool isTransient() const;

private:
    QString m_text;
    int m_code;
    bool m_temporary = false;
};
