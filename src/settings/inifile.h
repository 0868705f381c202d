#pragma once

#include <QString>
#include <QTime>
#include <memory>

// A settings file of "[Section]" headers and "key=value" lines ending in CR LF, LF or a lone CR.
// The file is read once and every key answered from that reading until the file changes (another
// inode, size or modification time), so loading many keys of a large file costs one read. A
// write replaces one key's line (or adds it) and keeps every other line as it was. Section and key
// names match without regard to case.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }

    // The stored text, or defaultValue when the key (or the file) is missing.
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    // Any integer text: nonzero is yes, zero no; anything else, or a missing key, the default.
    bool readBool(const QString& section, const QString& key, bool defaultValue = false) const;
    // A "HH:mm:ss" text; missing, empty or unreadable gives the default.
    QTime readTime(const QString& section, const QString& key,
                   const QTime& defaultValue = QTime(0, 0)) const;
    // Adds or replaces the key's line; creates the file if its folder exists. True when written.
    bool writeString(const QString& section, const QString& key, const QString& value) const;

    // Whether the key is present at all.
    bool contains(const QString& section, const QString& key) const;

private:
    struct Reading;
    // The values as the file holds them now: the last reading, or a new one when it changed.
    const Reading& current() const;

    QString m_path;
    mutable std::shared_ptr<const Reading> m_reading;
};
