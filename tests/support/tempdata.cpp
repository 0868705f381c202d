/*
 * Builds a throwaway Data folder: the constructor makes the keyed database from the schema file
 * and stores kKey in Config.ini. db() opens the store on first use with the key it reads back from
 * that file, and exec runs fixture statements against it.
 */
#include "support/tempdata.h"

#include "console/datafolder.h"
#include "settings/inifile.h"
#include "store/databasemaker.h"
#include "store/storeerror.h"
#include "store/vocabulary.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TempData::TempData()
{
    QFile schema(QStringLiteral(ZV_SCHEMA_PATH));
    EXPECT_TRUE(schema.open(QIODevice::ReadOnly));
    const QString error = makeDatabase(databasePath(), kKey, QString::fromUtf8(schema.readAll()));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    IniFile(configPath()).writeString(vocab::kSectionDatabase, vocab::kKeyDatabaseKey,
                                      QString::fromLatin1(kKey));
    // As the program keeps it: the key is its owner's alone.
    QFile::setPermissions(configPath(), QFile::ReadOwner | QFile::WriteOwner);
}

QString TempData::databasePath() const { return QDir(dir()).filePath(vocab::kDatabaseFile); }
QString TempData::configPath() const { return QDir(dir()).filePath(vocab::kConfigFile); }

Database& TempData::db()
{
    // The store is opened on first use, after the constructor has written Config.ini, so the key
    // comes from the settings just as the program reads it.
    if (!m_db)
        m_db = std::make_unique<Database>(databasePath(), keyFromSettings(dir()));
    return *m_db;
}

void TempData::exec(const Statement& statement)
{
    try {
        db().exec(statement);
    } catch (const StoreError& error) {
        ADD_FAILURE() << error.text().toStdString();
    }
}
