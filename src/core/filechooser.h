#pragma once

#include <QString>

// The operator's choice of a file, asked like the prompter's questions: a file dialog in the
// window, an answer given by a test.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The file chosen to be read, or an empty text when the operator cancelled. `filter` as Qt's
    // file dialogs take it: "日历文件 (*.ics)".
    virtual QString openFile(const QString& caption, const QString& filter) = 0;
};
