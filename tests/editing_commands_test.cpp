// The window's editing tools on the real window: bookmark commands and menus, the bookmark
// scan of a load, and the Insert menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "app/CorrectorPanel.h"
#include "dialogs/FindReplaceDialogs.h"
#include "support/MainWindowFixture.h"

namespace {

class EditingCommandsTest : public MainWindowTest {
 protected:
  // The bookmark list answers from a queue of selections; nothing queued means Cancel.
  void AnswerBookmarkLists(TfrmQuillmere& window) {
    TDialogHooks hooks;
    hooks.ChooseBookmarks = [this](const QString& caption,
                                   const std::vector<qm::TBookmark>& bookmarks, bool multiple) {
      lists_.push_back({caption, bookmarks.size(), multiple});
      std::optional<std::vector<int>> answer;
      if (!selections_.empty()) {
        answer = selections_.front();
        selections_.erase(selections_.begin());
      }
      return answer;
    };
    window.SetDialogHooks(hooks);
  }

  void AddBookmark(TfrmQuillmere& window, const QString& name, int position) {
    Area(window)->SetSelStart(position);
    prompter_.ExpectInput(name);
    window.Add1Click();
  }

  static std::vector<std::string> JumpItemNames(const QMenu& menu) {
    std::vector<std::string> names;
    for (const QAction* item : menu.actions()) {
      if (item->objectName().startsWith("BookmarkMenuJump"))
        names.push_back(item->objectName().toStdString() + "=" + item->text().toStdString());
    }
    return names;
  }

