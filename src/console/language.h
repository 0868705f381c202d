#pragma once

class QLocale;

// The program's own texts on the command line and without a screen are English in the source,
// with a Chinese translation compiled in; Qt's own texts come from its installed translations.
namespace language {

// Installs the Chinese translations, the program's and Qt's, when `locale` speaks Chinese, and
// nothing otherwise (English stays). Needs the application object. Answers whether the
// program's own translation is installed; Qt's may be missing (then its words stay English).
bool installTranslations(const QLocale& locale);

// The language the user reads messages in, as gettext programs take it: LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG.
QLocale messagesLocale();

} // namespace language
