/*
 * Runs the find and replace commands against a real text area in a shown window, with a scripted
 * prompter in place of message boxes. A test loads the text, fills a dialog through FindWhat or
 * ReplaceWhat, then calls a command or clicks a dialog button. The outcome is read from the
 * selection, the text and the last question the prompter was asked. Where a message is due,
 * prompter.ExpectMessage() comes before the step that raises it, and the fixture's own
 * ExpectMessage checks its wording afterwards.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/FindReplace.h"
#include "app/TextArea.h"
#include "dialogs/FindReplaceDialogs.h"
#include "tests/support/QtApp.h"
#include "tests/support/ScriptedPrompter.h"

namespace {

class FindReplaceTest : public ::testing::Test {
 protected:
  // Has to stay the first member, so that TestApp() runs before the window and the dialogs are
  // constructed.
  struct AppFirst {
    AppFirst() { TestApp(); }
  } app_first_;
  TScriptedPrompter prompter;
  QWidget window;
  // The window owns the text area as its parent and deletes it. The tools keep to it by reference,
  // so they are declared later and thereby destroyed before the window.
  TTextArea* text = new TTextArea(&window);
  TFindReplace tools{*text, prompter, &window};

  void SetUp() override { window.show(); }

  std::pair<int, int> Selection() const { return {text->SelStart(), text->SelLength()}; }
  // Only fills in the dialog; the search starts when the test calls Findnext1Click. Leaving out
  // the options resets both to off.
  void FindWhat(const char* what, qm::TFindOptions options = {}) {
    tools.dlgFind->SetFindText(QString::fromLatin1(what));
    tools.dlgFind->SetOptions(options);
  }
  void ReplaceWhat(const char* what, const char* with, qm::TFindOptions options = {}) {
    tools.dlgReplace->SetFindText(QString::fromLatin1(what));
    tools.dlgReplace->SetReplaceText(QString::fromLatin1(with));
    tools.dlgReplace->SetOptions(options);
  }
  // The parameter hides the text area member of the same name. A failed ASSERT leaves only this
  // helper, and the calling test runs on.
  void ExpectMessage(const QString& text) {
    ASSERT_FALSE(prompter.Asked().empty());
    EXPECT_EQ(prompter.LastAsked().Kind, TQuestionKind::Message);
    EXPECT_EQ(prompter.LastAsked().Text, text);
  }
};

TEST_F(FindReplaceTest, FindStepsSelectEachOccurrenceThenReachTheEnd) {
  text->SetText("abab");
  FindWhat("ab");
  tools.Findnext1Click();
  EXPECT_EQ(Selection(), std::make_pair(0, 2));
  tools.Findnext1Click();
  EXPECT_EQ(Selection(), std::make_pair(2, 2));
  prompter.ExpectMessage();
  tools.Findnext1Click();
  ExpectMessage(QStringLiteral("End of text reached"));
  EXPECT_EQ(Selection(), std::make_pair(2, 2));  // the selection stays
}

TEST_F(FindReplaceTest, FindStepCountsLineEndsAsTwoCharacters) {
  text->SetText("one\r\ntwo\r\nthree two");
  FindWhat("TWO");
  tools.Findnext1Click();
  // The first line takes 3 characters and its line end 2, so the second line starts at 5. It takes
  // 5 more, and "three " another 6, which puts the last "two" at 16.
  EXPECT_EQ(Selection(), std::make_pair(5, 3));
  EXPECT_EQ(text->SelText(), "two");
  tools.Findnext1Click();
  EXPECT_EQ(Selection(), std::make_pair(16, 3));
}

TEST_F(FindReplaceTest, ACharacterOutsideTheCodePageIsNotLookedForAsAQuestionMark) {
  text->SetText("a?b ?");
  // If the letter were turned into a question mark on its way to the code page, this search would
  // stop at offset 1 instead of reaching the end.
  tools.dlgFind->SetFindText(QStringLiteral("\u0151"));  // ő is not in Windows-1252
  prompter.ExpectMessage();
  tools.Findnext1Click();
  ExpectMessage(QStringLiteral("End of text reached"));
  // Called for the replacement text; the search text it sets is overwritten by the next line. A
  // search for a question mark would report 2 replacements here, not 0.
  ReplaceWhat("x", "y");
  tools.dlgReplace->SetFindText(QStringLiteral("\u0151"));
  prompter.ExpectMessage();
  QTest::mouseClick(tools.dlgReplace->pbReplaceAll, Qt::LeftButton);
  ExpectMessage(QStringLiteral("0 occurrences replaced."));
  EXPECT_EQ(text->Text(), "a?b ?");
}

TEST_F(FindReplaceTest, FindNextWithoutASearchTextOpensTheFindDialog) {
  text->SetText("abc");
  tools.Findnext1Click();
  EXPECT_TRUE(tools.dlgFind->isVisible());
  EXPECT_TRUE(prompter.Asked().empty());
}

TEST_F(FindReplaceTest, ASuccessfulFindClosesTheFindDialogAFailedOneKeepsIt) {
  text->SetText("cat");
  tools.Find1Click();
  QTest::keyClicks(tools.dlgFind->edFindWhat, "dog");
  prompter.ExpectMessage();
  QTest::mouseClick(tools.dlgFind->pbFindNext, Qt::LeftButton);
  EXPECT_TRUE(tools.dlgFind->isVisible());
  // Typing adds to what is in the edit, so without this the second search would be for "dogcat".
  tools.dlgFind->edFindWhat->clear();
  QTest::keyClicks(tools.dlgFind->edFindWhat, "cat");
  QTest::mouseClick(tools.dlgFind->pbFindNext, Qt::LeftButton);
  EXPECT_FALSE(tools.dlgFind->isVisible());
  EXPECT_EQ(Selection(), std::make_pair(0, 3));
}

TEST_F(FindReplaceTest, F3WithAnyModifierRunsTheFindStep) {
  text->SetText("x x x x x");
  FindWhat("x");
  for (Qt::KeyboardModifiers modifiers :
       {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
        Qt::KeyboardModifiers(Qt::ControlModifier),
        Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)}) {
    // The search goes on from the end of the selection. The first press finds the x at 0; after
    // that the end is at 1, 3 and 5, and the next x lies one blank further, at 2, 4 and 6.
    const int before = text->SelStart() + text->SelLength();
    tools.reTextKeyDown(QKeyEvent(QEvent::KeyPress, Qt::Key_F3, modifiers));
    EXPECT_EQ(text->SelStart(), before == 0 ? 0 : before + 1);
  }
  // One x is still ahead, at 8, so a search started by F4 would move the selection and be noticed.
  const auto selection = Selection();
  tools.reTextKeyDown(QKeyEvent(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier));
  EXPECT_EQ(Selection(), selection);
}

TEST_F(FindReplaceTest, TheFindStepHandsItsTextAndOptionsToTheReplaceDialog) {
  text->SetText("Cat");
  FindWhat("cat", {false, true});
  tools.Findnext1Click();
  EXPECT_EQ(tools.dlgReplace->FindText(), QStringLiteral("cat"));
  EXPECT_TRUE(tools.dlgReplace->Options().WholeWord);
  // and the replace dialog's Find Next hands them back.
  ReplaceWhat("at", "", {true, false});
  // The step before left "Cat" selected, so the next search would begin at 3 and miss the "at" at
  // 1.
  text->SetSelStart(0);
  QTest::mouseClick(tools.dlgReplace->pbFindNext, Qt::LeftButton);
  EXPECT_EQ(tools.dlgFind->FindText(), QStringLiteral("at"));
  EXPECT_TRUE(tools.dlgFind->Options().MatchCase);
  EXPECT_EQ(Selection(), std::make_pair(1, 2));
}

TEST_F(FindReplaceTest, ReplaceTakesTheOccurrenceBehindTheSelection) {
  text->SetText("cat cat cat");
  ReplaceWhat("cat", "dog");
  text->SetSelStart(0);
  // Replace looks behind the selection, from 3, and so changes the occurrence at 4, not the
  // selected one. The caret lands at 4 + 3 = 7, from where the second click finds the one at 8.
  // The third finds nothing, as the search does not wrap round to the first "cat".
  text->SetSelLength(3);  // the first occurrence, selected by Find Next
  QTest::mouseClick(tools.dlgReplace->pbReplace, Qt::LeftButton);
  EXPECT_EQ(text->Text(), "cat dog cat");
  EXPECT_EQ(Selection(), std::make_pair(7, 0));  // the caret behind the inserted text
  EXPECT_TRUE(prompter.Asked().empty());         // one successful Replace says nothing
  QTest::mouseClick(tools.dlgReplace->pbReplace, Qt::LeftButton);
  EXPECT_EQ(text->Text(), "cat dog dog");
  prompter.ExpectMessage();
  QTest::mouseClick(tools.dlgReplace->pbReplace, Qt::LeftButton);
  ExpectMessage(QStringLiteral("End of text reached"));
  EXPECT_EQ(text->Text(), "cat dog dog");
}

TEST_F(FindReplaceTest, ReplaceAllReportsItsCountAndOneUndoTakesItBack) {
  // The rows cover a replacement that matches the search text again, one that contains it, a caret
  // inside the first occurrence, and no occurrence. With the caret at 1, the "cat" at 0 starts too
  // early and only the one at 4 counts.
  struct Case {
    std::string text;
    const char *what, *with;
    int caret;
    std::string result;
    QString message;
  } cases[] = {
      {"cat cat\r\ncat", "cat", "Cat", 0, "Cat Cat\r\nCat",
       QStringLiteral("3 occurrences replaced.")},
      {"aaa", "a", "aa", 0, "aaaaaa", QStringLiteral("3 occurrences replaced.")},
      {"cat cat", "cat", "dog", 1, "cat dog", QStringLiteral("1 occurrences replaced.")},
      {"cat cat", "bird", "dog", 0, "cat cat", QStringLiteral("0 occurrences replaced.")},
  };
  for (const Case& c : cases) {
    text->SetText(c.text);
    text->SetSelStart(c.caret);
    ReplaceWhat(c.what, c.with);
    prompter.ExpectMessage();
    QTest::mouseClick(tools.dlgReplace->pbReplaceAll, Qt::LeftButton);
    ExpectMessage(c.message);
    EXPECT_EQ(text->Text(), c.result);
    // Three replacements must come back with a single undo, so they have to reach the text area as
    // one edit.
    text->undo();
    EXPECT_EQ(text->Text(), c.text) << "one Undo restores the text";
  }
}

TEST_F(FindReplaceTest, InReadModeReplaceChangesNothingAndSaysSo) {
  text->SetText("cat cat");
  text->SetReadOnly(true);
  ReplaceWhat("cat", "dog");
  // The text does hold "cat", so it stays unchanged because of the read mode and not for want of a
  // match. Both buttons must give the message, hence a new expectation in each round.
  for (QPushButton* button : {tools.dlgReplace->pbReplace, tools.dlgReplace->pbReplaceAll}) {
    prompter.ExpectMessage();
    QTest::mouseClick(button, Qt::LeftButton);
    ExpectMessage(kReplaceInReadMode);
    EXPECT_EQ(text->Text(), "cat cat");
  }
}

}  // namespace
