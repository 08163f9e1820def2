/*
 * Tests the settings dialog from its margin formatting up to the registry entry behind its add-on
 * switch. The fixture fills a TSettings, hands it to the dialog through Prepare, and the tests
 * then work the controls and press OK or Cancel. Showing the dialog copies the settings into the
 * controls, and OK copies them back, so a test reads `settings_` to see what was applied. Font,
 * colour and folder questions go to a scripted prompter, and error messages are gathered in
 * `errors_`. The switch tests add a Palm Desktop prefix whose registry they inspect.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "desktop/DesktopIntegrate.h"
#include "dialogs/frmSettingsUnit.h"
#include "support/FakeWineServer.h"
#include "support/PalmDesktopPrefix.h"
#include "support/QtApp.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace {

using qm::testing::TPalmDesktopPrefix;

// ---- the margin rule ----

class ScopedLocale {
 public:
  // QLocale() yields the current default, so it is saved in the initialiser before the body
  // replaces it. The destructor puts it back, and later tests are not affected.
  explicit ScopedLocale(const QLocale& locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
  ~ScopedLocale() { QLocale::setDefault(saved_); }

 private:
  QLocale saved_;
};

// Input that is no number gives a bare "0", not "0.00". Which input that is depends on the locale:
// "1,5" is a number in German but not in English, and "3.14" the reverse. "inf" is refused
// although many parsers accept it.
TEST(MarginText, TwoDecimalsByTheUsersLocaleAndZeroForNoNumber) {
  TestApp();
  const struct {
    QLocale::Language language;
    const char* typed;
    const char* shown;
  } cases[] = {
      {QLocale::English, "1", "1.00"},       {QLocale::English, "-0.25", "-0.25"},
      {QLocale::English, "3.14159", "3.14"}, {QLocale::English, "0.5", "0.50"},
      {QLocale::English, "12", "12.00"},     {QLocale::English, " 2 ", "2.00"},
      {QLocale::English, "", "0"},           {QLocale::English, "abc", "0"},
      {QLocale::English, "1,5", "0"},        {QLocale::English, "inf", "0"},
      {QLocale::German, "1,5", "1,50"},      {QLocale::German, "3,14159", "3,14"},
      {QLocale::German, "3.14", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Lives for one turn of the loop, so the previous default is back before the next case sets
    // its own.
    const ScopedLocale locale{QLocale(c.language)};
    EXPECT_EQ(MarginText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown));
  }
}

// ---- the dialog ----

class SettingsDialog : public ::testing::Test {
 protected:
  // Fixes the decimal point for the margin boxes, so the expected texts do not depend on the
  // machine's locale.
  SettingsDialog() : locale_(QLocale(QLocale::English, QLocale::UnitedStates)) {
    settings_.DefaultDirectory = "/books/";
    settings_.Font = {"DejaVu Sans", 10, qm::clWindowText, {}, qm::DEFAULT_CHARSET};
    settings_.BackgroundColor = qm::clWindow;
    settings_.EditMode = true;
    settings_.BookmarkScan = false;
    // Has more decimals than the box shows, so tests can tell the stored value from one read back
    // out of the box.
    settings_.MarginTop = 3.14159;
    settings_.MarginBottom = 0.5;
    settings_.MarginLeft = 1;
    settings_.MarginRight = 0;
    // The dialog works on this same object from here on: OK writes into it, and changes a test
    // makes to it later are picked up at the next FormShow.
    dialog_.Prepare(settings_);
  }
  ~SettingsDialog() override {
    // Some tests end with the dialog still up, for instance after input it refused, so it is
    // closed before the members are torn down.
    if (dialog_.isVisible()) dialog_.reject();
  }

  // Shown and active, so that focus moves between the boxes as a user moves it.
  void ShowActive() {
    dialog_.show();
    dialog_.activateWindow();
    // Activation is only requested above and may arrive later. Until the window is active, moving
    // focus between boxes does not behave as it does for a user.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
  }
  void Type(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::TabFocusReason);
    // Selects the old text so that the typed keys replace it instead of being added to it.
    box->selectAll();
    QTest::keyClicks(box, text);
  }
  // Focus leaves `box` as a Tab from it moves it.
  void Leave(QLineEdit* box) {
    (box == dialog_.edTop ? dialog_.edLeft : dialog_.edTop)->setFocus(Qt::TabFocusReason);
  }

  // Must stay the first member: the dialog below is a widget and cannot be built before the
  // application.
  struct TAppFirst {
    TAppFirst() { TestApp(); }
  } app_first_;
  ScopedLocale locale_;
  qm::testing::TTempDir ini_dir_;
  qm::TSettings settings_{ini_dir_ / "quillmere.ini"};
  TScriptedPrompter prompter_;
  std::vector<std::string> errors_;
  // Declared last because it takes the prompter and its error callback writes to `errors_`. Being
  // last, it is also destroyed first, while both still exist.
  TfrmSettings dialog_{prompter_, [this](const std::string& m) { errors_.push_back(m); }};
};

TEST_F(SettingsDialog, ShowsTheSettings) {
  // Fills the controls without putting a window on the screen, which is enough for tests that do
  // not depend on focus.
  dialog_.FormShow();
  EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Settings"));
  EXPECT_EQ(dialog_.edDefaultDir->text(), QStringLiteral("/books/"));
  EXPECT_EQ(dialog_.lbDefaultFont->text(), QStringLiteral("DejaVu Sans 10"));
  // clWindow names a system colour, so the swatch shows what the palette currently gives for it
  // and not a fixed value.
  EXPECT_EQ(dialog_.pnColor->Color(), dialog_.palette().color(QPalette::Active, QPalette::Base));
  EXPECT_TRUE(dialog_.cbEditMode->isChecked());
  EXPECT_FALSE(dialog_.cbBookmarkScan->isChecked());
  EXPECT_EQ(dialog_.edTop->text(), QStringLiteral("3.14"));
  EXPECT_EQ(dialog_.edBottom->text(), QStringLiteral("0.50"));
  EXPECT_EQ(dialog_.edLeft->text(), QStringLiteral("1.00"));
  EXPECT_EQ(dialog_.edRight->text(), QStringLiteral("0.00"));
  const std::pair<const char*, const char*> captions[] = {
      {"lbDefaultDir", "Default doc directory:"},
      {"Label1", "Default font:"},
      {"Label2", "Background color: "},
      {"Label3", "Top:"},
      {"Label4", "Left:"},
      {"Label5", "Bottom:"},
      {"Label6", "Right:"}};
  for (const auto& [name, caption] : captions)
    EXPECT_EQ(dialog_.findChild<QLabel*>(QLatin1String(name))->text(), QLatin1String(caption));
  EXPECT_EQ(dialog_.gbMargins->title(), QStringLiteral("Print margins (inches)"));
  EXPECT_EQ(dialog_.cbIntegrate->text(), QStringLiteral("Integrate with Palm Desktop"));
}

TEST_F(SettingsDialog, OKAppliesEveryControlAndKeepsAnUntouchedSystemColour) {
  dialog_.FormShow();
  dialog_.edDefaultDir->setText(QStringLiteral("/other/"));
  dialog_.cbEditMode->setChecked(false);
  dialog_.cbBookmarkScan->setChecked(true);
  dialog_.edBottom->setText(QStringLiteral("0.75"));
  EXPECT_EQ(dialog_.cmbCodePage->currentText(), "Western European (Windows-1252)");
  // The entry is looked up by the code page number stored as its data, so the test does not depend
  // on the order of the list.
  dialog_.cmbCodePage->setCurrentIndex(dialog_.cmbCodePage->findData(1250));
  dialog_.pbOKClick();
  EXPECT_EQ(dialog_.result(), QDialog::Accepted);
  EXPECT_EQ(settings_.CodePage, 1250);
  EXPECT_EQ(settings_.DefaultDirectory, "/other/");
  // The swatch showed an actual colour, but the stored setting must remain the symbolic one.
  // Writing the shown colour back would stop it from following the system theme.
  EXPECT_EQ(settings_.BackgroundColor, qm::clWindow);
  EXPECT_EQ(settings_.Font.Color, qm::clWindowText);
  EXPECT_FALSE(settings_.EditMode);
  EXPECT_TRUE(settings_.BookmarkScan);
  EXPECT_DOUBLE_EQ(settings_.MarginTop, 3.14);  // the box showed it so
  EXPECT_DOUBLE_EQ(settings_.MarginBottom, 0.75);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SettingsDialog, FontAndColourComeFromTheirDialogs) {
  dialog_.FormShow();
  QFont bold(QStringLiteral("DejaVu Serif"), 14);
  bold.setBold(true);
  prompter_.ExpectFont(TFontChoice{bold, QColor(0x11, 0x22, 0x33)});
  dialog_.pbSelectFont->click();
  // For a font question the record holds the name of the font the chooser was opened with, here
  // the stored one.
  EXPECT_EQ(prompter_.LastAsked().Text, QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(dialog_.lbDefaultFont->text(), QStringLiteral("DejaVu Serif 14"));
  EXPECT_EQ(dialog_.lbDefaultFont->palette().color(QPalette::WindowText), QColor(0x11, 0x22, 0x33));

  // The swatch is its own button.
  prompter_.ExpectColor(QColor(0x12, 0x34, 0x56));
  QTest::mouseClick(dialog_.pnColor, Qt::LeftButton);
  EXPECT_EQ(dialog_.pnColor->Color(), QColor(0x12, 0x34, 0x56));
  prompter_.ExpectColor(std::nullopt);  // cancelled: nothing changes
  dialog_.pbSelectColor->click();
  // The chooser was opened with the colour picked a moment ago, although OK has not been pressed
  // and the settings do not have it yet.
  EXPECT_EQ(prompter_.LastAsked().Text, QStringLiteral("#123456"));

  dialog_.pbOKClick();
  EXPECT_EQ(settings_.Font.Name, "DejaVu Serif");
  EXPECT_EQ(settings_.Font.Size, 14);
  EXPECT_TRUE(settings_.Font.Style.Bold);
  // Stored colours keep red in the lowest byte and blue in the highest, so red 11, green 22 and
  // blue 33 (hex) become 0x332211. The background below is turned round the same way.
  EXPECT_EQ(settings_.Font.Color, 0x332211);
  EXPECT_EQ(settings_.BackgroundColor, 0x563412);
}

TEST_F(SettingsDialog, CancelChangesNothingAndTheNextShowIsTheStoredOne) {
  ShowActive();
  prompter_.ExpectFont(TFontChoice{QFont(QStringLiteral("DejaVu Serif"), 20), Qt::red});
  dialog_.pbSelectFont->click();
  prompter_.ExpectColor(QColor(Qt::green));
  dialog_.pbSelectColor->click();
  dialog_.cbIntegrate->setChecked(true);
  Type(dialog_.edTop, QStringLiteral("2"));
  // By now font, colour, switch and margin have been altered in the dialog only; the checks that
  // follow show none of it reached the settings.
  dialog_.pbCancel->click();
  EXPECT_EQ(dialog_.result(), QDialog::Rejected);
  EXPECT_EQ(settings_.Font.Name, "DejaVu Sans");
  EXPECT_EQ(settings_.BackgroundColor, qm::clWindow);
  EXPECT_FALSE(settings_.IntegrateWithDesktop);
  EXPECT_DOUBLE_EQ(settings_.MarginTop, 3.14159);

  // Showing it again must reload the controls from the settings, or the abandoned choices would
  // reappear.
  dialog_.show();
  EXPECT_EQ(dialog_.lbDefaultFont->text(), QStringLiteral("DejaVu Sans 10"));
  EXPECT_EQ(dialog_.edTop->text(), QStringLiteral("3.14"));
}

TEST_F(SettingsDialog, LeavingAMarginBoxNormalisesItButEnterTakesItAsTyped) {
  ShowActive();
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"1", "1.00"}, {"-0.25", "-0.25"}, {"3.14159", "3.14"}, {"abc", "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(dialog_.edRight, QString::fromUtf8(c.typed));
    // The text is rewritten when focus leaves the box, not while typing, so the check must come
    // after this.
    Leave(dialog_.edRight);
    EXPECT_EQ(dialog_.edRight->text(), QString::fromUtf8(c.shown));
  }

  Type(dialog_.edLeft, QStringLiteral("3.14159"));
  // Enter accepts the dialog while focus is still in the box. The text is therefore not rounded to
  // "3.14" first, and the full 3.14159 is stored.
  QTest::keyClick(dialog_.edLeft, Qt::Key_Return);
  EXPECT_EQ(dialog_.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(settings_.MarginLeft, 3.14159);
  EXPECT_DOUBLE_EQ(settings_.MarginRight, 0);  // the "0" that abc became
}

TEST_F(SettingsDialog, EnterOnAMarginThatIsNoNumberAppliesNothing) {
  ShowActive();
  dialog_.edDefaultDir->setText(QStringLiteral("/changed/"));
  dialog_.cbEditMode->setChecked(false);
  // A valid change placed beside the bad one. That it is not stored shows the margins are checked
  // before a setting is written, so a refused OK leaves nothing half applied.
  dialog_.edTop->setText(QStringLiteral("2"));
  Type(dialog_.edRight, QStringLiteral("abc"));
  QTest::keyClick(dialog_.edRight, Qt::Key_Return);
  EXPECT_EQ(errors_, std::vector<std::string>{"'abc' is not a valid floating point value"});
  EXPECT_TRUE(dialog_.isVisible());
  EXPECT_EQ(settings_.DefaultDirectory, "/books/");
  EXPECT_TRUE(settings_.EditMode);
  EXPECT_DOUBLE_EQ(settings_.MarginTop, 3.14159);
  EXPECT_EQ(dialog_.edRight->text(), QStringLiteral("abc"));  // left for the user to mend
}

TEST_F(SettingsDialog, TheFolderBoxEndsInASeparator) {
  ShowActive();
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"/books", "/books/"}, {"/books/", "/books/"}, {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    dialog_.edDefaultDir->setFocus(Qt::TabFocusReason);
    // Set directly and not through Type, because typing an empty string sends no keys and would
    // leave the previous text in place.
    dialog_.edDefaultDir->setText(QString::fromUtf8(c.typed));
    Leave(dialog_.edDefaultDir);
    // An empty box stays empty: adding a separator to it would turn "no folder" into the root
    // folder.
    EXPECT_EQ(dialog_.edDefaultDir->text(), QString::fromUtf8(c.shown));
  }
}

TEST_F(SettingsDialog, TheFolderBrowserStartsAtTheFolderLastChosen) {
  qm::testing::TTempDir folders;
  const QString chosen = QString::fromStdString(folders / "chosen");
  QDir().mkpath(chosen);
  dialog_.FormShow();

  prompter_.ExpectFolder(chosen);
  dialog_.pbSelectDir->click();
  EXPECT_EQ(prompter_.LastAsked().Caption, QStringLiteral("Select default Doc directory"));
  EXPECT_EQ(prompter_.LastAsked().Initial, QString());  // nothing chosen yet
  EXPECT_EQ(dialog_.edDefaultDir->text(), chosen + QLatin1Char('/'));

  dialog_.edDefaultDir->setText(QStringLiteral("/elsewhere/"));
  prompter_.ExpectFolder(std::nullopt);
  dialog_.pbSelectDir->click();
  // The start follows the folder last chosen in the browser, not the text typed into the box
  // since.
  EXPECT_EQ(prompter_.LastAsked().Initial, chosen + QLatin1Char('/'));
  EXPECT_EQ(dialog_.edDefaultDir->text(), QStringLiteral("/elsewhere/"));  // cancelled

  // The remembered folder no longer exists, so the browser must be given no start instead of a
  // dead path.
  QDir(chosen).removeRecursively();
  prompter_.ExpectFolder(std::nullopt);
  dialog_.pbSelectDir->click();
  EXPECT_EQ(prompter_.LastAsked().Initial, QString());  // gone: no start
}

// ---- the add-on switch ----

class IntegrateSwitch : public SettingsDialog {
 protected:
  IntegrateSwitch() {
    prefix_.SetVendorKeyOnly();
    // Prepare has already run in the base constructor, but FormShow reads this flag, so setting it
    // here is early enough for the tests.
    settings_.DesktopInstalled = true;
  }
  bool Registered() const { return prefix_.KeyExists(TPalmDesktopPrefix::kAddOn); }

  TPalmDesktopPrefix prefix_;
};

TEST_F(IntegrateSwitch, DisabledWithoutPalmDesktopAndNeverRegisters) {
  settings_.DesktopInstalled = false;
  settings_.IntegrateWithDesktop = true;
  dialog_.FormShow();
  EXPECT_FALSE(dialog_.cbIntegrate->isEnabled());
  EXPECT_TRUE(dialog_.cbIntegrate->isChecked());
  // The whole registry text is compared, so a stray write elsewhere in it would be noticed as
  // well.
  const std::string before = prefix_.Registry();
  dialog_.pbOKClick();
  EXPECT_EQ(prefix_.Registry(), before);
  EXPECT_TRUE(settings_.IntegrateWithDesktop);
}

TEST_F(IntegrateSwitch, TickingRegistersOnceAndClearingRemoves) {
  dialog_.FormShow();
  EXPECT_TRUE(dialog_.cbIntegrate->isEnabled());
  dialog_.cbIntegrate->setChecked(true);
  dialog_.pbOKClick();
  EXPECT_TRUE(settings_.IntegrateWithDesktop);
  ASSERT_TRUE(Registered());
  EXPECT_EQ(prefix_.Value(TPalmDesktopPrefix::kAddOn, "Name"), qm::StringValue(u"Quillmere"));

  // Removed behind the dialog's back: an OK that leaves the box alone does not write it again.
  qm::UnregisterAddOn();
  dialog_.FormShow();
  dialog_.pbOKClick();
  EXPECT_FALSE(Registered());

  // Puts the entry back so that clearing the box has something to remove.
  qm::RegisterAddOn();
  dialog_.FormShow();
  dialog_.cbIntegrate->setChecked(false);
  dialog_.pbOKClick();
  EXPECT_FALSE(settings_.IntegrateWithDesktop);
  EXPECT_FALSE(Registered());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(IntegrateSwitch, AFailedSwitchIsShownAndTheFlagKeepsItsNewState) {
  qm::testing::TFakeWineServer server(prefix_.ServerRoot(), prefix_.Prefix());
  // While the server is held the registry cannot be changed, and registering fails with the
  // EWineRunning message.
  server.Hold();
  dialog_.FormShow();
  dialog_.cbIntegrate->setChecked(true);
  dialog_.pbOKClick();
  // The failed switch is reported but does not keep the dialog open, and the other settings are
  // not held back by it.
  EXPECT_EQ(dialog_.result(), QDialog::Accepted);
  EXPECT_TRUE(settings_.IntegrateWithDesktop);
  EXPECT_EQ(errors_, std::vector<std::string>{qm::EWineRunning().what()});
  server.Release();
  // Looked at after the release, to show that the failed registration was not merely postponed.
  EXPECT_FALSE(Registered());

  // Emptied so that the last comparison sees only the message of the second failure.
  errors_.clear();
  // Without the vendor key, removing the add-on fails too, so the opposite direction is covered:
  // an error is shown and the flag still turns off.
  prefix_.RemoveVendorKey();
  dialog_.FormShow();
  dialog_.cbIntegrate->setChecked(false);
  dialog_.pbOKClick();
  EXPECT_FALSE(settings_.IntegrateWithDesktop);
  EXPECT_EQ(errors_,
            std::vector<std::string>{"The PalmPilot Desktop software is not correctly installed."});
}

}  // namespace
