#pragma once

#include <QString>
#include <QStringList>

// Starting the program by itself when the operator logs in.
class Autostart {
public:
    virtual ~Autostart() = default;
    // Registers exePath (a full path) with these arguments to start at login; true when
    // registered.
    virtual bool enable(const QString& exePath, const QStringList& arguments = {}) = 0;
    // Removes the registration; true when none is left (none there at all counts as success).
    virtual bool disable() = 0;
};

// A desktop entry in the XDG autostart folder, <configHome>/autostart/<kEntryFileName>.
class XdgAutostart : public Autostart {
public:
    static inline const QString kEntryFileName = QStringLiteral("zivevediza.desktop");
    // The entry's name in earlier versions: removed whenever autostart is switched, so that
    // nobody ends up started twice.
    static inline const QString kFormerEntryFileName = QStringLiteral("varadAzevudOzozEdavo.desktop");

    // configHome defaults to $XDG_CONFIG_HOME, or ~/.config when that is unset.
    explicit XdgAutostart(QString configHome = defaultConfigHome());

    bool enable(const QString& exePath, const QStringList& arguments = {}) override;
    bool disable() override;

    QString entryPath() const;
    QString formerEntryPath() const;
    static QString defaultConfigHome();
    // The Exec= value that runs exactly exePath with exactly these arguments, each quoted so that
    // no character is read as a field code, a separator or a shell-like escape.
    static QString execValue(const QString& exePath, const QStringList& arguments = {});

private:
    QString m_configHome;
};

// The arguments that start the program on dataDir: none for the Data folder beside exePath,
// which it uses by default, else "--data-dir" and the folder.
QStringList startArguments(const QString& exePath, const QString& dataDir);
