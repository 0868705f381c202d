#pragma once

#include "support/fifo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <memory>
#include <string_view>

// A file set aside, with a stand-in in its place that cannot be read: "FIFO" (a named pipe that
// never keeps a reader waiting), "folder", "LinkToNothing"; any other kind ("Missing") leaves
// nothing there. restore() puts the file back.
class StandInFile {
public:
    StandInFile(QString path, std::string_view kind)
        : m_path(std::move(path)), m_aside(m_path + QStringLiteral(".aside"))
    {
        m_made = QFile::rename(m_path, m_aside);
        if (!m_made)
            return;
        if (kind == "FIFO") {
            m_fifo = std::make_unique<Fifo>(m_path);
            m_made = m_fifo->made();
        } else if (kind == "folder") {
            m_made = QDir().mkdir(m_path);
        } else if (kind == "LinkToNothing") {
            m_made = QFile::link(QFileInfo(m_path).dir().filePath(QStringLiteral("nowhere")), m_path);
        }
    }

    bool made() const { return m_made; }
    // Where the file itself waits.
    const QString& aside() const { return m_aside; }
    // The FIFO stand-in, null for any other.
    const Fifo* fifo() const { return m_fifo.get(); }

    // The stand-in goes and the file is back.
    bool restore()
    {
        m_fifo.reset();
        QDir(m_path).removeRecursively();
        QFile::remove(m_path);
        return QFile::rename(m_aside, m_path);
    }

private:
    QString m_path;
    QString m_aside;
    std::unique_ptr<Fifo> m_fifo;
    bool m_made = false;
};
