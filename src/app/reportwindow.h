#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <vector>

class QPlainTextEdit;

// The application's error reports in one window that does not block: each report is a line with
// its time, and a text that comes again counts up on its line ("（共 N 次）") instead of adding
// one. However many reports came, the operator reads and closes one window; closing it clears
// the list.
class ReportWindow : public QDialog {
    Q_OBJECT
public:
    // Distinct reports kept; the oldest go first, so a report storm cannot grow without bound.
    static constexpr int kMaxLines = 200;

    explicit ReportWindow(QWidget* parent = nullptr);

    // Adds the report (or counts it on its line) and shows the window without taking the focus.
    void add(const QDateTime& when, const QString& text);

private:
    struct Line {
        QString text;
        QDateTime last;
        int count = 0;
    };

    void showLines();

    std::vector<Line> m_lines;
    QPlainTextEdit* m_view;
};
