#pragma once

#include "store/database.h"

#include <QString>
#include <functional>
#include <memory>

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

// Makes the folder's settings file, which holds the database key, private to its owner when
// others may read or write it: only a regular file of this user's, never through a link. Answers
// what the operator is told (also why it was left as it is), or an empty text when the file was
// private already (or is missing).
QString narrowConfigPermissions(const QString& dataDir);

// The key of a Data folder's store as its settings file holds it at each open. A settings file
// that cannot be read now is a temporary StoreError (what waits for the store waits for it); a
// readable one without the key is a lasting one.
Database::KeySource keyFromSettings(const QString& dataDir);

using StartReporter = std::function<void(const QString&)>;
// The keyed database of a Data folder, keyed from its settings file at the first store call
// (a missing key is a StoreError then). First the settings file is made private
// (narrowConfigPermissions); what that did is told to `report`, or written to standard error
// when there is no reporter.
std::unique_ptr<Database> openStore(const QString& dataDir, const StartReporter& report = {});
