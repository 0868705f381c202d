#pragma once

#include <QObject>
#include <QString>

class IniFile;
class QSplitter;

// Keeps a splitter's pane sizes in the settings file, section "Window": restored when made,
// written when the operator lets go of a handle (one key; the rest of the file stays as it is).
class SplitterMemory : public QObject {
    Q_OBJECT
public:
    static inline const QString kSection = QStringLiteral("Window");

    SplitterMemory(QSplitter* splitter, const IniFile& config, QString key);

    // The sizes stored under the key; empty when missing or unreadable for this splitter.
    QList<int> storedSizes() const;
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSplitter* m_splitter;
    const IniFile& m_config;
    QString m_key;
};
