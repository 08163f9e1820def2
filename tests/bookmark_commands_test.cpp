/*
 * Runs TBookmarkCommands against real Qt menus, a text area and a list dialog, then compares the
 * menu items, the document's bookmarks and the caret. Callbacks stand in for the window:
 * CurrentDoc hands out the fixture's document, OnChanged counts changes, and ShowList records what
 * the dialog would show and selects the rows in pick. A test usually adds bookmarks, sets pick or
 * a scripted answer, calls a command and checks the outcome. Bookmarks added straight to the
 * document need a RefreshBookmarkMenu call before the menus are checked.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMenu>

#include "app/BookmarkCommands.h"
#include "app/TextArea.h"
#include "dialogs/frmBookmarkUnit.h"
#include "ebook/DocFile.h"
#include "tests/support/QtApp.h"
#include "tests/support/ScriptedPrompter.h"

namespace {

class BookmarkCommandsTest : public ::testing::Test {
 protected:
  // Members are constructed in declaration order, so TestApp() runs before the menus and widgets
  // below, which Qt allows only once an application object exists. Keep this member first.
  struct AppFirst {
    AppFirst() { TestApp(); }
  } app_first_;
  QMenu Bookmark1;
  QMenu pmPopup;
  // Only the main menu is known at this point; SetUp fills the three null pointers.
  TBookmarkMenus menus{&Bookmark1, nullptr, nullptr, nullptr};
  TTextArea text;
  TfrmBookmark list;
  TScriptedPrompter prompter;
  std::unique_ptr<qm::TDocFile> doc = qm::TDocFile::CreateNew("", "Book", true);
  int changes = 0;
  // What the user does in the list dialog: the rows selected, and OK or Cancel.
  std::vector<int> pick;
  bool pick_ok = true;
  QString shown_caption;
  QStringList shown_names;
  // Declared last, so it is destroyed first, while the menus, text, list and prompter it was given
  // still exist.
  std::unique_ptr<TBookmarkCommands> commands;

  void SetUp() override {
    Bookmark1.addAction(QStringLiteral("&Add..."));
    // The separator and More Bookmarks enclose the place where jump items go, so the order of
    // these calls matters to the position checks.
    menus.BookmarkSeparator = Bookmark1.addSeparator();
    menus.MoreBookmarks1 = Bookmark1.addAction(QStringLiteral("More Bookmarks..."));
    menus.BookmarkSeparator->setVisible(false);
    menus.MoreBookmarks1->setVisible(false);
    menus.Bookmark2 = pmPopup.addMenu(QStringLiteral("&Bookmark"));
    commands = std::make_unique<TBookmarkCommands>(menus, text, list, prompter);
    commands->CurrentDoc = [this] { return doc.get(); };
    commands->OnChanged = [this] { ++changes; };
    // Replaces showing the dialog to a user. The command must have filled the list before this
    // call, since captions and rows are read here.
    commands->ShowList = [this](TfrmBookmark& dialog) {
      shown_caption = dialog.windowTitle();
      shown_names.clear();
      for (int i = 0; i < dialog.lbBookmarks->count(); ++i)
        shown_names << dialog.lbBookmarks->item(i)->text();
      // Each row in pick must exist, because item() returns null past the end of the list.
      for (int row : pick) dialog.lbBookmarks->item(row)->setSelected(true);
      return pick_ok;
    };
    // A hundred characters leave room for every caret position the tests use, the highest being
    // 50.
    text.SetText(std::string(100, 'x'));
  }

  void AddBookmarks(int count) {
    // Bookmark i sits at position i, so the caret after a jump tells which bookmark was used.
    for (int i = 0; i < count; ++i) doc->AddBookmark("B" + std::to_string(i), i);
    commands->RefreshBookmarkMenu();
  }
  std::vector<QAction*> JumpItems(QMenu& menu) const {
    std::vector<QAction*> items;
    for (QAction* a : menu.actions()) {
      if (TBookmarkCommands::IsJumpItem(*a)) items.push_back(a);
    }
    return items;
  }
  QStringList Captions(const QMenu& menu) const {
    QStringList captions;
    for (QAction* a : menu.actions()) {
      if (!a->isSeparator()) captions << a->text();
    }
    return captions;
  }
};

TEST_F(BookmarkCommandsTest, SixteenJumpItemsAtMostAndMoreBookmarksFromSeventeen) {
  struct Case {
    int bookmarks;
    size_t jump_items;
    bool more_visible;
  } cases[] = {{0, 0, false}, {1, 1, false}, {16, 16, false}, {17, 16, true}};
  // The cases share one menu and grow from 0 to 17, so jump items left over from an earlier
  // refresh would spoil the counts.
  for (const Case& c : cases) {
    doc->Bookmarks.clear();
    AddBookmarks(c.bookmarks);
    const std::vector<QAction*> jumps = JumpItems(Bookmark1);
    ASSERT_EQ(jumps.size(), c.jump_items) << c.bookmarks;
    // QAction's isVisible() reports the action's own setting, so the menu need not be open.
    EXPECT_EQ(menus.MoreBookmarks1->isVisible(), c.more_visible) << c.bookmarks;
    EXPECT_EQ(menus.BookmarkSeparator->isVisible(), c.bookmarks > 0) << c.bookmarks;
    EXPECT_EQ(Bookmark1.actions().back(), menus.MoreBookmarks1);
    for (size_t i = 0; i < jumps.size(); ++i) {
      // The number is padded to three digits: item 5 is BookmarkMenuJump005.
      EXPECT_EQ(jumps[i]->objectName(),
                QStringLiteral("BookmarkMenuJump%1").arg(i, 3, 10, QLatin1Char('0')));
      // The item carries the bookmark's index in the document, not its name or position.
      EXPECT_EQ(jumps[i]->data().toInt(), static_cast<int>(i));
      EXPECT_EQ(Bookmark1.actions().indexOf(jumps[i]),
                Bookmark1.actions().indexOf(menus.BookmarkSeparator) + 1 + static_cast<int>(i));
    }
  }
}

TEST_F(BookmarkCommandsTest, TheSeventeenthIsReachedThroughTheListOfAll) {
  AddBookmarks(17);
  // Starts the caret away from 16, so that the final check proves a jump. Row 16 is the
  // seventeenth bookmark, the first without a jump item.
  text.SetSelStart(50);
  pick = {16};
  commands->MoreBookmarks1Click();
  EXPECT_EQ(shown_caption, QStringLiteral("Jump To Bookmark"));
  EXPECT_EQ(shown_names.size(), 17);
  EXPECT_EQ(text.SelStart(), 16);
}

TEST_F(BookmarkCommandsTest, ThePopupCopiesTheJumpItemsAndMoreBookmarks) {
  commands->RefreshBookmarkMenu();
  EXPECT_TRUE(menus.Bookmark2->isEmpty());
  EXPECT_FALSE(menus.Bookmark2->menuAction()->isEnabled());

  prompter.ExpectInput(QStringLiteral("First"));
  commands->Add1Click();
  // One copied jump item plus the copy of More Bookmarks, which is copied even while hidden.
  ASSERT_EQ(menus.Bookmark2->actions().size(), 2);
  EXPECT_TRUE(menus.Bookmark2->menuAction()->isEnabled());
  EXPECT_EQ(menus.Bookmark2->actions()[0]->text(), QStringLiteral("First"));
  EXPECT_FALSE(menus.Bookmark2->actions()[1]->isVisible());  // More Bookmarks, hidden

  doc->Bookmarks.clear();
  AddBookmarks(17);
  const QList<QAction*> copies = menus.Bookmark2->actions();
  // Sixteen jump copies and More Bookmarks make 17; the seventeenth bookmark itself has no copy.
  ASSERT_EQ(copies.size(), 17);
  EXPECT_TRUE(copies.back()->isVisible());
  EXPECT_EQ(copies.back()->text(), QStringLiteral("More Bookmarks..."));
  for (QAction* copy : copies) EXPECT_TRUE(copy->objectName().isEmpty());

  // The copies run the same commands.
  copies[5]->trigger();
  EXPECT_EQ(text.SelStart(), 5);
  pick = {16};
  copies.back()->trigger();
  EXPECT_EQ(text.SelStart(), 16);
}

TEST_F(BookmarkCommandsTest, AddTakesTheCaretAndCutsLongNamesWithAMessage) {
  struct Case {
    QString typed;
    std::string stored;
    bool message;
  } cases[] = {
      {QStringLiteral("Seventeen letters"), "Seventeen letter", true},
      {QStringLiteral("Sixteen letters!"), "Sixteen letters!", false},
      {QString(), "", false},
      {QStringLiteral("caf\u00e9"), "caf\xE9", false},
  };
  for (const Case& c : cases) {
    doc->Bookmarks.clear();
    text.SetSelStart(7);
    text.SetSelLength(5);  // the selection's length does not count
    prompter.ExpectInput(c.typed);
    if (c.message) prompter.ExpectMessage();
    commands->Add1Click();
    ASSERT_EQ(doc->Bookmarks.size(), 1u);
    EXPECT_EQ(doc->Bookmarks[0].Name, c.stored);
    EXPECT_EQ(doc->Bookmarks[0].Position, 7);
    // The truncation message comes after the name prompt, so the prompt is second from the end
    // when there is a message and last otherwise.
    EXPECT_EQ(prompter.Asked()[prompter.Asked().size() - (c.message ? 2 : 1)].Caption,
              QStringLiteral("Enter Bookmark Name"));
    if (c.message) {
      EXPECT_EQ(
          prompter.LastAsked().Text,
          QStringLiteral("Bookmark names can be a maximum of 16 characters - truncating name."));
    }
    ASSERT_EQ(JumpItems(Bookmark1).size(), 1u);
  }
  EXPECT_EQ(changes, 4);
  // nullopt is Cancel and adds nothing, unlike the empty QString above, which is an accepted empty
  // name.
  prompter.ExpectInput(std::nullopt);
  commands->Add1Click();
  EXPECT_EQ(doc->Bookmarks.size(), 1u);
  EXPECT_EQ(changes, 4);
}

// Qt reads a single & in an action's text as the access key mark and a tab as the start of the
// shortcut column, so captions double the one and replace the other with a space.
TEST_F(BookmarkCommandsTest, ANameShowsLiterallyInTheMenus) {
  doc->AddBookmark("Tom & Jerry", 0);
  doc->AddBookmark("a\tb", 0);
  commands->RefreshBookmarkMenu();
  const std::vector<QAction*> jumps = JumpItems(Bookmark1);
  ASSERT_EQ(jumps.size(), 2u);
  EXPECT_EQ(jumps[0]->text(), QStringLiteral("Tom && Jerry"));  // no access key
  EXPECT_EQ(jumps[1]->text(), QStringLiteral("a b"));           // no shortcut column
  EXPECT_EQ(menus.Bookmark2->actions()[0]->text(), QStringLiteral("Tom && Jerry"));
}

TEST_F(BookmarkCommandsTest, DeleteTakesTheSelectedOnesAndRenumbersTheJumpItems) {
  AddBookmarks(5);
  // Two rows with a gap catch index shifts: once B1 is gone, row 3 holds B4, so removing rows
  // upwards without adjusting would delete B4 instead of B3.
  pick = {1, 3};
  commands->Delete1Click();
  EXPECT_EQ(shown_caption, QStringLiteral("Delete Bookmark"));
  ASSERT_EQ(doc->Bookmarks.size(), 3u);
  EXPECT_EQ(doc->Bookmarks[0].Name, "B0");
  EXPECT_EQ(doc->Bookmarks[1].Name, "B2");
  EXPECT_EQ(doc->Bookmarks[2].Name, "B4");
  const std::vector<QAction*> jumps = JumpItems(Bookmark1);
  ASSERT_EQ(jumps.size(), 3u);
  // B4 moves from index 4 to 2, and its item must follow, or it would point past the three
  // remaining bookmarks.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(jumps[i]->objectName(), QStringLiteral("BookmarkMenuJump00%1").arg(i));
    EXPECT_EQ(jumps[i]->data().toInt(), i);
  }
  EXPECT_EQ(jumps[2]->text(), QStringLiteral("B4"));
  // Two bookmarks removed by one command count as one change.
  EXPECT_EQ(changes, 1);
  // The list is back to single selection afterwards.
  EXPECT_EQ(list.lbBookmarks->selectionMode(), QAbstractItemView::SingleSelection);

  pick = {};
  commands->Delete1Click();
  EXPECT_EQ(doc->Bookmarks.size(), 3u);
  EXPECT_EQ(changes, 1);
  pick = {0};
  pick_ok = false;
  commands->Delete1Click();
  EXPECT_EQ(doc->Bookmarks.size(), 3u);
}

TEST_F(BookmarkCommandsTest, UpdateMovesTheBookmarkToTheCaretAndLeavesTheMenu) {
  AddBookmarks(2);
  const std::vector<QAction*> before = JumpItems(Bookmark1);
  text.SetSelStart(42);
  pick = {1};
  commands->Update1Click();
  EXPECT_EQ(shown_caption, QStringLiteral("Update Bookmark"));
  EXPECT_EQ(doc->Bookmarks[1].Position, 42);
  EXPECT_EQ(doc->Bookmarks[0].Position, 0);
  // Compares pointers, so the very same actions must survive. They hold indexes, which a moved
  // bookmark keeps.
  EXPECT_EQ(JumpItems(Bookmark1), before);
  EXPECT_EQ(changes, 1);
  pick = {};
  commands->Update1Click();
  EXPECT_EQ(changes, 1);
}

TEST_F(BookmarkCommandsTest, RenameAsksForTheNewNameOnlyWhenAnEntryWasChosen) {
  AddBookmarks(2);
  pick = {};
  commands->Rename1Click();  // OK with nothing selected: no name asked
  pick = {0};
  pick_ok = false;
  commands->Rename1Click();  // Cancel
  pick_ok = true;
  prompter.ExpectInput(std::nullopt);
  commands->Rename1Click();
  EXPECT_EQ(doc->Bookmarks[0].Name, "B0");
  EXPECT_EQ(changes, 0);

  prompter.ExpectInput(QStringLiteral("A new name that is long"));
  prompter.ExpectMessage();
  commands->Rename1Click();
  EXPECT_EQ(shown_caption, QStringLiteral("Rename Bookmark"));
  // Entry 0 is the prompt that was cancelled, entry 1 this one and entry 2 the message. The two
  // earlier calls, without a chosen entry, left no entry.
  EXPECT_EQ(prompter.Asked()[1].Text,
            QStringLiteral("Please enter the new name for this bookmark"));
  EXPECT_EQ(prompter.Asked()[1].Initial, QString());
  // The cut falls after exactly 16 characters, and the trailing blank stays.
  EXPECT_EQ(doc->Bookmarks[0].Name, "A new name that ");
  EXPECT_EQ(JumpItems(Bookmark1)[0]->text(), QStringLiteral("A new name that "));
  EXPECT_EQ(changes, 1);
}

TEST_F(BookmarkCommandsTest, SameNamesEachJumpToTheirOwnPlace) {
  doc->AddBookmark("Same", 10);
  doc->AddBookmark("Same", 30);
  commands->RefreshBookmarkMenu();
  const std::vector<QAction*> jumps = JumpItems(Bookmark1);
  ASSERT_EQ(jumps.size(), 2u);
  // Triggers the second item first: a lookup by name would find the first "Same" and land on 10.
  jumps[1]->trigger();
  EXPECT_EQ(text.SelStart(), 30);
  EXPECT_EQ(text.SelLength(), 0);
  jumps[0]->trigger();
  EXPECT_EQ(text.SelStart(), 10);
}

TEST_F(BookmarkCommandsTest, ClearLeavesOnlyTheFixedItems) {
  AddBookmarks(17);
  commands->ClearBookmarkMenu();
  // Captions skips separators but not hidden items, so More Bookmarks is listed although it is
  // invisible.
  EXPECT_EQ(Captions(Bookmark1),
            (QStringList{QStringLiteral("&Add..."), QStringLiteral("More Bookmarks...")}));
  EXPECT_FALSE(menus.BookmarkSeparator->isVisible());
  EXPECT_FALSE(menus.MoreBookmarks1->isVisible());
  EXPECT_TRUE(menus.Bookmark2->isEmpty());
}

TEST_F(BookmarkCommandsTest, RefreshRunsTheWindowsCommandStateUpdate) {
  int updates = 0;
  // The callback only copies to the popup. Calling RefreshBookmarkMenu here would run the callback
  // again without end.
  commands->UpdateCommandState = [&] {
    ++updates;
    commands->CopyBookmarkMenuToPopup();
  };
  AddBookmarks(1);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(menus.Bookmark2->actions().size(), 2);
}

}  // namespace
