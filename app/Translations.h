#pragma once
// The interface in the user's language: the program's own translation, embedded in the program,
// and Qt's for its standard dialogs and buttons, from the system's Qt translations folder.
#include <QLocale>

class QCoreApplication;

struct TLoadedTranslations {
  bool Program = false;  // quillmere_<language>.qm
  bool Qt = false;       // qtbase_<language>.qm
};

// Installs on `application` the translations that exist for `locale`'s languages, the first
// found in the order the user prefers them; English, the source, needs none.
TLoadedTranslations InstallTranslations(QCoreApplication& application, const QLocale& locale);
