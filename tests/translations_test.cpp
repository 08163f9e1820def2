/*
 * Installs translators for German, Polish, French and English locales on the one shared
 * QApplication and checks which texts the program then shows. Lookups go through that
 * application-wide state, while the struct InstallTranslations returns tells just what was loaded.
 * The fixture therefore deletes the translators before and after a test, and a test that tries
 * several locales calls RemoveTranslators between them.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <string>

#include "widgets/CodePage.h"
#include "app/FindReplace.h"
#include "app/Translations.h"
#include "dialogs/frmSettingsUnit.h"
#include "support/QtApp.h"
#include "support/ScriptedPrompter.h"

// GoogleTest finds this through argument-dependent lookup, so it must stay in QString's own
// namespace; inside the anonymous namespace below it would not be found.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace {

// Each test starts in English: the translators of the one before are deleted, which removes
// them from the application.
class TranslationsTest : public ::testing::Test {
 protected:
  TranslationsTest() : app_(TestApp()) { RemoveTranslators(); }
  ~TranslationsTest() override { RemoveTranslators(); }

  void RemoveTranslators() {
    // findChildren returns a list of its own, so deleting the translators does not disturb the
    // walk over it.
    for (QTranslator* translator : app_.findChildren<QTranslator*>()) delete translator;
  }

  QApplication& app_;
};

// For "de" this looks for qtbase_de.qm in Qt's own translations folder.
bool QtTranslationInstalled(const char* language) {
  return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                           QStringLiteral("/qtbase_%1.qm").arg(QLatin1String(language)));
}

TEST_F(TranslationsTest, GermanTranslatesTheWindowTheDialogsAndQtsOwnButtons) {
  const TLoadedTranslations loaded = InstallTranslations(app_, QLocale(QLocale::German));
  EXPECT_TRUE(loaded.Program);
  TScriptedPrompter prompter;
  const TfrmSettings settings(prompter, [](const std::string&) {});
  EXPECT_EQ(settings.windowTitle(), QStringLiteral("Einstellungen"));
  EXPECT_EQ(SearchMessage(kEndOfTextReached), QStringLiteral("Ende des Textes erreicht"));
  EXPECT_EQ(qm::CodePageTitle(1252), QStringLiteral("Westeuropäisch (Windows-1252)"));
  // The program's texts are checked before this, so a machine without Qt's catalogue skips just
  // the two checks below.
  if (!QtTranslationInstalled("de")) GTEST_SKIP() << "qt6-translations-l10n is not installed";
  EXPECT_TRUE(loaded.Qt);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

// Polish has three plural forms: one, a few (2-4, 22-24, ...) and many (0, 5-21, 25, ...).
TEST_F(TranslationsTest, PolishCountsTakeTheirPluralForm) {
  ASSERT_TRUE(InstallTranslations(app_, QLocale(QLocale::Polish)).Program);
  // 12 and 22 both end in 2, yet 12 takes the form of 5 and 22 the form of 2: a rule that looks at
  // the last digit alone fails here.
  const struct {
    int Count;
    const char* Expected;
  } cases[] = {{0, "Zamieniono 0 wystąpień."},   {1, "Zamieniono 1 wystąpienie."},
               {2, "Zamieniono 2 wystąpienia."}, {5, "Zamieniono 5 wystąpień."},
               {12, "Zamieniono 12 wystąpień."}, {22, "Zamieniono 22 wystąpienia."}};
  for (const auto& c : cases)
    EXPECT_EQ(OccurrencesReplaced(c.Count), QString::fromUtf8(c.Expected)) << c.Count;
}

// A language not shipped, and English, the source, keep the English texts; a country picks
// its language's file.
TEST_F(TranslationsTest, OnlyAShippedLanguageIsLoaded) {
  const QLocale french(QLocale::French);
  EXPECT_FALSE(InstallTranslations(app_, french).Program);
  // The English source has its plural too, and it must work with no program translation loaded.
  EXPECT_EQ(OccurrencesReplaced(3), QStringLiteral("3 occurrences replaced."));
  // Program being false says nothing about Qt's own translator, so the application is emptied
  // before the next locale.
  RemoveTranslators();
  EXPECT_FALSE(InstallTranslations(app_, QLocale(QLocale::English)).Program);
  EXPECT_EQ(SearchMessage(kEndOfTextReached), QStringLiteral("End of text reached"));
  RemoveTranslators();
  EXPECT_TRUE(InstallTranslations(app_, QLocale(QLocale::Polish, QLocale::Poland)).Program);
  EXPECT_EQ(SearchMessage(kEndOfTextReached), QStringLiteral("Osiągnięto koniec tekstu"));
}

}  // namespace
