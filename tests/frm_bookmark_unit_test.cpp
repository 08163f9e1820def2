/*
 * Exercises the bookmark list dialog: how it fills its list, what counts as selected, and which
 * result closes it. Tests of closing run the real modal loop through Run, which queues the user's
 * action before the loop starts. The ChooseBookmarks test puts a function in ShowModal instead,
 * which selects rows and returns a result without any loop. Selections are compared as row
 * numbers, since names may be empty or occur twice.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "dialogs/frmBookmarkUnit.h"
#include "tests/support/QtApp.h"

namespace {

// Builds bookmarks that differ only in their names, with 0 as the other argument. The names are
// bytes in a code page, not UTF-8, so "\xE9" stands for a single character.
std::vector<qm::TBookmark> Named(std::initializer_list<const char*> names) {
  std::vector<qm::TBookmark> bookmarks;
  for (const char* name : names) bookmarks.emplace_back(name, 0);
  return bookmarks;
}

class BookmarkListTest : public ::testing::Test {
 protected:
  // Declared ahead of the dialog so that TestApp() has run before the first widget is constructed.
  struct AppFirst {
    AppFirst() { TestApp(); }
  } app_first_;
  TfrmBookmark dialog;

  // Runs the dialog modally; `act` runs once it is up.
  int Run(std::function<void()> act) {
    // exec() blocks, so the action has to be queued first; the timer fires once the dialog's event
    // loop is running. The action must close the dialog, or exec() does not return.
    QTimer::singleShot(0, &dialog, std::move(act));
    return dialog.exec();
  }
  // visualItemRect gives viewport coordinates, so clicks at this point have to go to the list's
  // viewport and not to the list itself.
  QPoint EntryCentre(int row) const {
    return dialog.lbBookmarks->visualItemRect(dialog.lbBookmarks->item(row)).center();
  }
};

TEST_F(BookmarkListTest, ListsTheNamesInOrderAsTheyAreWithNothingSelected) {
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Bookmark"));
  EXPECT_EQ(dialog.findChild<QListWidget*>(QStringLiteral("lbBookmarks")), dialog.lbBookmarks);
  EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("pbOK"))->text(), QStringLiteral("OK"));
  EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("pbCancel"))->text(),
            QStringLiteral("Cancel"));
  dialog.FillBookmarkList(Named({"caf\xE9"}));
  EXPECT_EQ(dialog.lbBookmarks->item(0)->text(), QStringLiteral("caf\u00e9"));  // the code page
  // Selects a row so that the next fill has something to drop; the checks for -1 and for no
  // indexes would otherwise prove little.
  dialog.lbBookmarks->setCurrentRow(0);
  dialog.FillBookmarkList(Named({"Tom & Jerry", "", "Tom & Jerry"}));
  ASSERT_EQ(dialog.lbBookmarks->count(), 3);
  EXPECT_EQ(dialog.lbBookmarks->item(0)->text(), QStringLiteral("Tom & Jerry"));
  EXPECT_EQ(dialog.lbBookmarks->item(1)->text(), QString());
  EXPECT_EQ(dialog.SelectedIndex(), -1);
  EXPECT_TRUE(dialog.SelectedIndexes().empty());
}

TEST_F(BookmarkListTest, OkAndCancelCloseWithTheirResults) {
  dialog.FillBookmarkList(Named({"a"}));
  EXPECT_EQ(Run([this] { QTest::mouseClick(dialog.pbOK, Qt::LeftButton); }), QDialog::Accepted);
  EXPECT_EQ(Run([this] { QTest::mouseClick(dialog.pbCancel, Qt::LeftButton); }), QDialog::Rejected);
}

TEST_F(BookmarkListTest, DoubleClickSelectsTheEntryAndClosesWithOk) {
  dialog.FillBookmarkList(Named({"a", "b", "c"}));
  const int result = Run([this] {
    QTest::mouseDClick(dialog.lbBookmarks->viewport(), Qt::LeftButton, {}, EntryCentre(1));
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dialog.SelectedIndex(), 1);
}

TEST_F(BookmarkListTest, DoubleClickOnTheEmptyPartClosesWithTheSelectionBefore) {
  dialog.FillBookmarkList(Named({"a", "b"}));
  const int result = Run([this] {
    dialog.lbBookmarks->setCurrentRow(0);
    // Three pixels above the bottom edge of the viewport, which is below the last entry as long as
    // the list is taller than its two rows. The double click hits no entry there, and row 0 stays
    // selected.
    const QPoint below(EntryCentre(1).x(), dialog.lbBookmarks->viewport()->height() - 3);
    QTest::mouseDClick(dialog.lbBookmarks->viewport(), Qt::LeftButton, {}, below);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dialog.SelectedIndex(), 0);
}

TEST_F(BookmarkListTest, MultipleSelectionOnlyWhileSwitchedOn) {
  dialog.FillBookmarkList(Named({"a", "b", "c", "d"}));
  // Shown without exec(), so the clicks can be sent directly, one after the other, with checks in
  // between.
  dialog.show();
  auto click = [this](int row, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(dialog.lbBookmarks->viewport(), Qt::LeftButton, modifiers, EntryCentre(row));
  };
  dialog.SetMultiSelect(true);
  click(3, Qt::NoModifier);
  click(1, Qt::ControlModifier);
  // Clicked as 3, then 1, but reported in ascending order.
  EXPECT_EQ(dialog.SelectedIndexes(), (std::vector<int>{1, 3}));
  dialog.SetMultiSelect(false);
  dialog.FillBookmarkList(Named({"a", "b", "c"}));
  click(2, Qt::NoModifier);
  click(0, Qt::ControlModifier);
  // With multiple selection off again, the Ctrl click moves the selection from row 2 to row 0
  // instead of adding to it.
  EXPECT_EQ(dialog.SelectedIndexes(), (std::vector<int>{0}));
}

TEST_F(BookmarkListTest, ChooseBookmarksGivesTheSelectionOnOkAndNothingOnCancel) {
  const auto bookmarks = Named({"a", "b", "c", "d"});
  // An empty list and no value differ: OK with nothing selected gives an empty list, while Cancel
  // gives nullopt even though a row was selected. The second row also shows that the selection of
  // the round before is not carried over.
  struct Case {
    bool multiple;
    std::vector<int> rows;
    bool ok;
    std::optional<std::vector<int>> chosen;
  } cases[] = {
      {false, {2}, true, std::vector<int>{2}},
      {false, {}, true, std::vector<int>{}},
      {true, {3, 0}, true, std::vector<int>{0, 3}},
      {true, {1}, false, std::nullopt},
  };
  for (const Case& c : cases) {
    bool multi_while_shown = false;
    // Stands in for the modal loop and looks at the dialog while ChooseBookmarks has it set up. It
    // captures locals of this round by reference, so each round must set it anew before the call.
    dialog.ShowModal = [&](TfrmBookmark& shown) {
      multi_while_shown =
          shown.lbBookmarks->selectionMode() == QAbstractItemView::ExtendedSelection;
      EXPECT_EQ(shown.windowTitle(), QStringLiteral("Delete Bookmark"));
      EXPECT_EQ(shown.lbBookmarks->count(), 4);
      for (int row : c.rows) shown.lbBookmarks->item(row)->setSelected(true);
      return c.ok ? QDialog::Accepted : QDialog::Rejected;
    };
    EXPECT_EQ(dialog.ChooseBookmarks(QStringLiteral("Delete Bookmark"), bookmarks,
                                     qm::TCodePage::Get(1252), c.multiple),
              c.chosen);
    EXPECT_EQ(multi_while_shown, c.multiple);
    // Multiple selection lasts only for the call and is switched off again after Cancel too, so a
    // later use starts with single selection.
    EXPECT_EQ(dialog.lbBookmarks->selectionMode(), QAbstractItemView::SingleSelection);
  }
}

}  // namespace
