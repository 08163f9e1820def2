/*
 * Drives the find and the replace dialog on their own, without the code that does the searching. A
 * fresh pair of dialogs is built for every test, and what the two have in common is checked
 * through their base, TSearchDialog. Input goes in as simulated keys and clicks or through the
 * setters. The results are read from the widgets, from the getters and from spies that count the
 * Find and Replace signals.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "dialogs/FindReplaceDialogs.h"
#include "tests/support/QtApp.h"

namespace {

class FindReplaceDialogsTest : public ::testing::Test {
 protected:
  // Members are constructed in the order they are declared, so this calls TestApp() before the two
  // dialogs below exist. Qt aborts when a widget is created without an application object, so it
  // has to stay the first member.
  struct AppFirst {
    AppFirst() { TestApp(); }
  } app_first_;
  TFindDialog find;
  TReplaceDialog replace;
};

TEST_F(FindReplaceDialogsTest, CarryTheirCaptionsAndControlsByName) {
  EXPECT_EQ(find.windowTitle(), QStringLiteral("Find"));
  EXPECT_EQ(replace.windowTitle(), QStringLiteral("Replace"));
  EXPECT_FALSE(find.isModal());
  EXPECT_FALSE(replace.isModal());
  // The lookup by object name has to reach the same widget as the public member, so both the name
  // and the pointer are pinned here.
  for (TSearchDialog* dialog : std::vector<TSearchDialog*>{&find, &replace}) {
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("edFindWhat")), dialog->edFindWhat);
    EXPECT_EQ(dialog->lbFindWhat->text(), QStringLiteral("Fi&nd what:"));
    EXPECT_EQ(dialog->findChild<QCheckBox*>(QStringLiteral("cbWholeWord"))->text(),
              QStringLiteral("Match &whole word only"));
    EXPECT_EQ(dialog->findChild<QCheckBox*>(QStringLiteral("cbMatchCase"))->text(),
              QStringLiteral("Match &case"));
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("pbFindNext"))->text(),
              QStringLiteral("&Find Next"));
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("pbCancel"))->text(),
              QStringLiteral("Cancel"));
  }
  // findChild gives null for an unknown name, which shows that the replace button belongs to the
  // replace dialog alone.
  EXPECT_EQ(find.findChild<QPushButton*>(QStringLiteral("pbReplace")), nullptr);
  EXPECT_EQ(replace.lbReplaceWith->text(), QStringLiteral("Re&place with:"));
  EXPECT_EQ(replace.findChild<QLineEdit*>(QStringLiteral("edReplaceWith")), replace.edReplaceWith);
  EXPECT_EQ(replace.findChild<QPushButton*>(QStringLiteral("pbReplace"))->text(),
            QStringLiteral("&Replace"));
  EXPECT_EQ(replace.findChild<QPushButton*>(QStringLiteral("pbReplaceAll"))->text(),
            QStringLiteral("Replace &All"));
}

TEST_F(FindReplaceDialogsTest, TheSearchButtonsWaitForASearchText) {
  EXPECT_FALSE(find.pbFindNext->isEnabled());
  EXPECT_FALSE(replace.pbReplace->isEnabled());
  EXPECT_FALSE(replace.pbReplaceAll->isEnabled());
  // The keys are sent straight to the edit, so the dialog need not be shown or have the focus.
  QTest::keyClicks(replace.edFindWhat, "cat");
  EXPECT_TRUE(replace.pbFindNext->isEnabled());
  EXPECT_TRUE(replace.pbReplace->isEnabled());
  EXPECT_TRUE(replace.pbReplaceAll->isEnabled());
  EXPECT_TRUE(replace.pbCancel->isEnabled());
}

TEST_F(FindReplaceDialogsTest, ReplaceAndReplaceAllRaiseReplaceAndSayWhichItWas) {
  QSignalSpy replaced(&replace, &TReplaceDialog::Replace);
  QSignalSpy found(&replace, &TReplaceDialog::Find);
  replace.SetFindText(QStringLiteral("cat"));
  bool all_at_signal = false;
  // Both buttons raise the same signal, so a handler can tell them apart only by asking
  // ReplaceAll(). The lambda runs inside the click, and so records the answer a real handler would
  // get at that moment.
  QObject::connect(&replace, &TReplaceDialog::Replace,
                   [&] { all_at_signal = replace.ReplaceAll(); });

  QTest::mouseClick(replace.pbReplaceAll, Qt::LeftButton);
  EXPECT_EQ(replaced.count(), 1);
  EXPECT_TRUE(all_at_signal);
  QTest::mouseClick(replace.pbReplace, Qt::LeftButton);
  EXPECT_EQ(replaced.count(), 2);
  // The flag was true after the first click, so false here proves that the single Replace raised
  // the signal with a new answer.
  EXPECT_FALSE(all_at_signal);
  QTest::mouseClick(replace.pbFindNext, Qt::LeftButton);
  EXPECT_EQ(found.count(), 1);
  EXPECT_EQ(replaced.count(), 2);
}

TEST_F(FindReplaceDialogsTest, EnterInFindWhatIsFindNextAndCancelCloses) {
  QSignalSpy found(&find, &TFindDialog::Find);
  // Execute returns while the dialog is still open, which lets the test go on typing into it.
  find.Execute();
  ASSERT_TRUE(find.isVisible());
  QTest::keyClicks(find.edFindWhat, "cat");
  QTest::keyClick(find.edFindWhat, Qt::Key_Return);
  EXPECT_EQ(found.count(), 1);
  EXPECT_TRUE(find.isVisible());  // modeless: it stays for the next search
  QTest::mouseClick(find.pbCancel, Qt::LeftButton);
  EXPECT_FALSE(find.isVisible());
  EXPECT_EQ(find.FindText(), QStringLiteral("cat"));  // kept for the next use
}

TEST_F(FindReplaceDialogsTest, OptionsRoundTripThroughTheCheckBoxes) {
  // The order matters: the second set must clear the box that the first one ticked, and the last,
  // with both options off, must clear what the second one left.
  for (qm::TFindOptions options :
       {qm::TFindOptions{true, false}, qm::TFindOptions{false, true}, qm::TFindOptions{}}) {
    replace.SetOptions(options);
    EXPECT_EQ(replace.cbMatchCase->isChecked(), options.MatchCase);
    EXPECT_EQ(replace.cbWholeWord->isChecked(), options.WholeWord);
    EXPECT_EQ(replace.Options().MatchCase, options.MatchCase);
    EXPECT_EQ(replace.Options().WholeWord, options.WholeWord);
  }
}

}  // namespace
