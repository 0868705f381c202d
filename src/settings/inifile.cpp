#include "settings/inifile.h"

#include "store/vocabulary.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace {

// The file's lines; nullopt when it exists but cannot be read (a missing file has no lines).
std::optional<QStringList> readLinesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists())
            return std::nullopt;
        return QStringList();
    }
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList readLines(const QString& path) { return readLinesOf(path).value_or(QStringList()); }

std::optional<QString> sectionName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')))
        return trimmed.mid(1, trimmed.size() - 2).trimmed();
    return std::nullopt;
}

bool isKeyLine(const QString& line, const QString& key)
{
    const int eq = line.indexOf(QLatin1Char('='));
    return eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

// Where the key's line is, or where its section ends (-1 when the section is missing).
struct Location {
    int keyLine = -1;
    int sectionEnd = -1;
};

Location locate(const QStringList& lines, const QString& section, const QString& key)
{
    Location at;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines.at(i))) {
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        if (!lines.at(i).trimmed().isEmpty())
            at.sectionEnd = i + 1;
        if (at.keyLine < 0 && isKeyLine(lines.at(i), key))
            at.keyLine = i;
    }
    return at;
}

bool hasSection(const QStringList& lines, const QString& section)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
        const auto name = sectionName(line);
        return name && name->compare(section, Qt::CaseInsensitive) == 0;
    });
}

int sectionHeaderLine(const QStringList& lines, const QString& section)
{
    for (int i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines.at(i));
        if (name && name->compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

bool IniFile::contains(const QString& section, const QString& key) const
{
    return locate(readLines(m_path), section, key).keyLine >= 0;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    const QStringList lines = readLines(m_path);
    const Location at = locate(lines, section, key);
    if (at.keyLine < 0)
        return defaultValue;
    const QString& line = lines.at(at.keyLine);
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    bool ok = false;
    const qlonglong number = readString(section, key).toLongLong(&ok);
    return ok ? number != 0 : defaultValue;
}

QTime IniFile::readTime(const QString& section, const QString& key, const QTime& defaultValue) const
{
    const QTime time = QTime::fromString(readString(section, key), vocab::kTimeFormat);
    return time.isValid() ? time : defaultValue;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) const
{
    // Writing over a file we could not read would lose every other line in it.
    const std::optional<QStringList> existing = readLinesOf(m_path);
    if (!existing)
        return false;
    QStringList lines = *existing;
    const QString entry = key + QLatin1Char('=') + value;
    const Location at = locate(lines, section, key);
    if (at.keyLine >= 0) {
        lines[at.keyLine] = entry;
    } else if (hasSection(lines, section)) {
        const int header = sectionHeaderLine(lines, section);
        const int insertAt = at.sectionEnd >= 0 ? at.sectionEnd : header + 1;
        lines.insert(insertAt, entry);
    } else {
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    }

    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return file.commit();
}
