#include "app/desktopsetup.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Resources of a static library are registered by name from outside any namespace.
static void initResources() { Q_INIT_RESOURCE(zivevediza); }

QIcon applicationIcon()
{
    initResources();
    return QIcon(QStringLiteral(":/icons/zivevediza.svg"));
}

bool installQtTranslations(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    // The program's texts are Chinese whatever the desktop's language, and so are Qt's own.
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
