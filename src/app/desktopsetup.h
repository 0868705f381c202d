#pragma once

class QCoreApplication;
class QIcon;

// The program's bell icon, from the compiled-in resources.
QIcon applicationIcon();
// Makes Chinese the widgets' locale (dates, the calendar) and loads the Chinese texts, the
// program's and Qt's own (standard buttons, file dialog); false when the program's translation
// cannot be loaded.
bool installQtTranslations(QCoreApplication& app);
