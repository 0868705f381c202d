#include "console/streamprompter.h"

#include "console/tabtext.h"
#include "core/clock.h"
#include "core/datetext.h"

#include <QTextStream>

bool StreamPrompter::confirm(const QString& text)
{
    write(text + QStringLiteral(" -> no operator: nothing is called off"));
    return true;
}

void StreamPrompter::info(const QString& text)
{
    write(text);
}

void StreamPrompter::error(const QString& text)
{
    write(text);
}

void StreamPrompter::report(const QString& text)
{
    write(text);
}

void StreamPrompter::write(const QString& text)
{
    m_stream << m_clock.now().toString(datetext::kStampFormat) << ' ' << tabtext::escapeField(text)
             << '\n';
    m_stream.flush();
}
