#pragma once

#include <QString>
#include <QStringList>

// The operator's message boxes. Texts may hold lone carriage returns as line breaks.
class Prompter {
public:
    virtual ~Prompter() = default;
    // Modal Yes/No question captioned "确认"; true only for Yes. Timers keep running meanwhile.
    virtual bool confirm(const QString& text) = 0;
    // Modal OK box captioned "完成".
    virtual void info(const QString& text) = 0;
    // Modal OK box captioned "错误".
    virtual void error(const QString& text) = 0;
    // The application's error report: shows the text without blocking the caller.
    virtual void report(const QString& text) = 0;
    // One report of several items under a heading (its own line break at its end); a journal
    // may rather have a line each.
    virtual void reportItems(const QString& heading, const QStringList& items)
    {
        report(heading + items.join(QLatin1Char('\r')));
    }
};