  struct TListShown {
    QString Caption;
    size_t Count;
    bool Multiple;
  };
  std::vector<TListShown> lists_;
  std::vector<std::vector<int>> selections_;
};

TEST_F(EditingCommandsTest, AddRenameDeleteAndTheRenumberedJumpItems) {
  auto window = Start();
  window->LoadDocument(MakeBook("book.pdb"), 0);
  window->SetEditMode(true);
  AnswerBookmarkLists(*window);
  for (int i = 0; i < 5; ++i) AddBookmark(*window, QStringLiteral("B%1").arg(i), i);
  QMenu& menu = *Find<QMenu>(*window, "Bookmark1");
  EXPECT_EQ(JumpItemNames(menu).size(), 5u);

  // An ampersand in a name is shown, not taken for an access key.
  selections_ = {{2}};
  prompter_.ExpectInput(QStringLiteral("Salt & Pepper"));
  window->Rename1Click();
  EXPECT_EQ(lists_.back().Caption, "Rename Bookmark");
  EXPECT_EQ(prompter_.LastAsked().Text, "Please enter the new name for this bookmark");

  selections_ = {{1, 3}};
  window->Delete1Click();
  EXPECT_TRUE(lists_.back().Multiple);
  EXPECT_EQ(JumpItemNames(menu), (std::vector<std::string>{"BookmarkMenuJump000=B0",
                                                           "BookmarkMenuJump001=Salt && Pepper",
                                                           "BookmarkMenuJump002=B4"}));
  // The popup copies the jump items and jumps like them.
  QMenu& popup = *Find<QMenu>(*window, "Bookmark2");
  EXPECT_TRUE(popup.menuAction()->isEnabled());
  ASSERT_GE(popup.actions().size(), 3);
  Area(*window)->SetSelStart(0);
  popup.actions()[2]->trigger();
  EXPECT_EQ(Area(*window)->SelStart(), 4);

  // Update moves the chosen bookmark to the caret.
  Area(*window)->SetSelStart(9);
  selections_ = {{0}};
  window->Update1Click();
  menu.findChild<QAction*>("BookmarkMenuJump000")->trigger();
  EXPECT_EQ(Area(*window)->SelStart(), 9);
  prompter_.ExpectConfirm(TConfirmAnswer::No);  // the bookmarks are unsaved
  window->Close1Click();
}

TEST_F(EditingCommandsTest, SixteenJumpItemsAndMoreBookmarksFromTheSeventeenth) {
  auto window = Start();
  window->LoadDocument(MakeBook("book.pdb"), 0);
  AnswerBookmarkLists(*window);
  QAction& more = *Item(*window, "MoreBookmarks1");
  for (int i = 0; i < 17; ++i) {
    AddBookmark(*window, QStringLiteral("N%1").arg(i), i);
    const QMenu& menu = *Find<QMenu>(*window, "Bookmark1");
    EXPECT_EQ(JumpItemNames(menu).size(), std::min(i + 1, 16));
    EXPECT_EQ(more.isVisible(), i + 1 >= 17);
  }
  // Add works in read mode; the 17th is reached through the list.
  selections_ = {{16}};
  window->MoreBookmarks1Click();
  EXPECT_EQ(lists_.back().Caption, "Jump To Bookmark");
  EXPECT_EQ(lists_.back().Count, 17u);
  EXPECT_EQ(Area(*window)->SelStart(), 16);
  const QMenu& popup = *Find<QMenu>(*window, "Bookmark2");
  EXPECT_EQ(popup.actions().size(), 17);
  EXPECT_TRUE(popup.actions().back()->isVisible());

  prompter_.ExpectConfirm(TConfirmAnswer::No);
  window->Close1Click();
  EXPECT_EQ(JumpItemNames(*Find<QMenu>(*window, "Bookmark1")).size(), 0u);
  EXPECT_FALSE(more.isVisible());
  EXPECT_FALSE(popup.menuAction()->isEnabled());
}

TEST_F(EditingCommandsTest, NamesLongerThanSixteenAreCutWithAMessage) {
  auto window = Start();
  window->LoadDocument(MakeBook("book.pdb"), 0);
  AddBookmark(*window, QStringLiteral("exactly16chars!!"), 0);
  EXPECT_EQ(prompter_.LastAsked().Kind, TQuestionKind::Input);
  AddBookmark(*window, QString(), 0);
  prompter_.ExpectInput(QStringLiteral("seventeen chars!!"));
  prompter_.ExpectMessage();
  window->Add1Click();
  EXPECT_EQ(prompter_.LastAsked().Text,
            "Bookmark names can be a maximum of 16 characters - truncating name.");
  ASSERT_EQ(window->CurrentDoc()->Bookmarks.size(), 3u);
  EXPECT_EQ(window->CurrentDoc()->Bookmarks[0].Name, "exactly16chars!!");
  EXPECT_EQ(window->CurrentDoc()->Bookmarks[1].Name, "");
  EXPECT_EQ(window->CurrentDoc()->Bookmarks[2].Name, "seventeen chars!");
  prompter_.ExpectConfirm(TConfirmAnswer::No);
  window->Close1Click();
}

TEST_F(EditingCommandsTest, ChangedBookmarksAreUnsavedChangesThatASaveKeeps) {
  const std::string book = MakeBook("book.pdb");
  auto window = Start();
  window->LoadDocument(book, 0);
  AddBookmark(*window, QStringLiteral("Mark"), 12);

  prompter_.ExpectConfirm(TConfirmAnswer::Cancel);
  window->Close1Click();
  ASSERT_NE(window->CurrentDoc(), nullptr);
  prompter_.ExpectConfirm(TConfirmAnswer::Yes);
  window->Close1Click();
  EXPECT_EQ(window->CurrentDoc(), nullptr);

  auto saved = qm::TDocFile::CreateFromFile(book);
  saved->ReadText();  // moves the stored positions to the display text's
  ASSERT_EQ(saved->Bookmarks.size(), 1u);
  EXPECT_EQ(saved->Bookmarks[0].Name, "Mark");
  EXPECT_EQ(saved->Bookmarks[0].Position, 12);
  // Opened again, nothing is unsaved.
  window->LoadDocument(book, 0);
  window->Close1Click();
  EXPECT_TRUE(prompter_.Finished());
}

TEST_F(EditingCommandsTest, ScanOnLoadForEbooksAndTextFilesAlike) {
  const std::string marked = "One\r\n#Chapter Two starts here\r\n<#>";
  for (const std::string& path :
       {MakeBook("marked.pdb", "Marked", marked), MakeTextFile("marked.txt", marked)}) {
    SCOPED_TRACE(path);
    auto window = Start();
    window->LoadDocument(path, 0);
    EXPECT_EQ(Area(*window)->Text(), "One\r\nChapter Two starts here\r\n");
    ASSERT_EQ(window->CurrentDoc()->Bookmarks.size(), 1u);
    EXPECT_EQ(window->CurrentDoc()->Bookmarks[0].Name, "Chapter Two star");
    EXPECT_EQ(window->CurrentDoc()->Bookmarks[0].Position, 5);
    EXPECT_EQ(JumpItemNames(*Find<QMenu>(*window, "Bookmark1")).size(), 1u);
    EXPECT_FALSE(Area(*window)->Modified());
    window->Close1Click();  // the scan's edits raise no save question
    EXPECT_TRUE(prompter_.Finished());
  }
  // With the scan off the marker line stays.
  auto window = Start();
  window->AppSettings().BookmarkScan = false;
  window->LoadDocument(MakeBook("kept.pdb", "Kept", marked), 0);
  EXPECT_EQ(Area(*window)->Text(), marked);
}

TEST_F(EditingCommandsTest, InsertionsAtTheCaretAndF8OnlyWhereTheTextIsEditable) {
  auto window = Start();
  QApplication::setActiveWindow(window.get());
  window->LoadDocument(MakeTextFile("draft.txt", "abcdef"), 0);
  Area(*window)->setFocus();
  Area(*window)->SetSelStart(3);
  QTest::keyClick(Area(*window), Qt::Key_F8);
  EXPECT_EQ(Area(*window)->Text(), "abc\r\n==========\r\n\r\n==========\r\n\r\ndef");

  Area(*window)->SetSelStart(0);
  Area(*window)->SetSelLength(3);
  window->mnuSplitterClick();
  EXPECT_EQ(Area(*window)->Text().substr(0, 29), "==========\r\nabc\r\n==========\r\n");

  Area(*window)->SetSelStart(0);
  window->mnuBookHeaderClick();
  EXPECT_EQ(Area(*window)->Text().substr(0, 27), "==========\r\nTitle:\r\nAuthor:");

  window->SetEditMode(false);
  const std::string before = Area(*window)->Text();
  QTest::keyClick(Area(*window), Qt::Key_F8);
  EXPECT_EQ(Area(*window)->Text(), before);
  Area(*window)->SetModified(false);
}

TEST_F(EditingCommandsTest, FindWithF3AndAnyModifierThenReplaceAllUndoneInOneStep) {
  auto window = Start();
  QApplication::setActiveWindow(window.get());
  window->LoadDocument(MakeTextFile("cats.txt", "cat Cat\r\ncatalogue cat"), 0);
  Area(*window)->setFocus();
  // The first Find next, with nothing searched yet, opens the find dialog.
  auto* find = window->findChild<TFindDialog*>();
  ASSERT_NE(find, nullptr);
  window->Findnext1Click();
  EXPECT_TRUE(find->isVisible());
  find->edFindWhat->setText(QStringLiteral("cat"));
  find->cbWholeWord->setChecked(true);
  find->pbFindNext->click();
  EXPECT_FALSE(find->isVisible());
  EXPECT_EQ(Area(*window)->SelStart(), 0);
  QTest::keyClick(Area(*window), Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(Area(*window)->SelStart(), 4);  // "Cat": no match case
  QTest::keyClick(Area(*window), Qt::Key_F3, Qt::ControlModifier);
  EXPECT_EQ(Area(*window)->SelStart(), 19);  // "catalogue" is no whole word
  prompter_.ExpectMessage();
  QTest::keyClick(Area(*window), Qt::Key_F3);
  EXPECT_EQ(prompter_.LastAsked().Text, "End of text reached");

  // The replace dialog took over the search; Replace All from the caret, one Undo.
  auto* replace = window->findChild<TReplaceDialog*>();
  ASSERT_NE(replace, nullptr);
  window->Replace1Click();
  EXPECT_EQ(replace->edFindWhat->text(), "cat");
  replace->edReplaceWith->setText(QStringLiteral("dog"));
  Area(*window)->SetSelStart(0);
  prompter_.ExpectMessage();
  replace->pbReplaceAll->click();
  EXPECT_EQ(prompter_.LastAsked().Text, "3 occurrences replaced.");
  EXPECT_EQ(Area(*window)->Text(), "dog dog\r\ncatalogue dog");
  window->Undo1Click();
  EXPECT_EQ(Area(*window)->Text(), "cat Cat\r\ncatalogue cat");
  Area(*window)->SetModified(false);
}

TEST_F(EditingCommandsTest, CorrectorPanelIsDockedBelowTheTextAndToggledByItsButton) {
  auto window = Start();
  auto* panel = Find<TCorrectorPanel>(*window, "JvPCEdit");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isHidden());
  window->LoadDocument(MakeTextFile("scan.txt", "a well-known word"), 0);
  EXPECT_TRUE(panel->isEnabled());
  const int width = window->frameGeometry().width();
  Item(*window, "JvSpeedItem7")->trigger();
  EXPECT_FALSE(panel->isHidden());
  panel->setCurrentIndex(1);  // the wider page
  QApplication::processEvents();
  EXPECT_EQ(window->frameGeometry().width(), width);  // showing the panel keeps the width
  panel->btnHFindClick();
  EXPECT_EQ(Area(*window)->SelText(), "-");
  window->SetEditMode(false);
  EXPECT_FALSE(panel->isEnabled());
}

}  // namespace
