#pragma once

#include <QString>
#include <memory>

class Database;

// Where the program keeps its data. A Data folder beside the executable wins (the build tree, a
// portable copy); else the user's own under the XDG data home, made on the first start from the
// template the installation ships; --data-dir overrides both.
struct DataFolder {
    QString path;
    QString error; // why there is no folder to use; empty when `path` is good to use

    struct Places {
        QString requested;   // --data-dir, or empty
        QString exeDir;      // the folder of the executable
        QString xdgDataHome; // $XDG_DATA_HOME; empty or relative: ~/.local/share
        QString home;
    };
    static DataFolder resolve(const Places& places);
    // The places of this process: its executable and environment.
    static Places processPlaces(const QString& requested);

    // The installed template, relative to the executable's folder.
    static QString templateDir(const QString& exeDir);
};

// The keyed database of a Data folder, keyed from its settings file at the first store call
// (a missing key is a StoreError then).
std::unique_ptr<Database> openStore(const QString& dataDir);
