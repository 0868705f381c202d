#pragma once

class QCoreApplication;
class QIcon;

// The program's bell icon, from the compiled-in resources.
QIcon applicationIcon();
// Loads Qt's own Chinese texts (standard buttons, file dialog) into the application; false when
// the translation files are not installed, and the dialogs then stay in English.
bool installQtTranslations(QCoreApplication& app);
