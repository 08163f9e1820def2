/*
 * Drives the install dialog against a test prefix that holds users, a registry and a book on disk.
 * FormShow fills the user list, and pbOKClick copies the book into the chosen user's install
 * folder and sets a registry value for that user. Problems reach errors_ through the callback
 * given to the dialog. OK closes the dialog as accepted even when nothing was queued, so the tests
 * judge by the messages, the folders and the registry.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <string>
#include <vector>

#include "widgets/CodePage.h"
#include "dialogs/frmUserUnit.h"
#include "support/FakeWineServer.h"
#include "support/PalmDesktopPrefix.h"
#include "support/QtApp.h"
#include "util/SafeFile.h"

namespace fs = std::filesystem;
using qm::testing::TPalmDesktopPrefix;

namespace {

// Appears alone when the software vanishes while the dialog is open, and in brackets when it was
// already gone as the list was filled.
const std::string kNoPalmDesktop = "The PalmPilot Desktop software is not correctly installed.";

// gtest builds the fixture anew for each test, so changes to the prefix or to the messages do not
// carry over.
class InstallDialog : public ::testing::Test {
 protected:
  // Qt needs its application object before the first widget. Each user has a number, a shown name
  // and a folder: user 7 is listed as "Smith John", receives files in SmithJ and is marked by the
  // registry value Install7.
  InstallDialog() {
    TestApp();
    prefix_.SetUsers({{3, "Ann", "AnnF"}, {7, "Smith John", "SmithJ"}, {9, "Cid", "CidF"}},
                     "Smith John");
  }

  // The dialog as start-up creates it, from the prefix as it is now.
  std::unique_ptr<TfrmUser> Create() {
    // The callback captures the fixture, which outlives the dialogs because they are local to the
    // test bodies.
    auto dialog = std::make_unique<TfrmUser>(
        [this](const std::string& message) { errors_.push_back(message); });
    dialog->SetFileName(prefix_.Book());
    return dialog;
  }
  std::vector<QString> Names(const TfrmUser& dialog) const {
    std::vector<QString> names;
    for (int i = 0; i < dialog.cbUsers->count(); ++i) names.push_back(dialog.cbUsers->itemText(i));
    return names;
  }
  std::string Installed(const std::string& folder) const {
    return qm::ReadFileBytes(prefix_.InstallFolder(folder) + "/story.pdb");
  }

  TPalmDesktopPrefix prefix_;
  // Messages in the order they were reported; a successful install leaves this empty.
  std::vector<std::string> errors_;
};

TEST_F(InstallDialog, ListsTheUsersInFileOrderWithTheLastSynchronisedSelected) {
  auto dialog = Create();
  dialog->FormShow();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Install Doc"));
  EXPECT_EQ(dialog->Label1->text(), QStringLiteral("Select user:"));
  EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("cbUsers")), dialog->cbUsers);
  EXPECT_TRUE(dialog->cbUsers->isEnabled());
  EXPECT_EQ(Names(*dialog),
            (std::vector<QString>{QStringLiteral("Ann"), QStringLiteral("Smith John"),
                                  QStringLiteral("Cid")}));
  // Index 1 is "Smith John", second in file order but named as the last synchronised user.
  EXPECT_EQ(dialog->cbUsers->currentIndex(), 1);

  // Showing it again fills the list anew, not twice.
  dialog->show();
  EXPECT_EQ(dialog->cbUsers->count(), 3);
  dialog->reject();
}

// "bob" differs from "Bob" only in case and still does not match, so the choice falls back to
// index 0.
TEST_F(InstallDialog, AnUnknownLastUserSelectsTheFirst) {
  prefix_.SetUsers({{3, "Ann", "AnnF"}, {7, "Bob", "BobF"}}, "bob");
  auto dialog = Create();
  dialog->FormShow();
  EXPECT_EQ(dialog->cbUsers->currentIndex(), 0);
}

// users.dat is Windows-1252 whatever the code page of the open book; the converter's users
// command shows these names alike.
TEST_F(InstallDialog, NamesAreWindows1252AndATypedNameFindsItsUser) {
  // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so it tells the
  // two encodings apart.
  prefix_.SetUsers({{3, "Ann", "AnnF"}, {5, "Jos\xe9 \x80", "JoseF"}}, "Ann");
  auto dialog = Create();
  dialog->FormShow();
  EXPECT_EQ(Names(*dialog),
            (std::vector<QString>{QStringLiteral("Ann"), QString::fromUtf16(u"José €")}));
  // Typed into the edit field, not picked from the list, so the user has to be found by the text.
  dialog->cbUsers->lineEdit()->setText(QString::fromUtf16(u"José €"));
  dialog->pbOKClick();
  EXPECT_EQ(Installed("JoseF"), TPalmDesktopPrefix::BookBytes("first edition"));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(InstallDialog, QueuesForTheChosenUserAndAgainLeavesOneCopy) {
  auto dialog = Create();
  dialog->FormShow();
  dialog->cbUsers->setCurrentIndex(2);
  dialog->pbOKClick();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(Installed("CidF"), TPalmDesktopPrefix::BookBytes("first edition"));
  EXPECT_EQ(prefix_.Value(TPalmDesktopPrefix::kHotSync, "Install9"), qm::DwordValue(1));
  EXPECT_FALSE(fs::exists(prefix_.InstallFolder("SmithJ")));
  EXPECT_FALSE(prefix_.Value(TPalmDesktopPrefix::kHotSync, "Install7"));

  // Different bytes under the same name show that the second run replaces the queued copy.
  TPalmDesktopPrefix::Write(prefix_.Book(), TPalmDesktopPrefix::BookBytes("second edition"));
  dialog->FormShow();
  dialog->cbUsers->setCurrentIndex(2);
  dialog->pbOKClick();
  EXPECT_EQ(Installed("CidF"), TPalmDesktopPrefix::BookBytes("second edition"));
  // Counts every entry in the folder, so a leftover temporary file would fail the test too.
  EXPECT_EQ(std::distance(fs::directory_iterator(prefix_.InstallFolder("CidF")),
                          fs::directory_iterator()),
            1);
  EXPECT_TRUE(errors_.empty()) << errors_.front();  // a success says nothing
}

TEST_F(InstallDialog, CancelTouchesNothing) {
  auto dialog = Create();
  dialog->show();
  // Taken after the dialog is shown, so the comparison covers just what Cancel does.
  const std::string before = prefix_.Registry();
  dialog->pbCancel->click();
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(prefix_.Registry(), before);
  EXPECT_FALSE(fs::exists(prefix_.InstallFolder("SmithJ")));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(InstallDialog, ARefusalIsReportedWithItsReason) {
  const std::string wine_running =
      "story.pdb was not queued: Wine is running for this prefix; close the Palm Desktop "
      "software (or run wineserver -k) and try again.";
  const struct {
    const char* what;
    // Runs after the list is filled: the dialog opened normally and the trouble has to be noticed
    // when OK is pressed.
    std::function<void(TfrmUser&)> arrange;
    std::string expected;
  } cases[] = {
      {"a typed name that is no user",
       [](TfrmUser& d) { d.cbUsers->lineEdit()->setText(QStringLiteral("Smith")); },
       "story.pdb was not queued: no such Palm Desktop user"},
      {"the book gone from disk", [&](TfrmUser&) { fs::remove(prefix_.Book()); },
       "story.pdb was not queued: Cannot open file \"" + prefix_.Book() +
           "\": No such file or directory"},
      {"the book is no Palm database",
       [&](TfrmUser&) { TPalmDesktopPrefix::Write(prefix_.Book(), "plain text"); },
       "story.pdb was not queued: it is not a Palm database"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    errors_.clear();
    // Puts the book back, since one case removes it and another overwrites it.
    TPalmDesktopPrefix::Write(prefix_.Book(), TPalmDesktopPrefix::BookBytes("first edition"));
    auto dialog = Create();
    dialog->FormShow();
    c.arrange(*dialog);
    dialog->pbOKClick();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(errors_, std::vector<std::string>{c.expected});
    EXPECT_FALSE(fs::exists(prefix_.InstallFolder("SmithJ") + "/story.pdb"));
  }

  errors_.clear();
  TPalmDesktopPrefix::Write(prefix_.Book(), TPalmDesktopPrefix::BookBytes("first edition"));
  auto dialog = Create();
  dialog->FormShow();
  // The server starts after the list has been read, so the refusal must come from a check made at
  // OK, before the registry is touched.
  qm::testing::TFakeWineServer server(prefix_.ServerRoot(), prefix_.Prefix());
  server.Hold();
  const std::string before = prefix_.Registry();
  dialog->pbOKClick();
  EXPECT_EQ(errors_, std::vector<std::string>{wine_running});
  EXPECT_EQ(prefix_.Registry(), before);
}

// Here the prefix is changed before the dialog is created, so the reason found while filling the
// list has to be kept until OK reports it.
TEST_F(InstallDialog, WithoutUsersTheListIsDisabledAndOKSaysNothingWasQueued) {
  const struct {
    const char* what;
    std::function<void()> arrange;
    std::string expected;
  } cases[] = {
      {"no users", [&] { prefix_.SetVendorKeyOnly(); },
       "story.pdb was not queued: there is no Palm Desktop user"},
      {"no Palm Desktop", [&] { prefix_.RemoveVendorKey(); },
       "story.pdb was not queued: there is no Palm Desktop user (" + kNoPalmDesktop + ")"},
      {"a damaged users.dat",
       [&] {
         prefix_.SetUsers({{3, "Ann", "AnnF"}}, "Ann");
         // One byte replaces a valid user file, so reading runs into the end of the file.
         TPalmDesktopPrefix::Write(prefix_.Palm() + "/users.dat", "\x05");
       },
       "story.pdb was not queued: there is no Palm Desktop user (Cannot read file \"" +
           prefix_.Prefix() + "/dosdevices/c:/Palm/users.dat\": unexpected end of file)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    errors_.clear();
    c.arrange();
    auto dialog = Create();
    dialog->FormShow();
    EXPECT_FALSE(dialog->cbUsers->isEnabled());
    EXPECT_EQ(dialog->cbUsers->count(), 0);
    dialog->pbOKClick();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(errors_, std::vector<std::string>{c.expected});
  }
}

// The list still holds its users, so the fault shows up only at OK and its message stands alone,
// without the "was not queued" prefix.
TEST_F(InstallDialog, TheSoftwareGoneSinceStartUpIsShown) {
  auto dialog = Create();
  dialog->FormShow();
  prefix_.RemoveVendorKey();
  dialog->pbOKClick();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(errors_, std::vector<std::string>{kNoPalmDesktop});
}

}  // namespace
