#include "console/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace language {

namespace {

// Installed for the rest of the run; the application owns it.
bool install(const QString& file, const QString& folder)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(file, folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace

bool installTranslations(const QLocale& locale)
{
    // One Chinese translation serves every Chinese locale: better than English for all of them.
    if (locale.language() != QLocale::Chinese || !QCoreApplication::instance())
        return false;
    install(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return install(QStringLiteral("zivevediza_zh_CN"), QStringLiteral(":/i18n"));
}

QLocale messagesLocale()
{
    const QStringList languages = QLocale::system().uiLanguages();
    return languages.isEmpty() ? QLocale::system() : QLocale(languages.constFirst());
}

} // namespace language
