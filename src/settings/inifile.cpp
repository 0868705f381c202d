#include "settings/inifile.h"

#include "store/vocabulary.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Calls f with each line of text; a line ends in CR LF, LF or a CR alone (old Mac files).
template <typename F>
void forEachLine(QStringView text, F&& f)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        f(text.sliced(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        f(text.sliced(start));
}

// A settings file's bytes, or why they could not be read.
struct FileText {
    bool missing = false; // nothing at the path: a file not made yet
    QByteArray bytes;
    QString error; // with the system's reason; empty when read
};

FileText unreadable(const QString& path, int error)
{
    return {false, {},
            QCoreApplication::translate("IniFile", "cannot read %1: %2")
                .arg(path, QString::fromLocal8Bit(std::strerror(error)))};
}

FileText notRegular(const QString& path)
{
    return {false, {},
            QCoreApplication::translate("IniFile", "cannot read %1: it is not a regular file")
                .arg(path)};
}

// Reads only a regular file, and never waits: a FIFO put in its place would block the start for
// ever, and a device is no settings file. A link to a regular file is read as that file.
FileText readFileText(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT ? FileText{true, {}, {}} : unreadable(path, errno);
    if (::stat(name.constData(), &info) != 0)
        return unreadable(path, errno);
    if (!S_ISREG(info.st_mode))
        return notRegular(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return unreadable(path, errno);
    // What was opened, not what the path named a moment before.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return notRegular(path);
    }
    FileText text;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.bytes.append(buffer, got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            text = unreadable(path, errno);
            break;
        }
    }
    ::close(fd);
    return text;
}

// The file's lines; nullopt when it is there but cannot be read (a missing file has no lines).
std::optional<QStringList> readLinesOf(const FileText& text)
{
    if (!text.error.isEmpty())
        return std::nullopt;
    QStringList lines;
    forEachLine(QString::fromUtf8(text.bytes),
                [&lines](QStringView line) { lines << line.toString(); });
    return lines;
}

std::optional<QStringView> sectionName(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')))
        return trimmed.sliced(1, trimmed.size() - 2).trimmed();
    return std::nullopt;
}

// What tells that the file changed since it was read.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    static FileStamp of(const QString& path)
    {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return {};
        return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    }
    bool operator==(const FileStamp& other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode &&
               size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

QString lookupKey(QStringView section, QStringView key)
{
    return section.toString().toCaseFolded() + QLatin1Char('\n') + key.toString().toCaseFolded();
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

struct IniFile::Reading {
    FileStamp stamp;
    // Why the file could not be read; such a reading is never reused.
    QString error;
    // Each section's keys, by lookupKey; the first line of a key counts, as for the writer.
    QHash<QString, QString> values;
};

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

const IniFile::Reading& IniFile::current() const
{
    // Stamped before reading: a change during the read shows as a changed stamp next time.
    const FileStamp stamp = FileStamp::of(m_path);
    if (m_reading && m_reading->stamp == stamp && m_reading->error.isEmpty())
        return *m_reading;
    auto reading = std::make_shared<Reading>();
    reading->stamp = stamp;
    const FileText file = readFileText(m_path);
    reading->error = file.missing ? unreadable(m_path, ENOENT).error : file.error;
    const QString text = QString::fromUtf8(file.bytes);
    std::optional<QString> section;
    forEachLine(text, [&](QStringView line) {
        if (const auto name = sectionName(line)) {
            section = name->toString().toCaseFolded();
            return;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!section || eq <= 0)
            return;
        const QString key = lookupKey(*section, line.first(eq).trimmed());
        if (!reading->values.contains(key))
            reading->values.insert(key, line.sliced(eq + 1).trimmed().toString());
    });
    m_reading = std::move(reading);
    return *m_reading;
}

QString IniFile::readError() const { return current().error; }

bool IniFile::contains(const QString& section, const QString& key) const
{
    return current().values.contains(lookupKey(section, key));
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    return current().values.value(lookupKey(section, key), defaultValue);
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
    const FileText text = readFileText(m_path);
    const std::optional<QStringList> existing = readLinesOf(text);
    if (!existing) {
        m_writeError = text.error;
        return false;
    }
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
    m_reading.reset();
    const QByteArray bytes = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_writeError = QCoreApplication::translate("IniFile", "cannot write %1: %2")
                           .arg(m_path, file.errorString());
        return false;
    }
    m_writeError.clear();
    return true;
}
