/*
 * Keeps the process's date and time formats, replacing those the system locale gives with the
 * stored-text formats whenever either one differs.
 */
#include "app/formatsettings.h"

#include "store/vocabulary.h"

#include <QLocale>

FormatSettings::FormatSettings(QString shortDateFormat, QString timeFormat)
    : m_shortDateFormat(std::move(shortDateFormat)), m_timeFormat(std::move(timeFormat))
{
    // Both are replaced together even when only one differs.
    if (m_shortDateFormat != vocab::kDateFormat || m_timeFormat != vocab::kTimeFormat) {
        m_shortDateFormat = vocab::kDateFormat;
        m_timeFormat = vocab::kTimeFormat;
        m_forced = true;
    }
}

// Reads the locale's short date format and its long time format.
FormatSettings FormatSettings::fromSystemLocale()
{
    const QLocale locale = QLocale::system();
    return FormatSettings(locale.dateFormat(QLocale::ShortFormat),
                          locale.timeFormat(QLocale::LongFormat));
}
