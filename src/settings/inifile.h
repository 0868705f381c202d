#pragma once

#include <QString>
#include <QTime>
#include <memory>

// A settings file of "[Section]" headers and "key=value" lines ending in CR LF, LF or a lone CR.
// The file is read once and every key answered from that reading until the file changes (another
// inode, size or modification time), so loading many keys of a large file costs one read. A
// write replaces one key's line (or adds it) and keeps every other line as it was. Section and key
// names match without regard to case. Only a regular file is read (a FIFO or a folder in its place
// reads as missing, with readError saying why), and a reading never waits on the file.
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
    // Adds or replaces the key's line; creates the file if its folder exists. True when written;
    // else writeError says why.
    bool writeString(const QString& section, const QString& key, const QString& value) const;
    // Why the last writeString failed, with the system's reason.
    const QString& writeError() const { return m_writeError; }

    // Why the file cannot be read now, naming it with the system's reason (also "No such file or
    // directory" for a missing one, whose settings read as their defaults), or that it is not a
    // regular file; empty when it was read.
    QString readError() const;

    // Whether the key is present at all.
    bool contains(const QString& section, const QString& key) const;

private:
    struct Reading;
    // The values as the file holds them now: the last reading, or a new one when it changed.
    const Reading& current() const;

    QString m_path;
    mutable std::shared_ptr<const Reading> m_reading;
    mutable QString m_writeError;
};
