/*
 * Restores a splitter's pane sizes from settings when constructed and writes them back when the
 * operator releases a handle, living as the splitter's child. The value is one comma-separated
 * list of sizes under m_key in kSection.
 */
#include "app/splittermemory.h"

#include "settings/inifile.h"

#include <QEvent>
#include <QSplitter>
#include <QStringList>

SplitterMemory::SplitterMemory(QSplitter* splitter, const IniFile& config, QString key)
    : QObject(splitter), m_splitter(splitter), m_config(config), m_key(std::move(key))
{
    const QList<int> sizes = storedSizes();
    if (!sizes.isEmpty())
        m_splitter->setSizes(sizes);
    // Handle 0 is never shown; the others are the ones the operator drags.
    for (int i = 1; i < m_splitter->count(); ++i)
        m_splitter->handle(i)->installEventFilter(this);
}

QList<int> SplitterMemory::storedSizes() const
{
    const QStringList parts =
        m_config.readString(kSection, m_key).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // A count that differs from the pane count, such as three sizes for two panes, is rejected
    // whole.
    if (parts.size() != m_splitter->count())
        return {};
    QList<int> sizes;
    for (const QString& part : parts) {
        bool ok = false;
        const int size = part.trimmed().toInt(&ok);
        // Any part that is not a number, or is negative, discards the whole list.
        if (!ok || size < 0)
            return {};
        sizes << size;
    }
    return sizes;
}

void SplitterMemory::save()
{
    QStringList parts;
    for (const int size : m_splitter->sizes())
        parts << QString::number(size);
    const QString value = parts.join(QLatin1Char(','));
    // A click on a handle without a move writes nothing.
    if (value != m_config.readString(kSection, m_key))
        m_config.writeString(kSection, m_key, value);
}

bool SplitterMemory::eventFilter(QObject* watched, QEvent* event)
{
    // Saving on release, not on each move, writes once per drag.
    if (event->type() == QEvent::MouseButtonRelease)
        save();
    return QObject::eventFilter(watched, event);
}
