#pragma once

#include "store/database.h"
#include "support/printers.h"

#include <QTemporaryDir>
#include <memory>

// A fresh Data folder: a keyed database made from the shipped schema and a Config.ini with the
// key setting.
class TempData {
public:
    static inline const QByteArray kKey = QByteArrayLiteral("tst1234");

    TempData();
    QString dir() const { return m_dir.path(); }
    QString databasePath() const;
    QString configPath() const;
    // A store on this folder's database, keyed as the program keys it: from Config.ini at each
    // open.
    Database& db();

    // Runs a statement directly, for fixtures; a failure fails the test.
    void exec(const Statement& statement);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
};
