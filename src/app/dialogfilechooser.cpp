/*
 * Picks one file with Qt's open dialog; empty when cancelled.
 */
#include "app/dialogfilechooser.h"

#include <QFileDialog>

QString DialogFileChooser::openFile(const QString& caption, const QString& filter)
{
    return QFileDialog::getOpenFileName(m_owner, caption, QString(), filter);
}
