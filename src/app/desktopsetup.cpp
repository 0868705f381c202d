#include "app/desktopsetup.h"

#include "console/language.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLocale>

// Resources of a static library are registered by name from outside any namespace.
static void initResources() { Q_INIT_RESOURCE(zivevediza); }

QIcon applicationIcon()
{
    initResources();
    return QIcon(QStringLiteral(":/icons/zivevediza.svg"));
}

bool installQtTranslations(QCoreApplication&)
{
    // The program's texts are Chinese whatever the desktop's language, and so are Qt's own words
    // and the widgets' dates (the date pickers' calendar).
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    return language::installTranslations(chinese);
}
