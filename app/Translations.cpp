/*
 * Loads two translation catalogues, the program's and Qt's, through one helper and reports which
 * were found. Each loads independently, so one may be missing without stopping the other.
 */
#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Where qt_add_translations embeds the program's .qm files.
const char kProgramTranslations[] = ":/i18n";

bool Install(QCoreApplication& application, const QLocale& locale, const QString& name,
             const QString& folder) {
  // The application owns the translator, since installTranslator takes no ownership and needs it
  // to stay alive.
  auto* translator = new QTranslator(&application);
  if (!translator->load(locale, name, QStringLiteral("_"), folder)) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace

TLoadedTranslations InstallTranslations(QCoreApplication& application, const QLocale& locale) {
  TLoadedTranslations loaded;
  loaded.Program = Install(application, locale, QStringLiteral("quillmere"),
                           QString::fromLatin1(kProgramTranslations));
  // Qt searches the last installed translator first, so qtbase is asked before the program's.
  loaded.Qt = Install(application, locale, QStringLiteral("qtbase"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  return loaded;
}
