#include "console/streamprompter.h"

#include "console/tabtext.h"
#include "core/clock.h"
#include "core/datetext.h"

#include <QIODevice>
#include <QRegularExpression>

bool StreamPrompter::confirm(const QString& text)
{
    // A timed shutdown or restart going ahead unasked deserves more than an ordinary line.
    write(text + QStringLiteral(" -> no operator: nothing is called off"), Priority::Warning);
    return true;
}

void StreamPrompter::info(const QString& text)
{
    write(text, Priority::Info);
}

void StreamPrompter::error(const QString& text)
{
    write(text, Priority::Error);
}

void StreamPrompter::report(const QString& text)
{
    write(text, Priority::Warning);
}

void StreamPrompter::reportItems(const QString& heading, const QStringList& items)
{
    // The heading ends with its line break.
    const QString lead = QString(heading).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    for (const QString& item : items)
        write(lead + item, Priority::Warning);
}

void StreamPrompter::write(const QString& text, Priority priority)
{
    QString line;
    if (m_journal)
        line = QStringLiteral("<%1>").arg(static_cast<int>(priority));
    // A box's line breaks are its paragraphs: in a line of the journal they part as spaces,
    // not as escapes nobody reads.
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
    const QString flat = QString(text).replace(lineBreaks, QStringLiteral(" ")).trimmed();
    line += m_clock.now().toString(datetext::kStampFormat) + QLatin1Char(' ')
            + tabtext::escapeField(flat) + QLatin1Char('\n');
    // One write for the whole line, so lines from elsewhere never cut into it.
    m_device.write(line.toUtf8());
}
