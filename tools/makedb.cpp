// Build-time tool: makes the shipped, keyed Data/Data.dll from the schema where it is missing,
// and writes the key setting into Data/Config.ini where it is missing.
#include "settings/inifile.h"
#include "store/databasemaker.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int schemaAt = args.indexOf(QStringLiteral("--schema"));
    const int dirAt = args.indexOf(QStringLiteral("--data-dir"));
    if (schemaAt < 0 || dirAt < 0 || schemaAt + 1 >= args.size() || dirAt + 1 >= args.size()) {
        std::fprintf(stderr, "usage: zv_makedb --schema FILE --data-dir DIR\n");
        return 2;
    }
    const QString dataDir = args.at(dirAt + 1);
    QDir().mkpath(dataDir);

    const IniFile config(QDir(dataDir).filePath(vocab::kConfigFile));
    // It holds the database key: made for its owner only (a rewrite keeps the file's mode).
    if (!QFile::exists(config.path())) {
        QFile made(config.path());
        if (!made.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(config.path()));
            return 1;
        }
    }
    if (!config.contains(vocab::kSectionDatabase, vocab::kKeyDatabaseKey)
        && !config.writeString(vocab::kSectionDatabase, vocab::kKeyDatabaseKey,
                               vocab::kDefaultDatabaseKey)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(config.path()));
        return 1;
    }
    const QString key = config.readString(vocab::kSectionDatabase, vocab::kKeyDatabaseKey);

    QFile schema(args.at(schemaAt + 1));
    if (!schema.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(schema.fileName()));
        return 1;
    }
    const QString error = makeDatabase(QDir(dataDir).filePath(vocab::kDatabaseFile), key.toUtf8(),
                                       QString::fromUtf8(schema.readAll()));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "cannot make the database: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
