#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "dialogs/frmBookmarkUnit.h"
#include "tests/support/QtApp.h"

namespace {

class BookmarkListTest : public ::testing::Test {
 protected:
  struct AppFirst {
    AppFirst() { TestApp(); }
  } app_first_;
  TfrmBookmark dialog;

  // Runs the dialog modally; `act` runs once it is up.
  int Run(std::function<void()> act) {
    QTimer::singleShot(0, &dialog, std::move(act));
    return dialog.exec();
  }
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
  dialog.FillBookmarkList({QStringLiteral("old")});
  dialog.lbBookmarks->setCurrentRow(0);
  dialog.FillBookmarkList(
      {QStringLiteral("Tom & Jerry"), QStringLiteral(""), QStringLiteral("Tom & Jerry")});
  ASSERT_EQ(dialog.lbBookmarks->count(), 3);
  EXPECT_EQ(dialog.lbBookmarks->item(0)->text(), QStringLiteral("Tom & Jerry"));
  EXPECT_EQ(dialog.lbBookmarks->item(1)->text(), QString());
  EXPECT_EQ(dialog.SelectedIndex(), -1);
  EXPECT_TRUE(dialog.SelectedIndexes().empty());
}

TEST_F(BookmarkListTest, OkAndCancelCloseWithTheirResults) {
  dialog.FillBookmarkList({QStringLiteral("a")});
  EXPECT_EQ(Run([this] { QTest::mouseClick(dialog.pbOK, Qt::LeftButton); }), QDialog::Accepted);
  EXPECT_EQ(Run([this] { QTest::mouseClick(dialog.pbCancel, Qt::LeftButton); }), QDialog::Rejected);
}

TEST_F(BookmarkListTest, DoubleClickSelectsTheEntryAndClosesWithOk) {
  dialog.FillBookmarkList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  const int result = Run([this] {
    QTest::mouseDClick(dialog.lbBookmarks->viewport(), Qt::LeftButton, {}, EntryCentre(1));
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dialog.SelectedIndex(), 1);
}

TEST_F(BookmarkListTest, DoubleClickOnTheEmptyPartClosesWithTheSelectionBefore) {
  dialog.FillBookmarkList({QStringLiteral("a"), QStringLiteral("b")});
  const int result = Run([this] {
    dialog.lbBookmarks->setCurrentRow(0);
    const QPoint below(EntryCentre(1).x(), dialog.lbBookmarks->viewport()->height() - 3);
    QTest::mouseDClick(dialog.lbBookmarks->viewport(), Qt::LeftButton, {}, below);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dialog.SelectedIndex(), 0);
}

TEST_F(BookmarkListTest, MultipleSelectionOnlyWhileSwitchedOn) {
  dialog.FillBookmarkList(
      {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
  dialog.show();
  auto click = [this](int row, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(dialog.lbBookmarks->viewport(), Qt::LeftButton, modifiers, EntryCentre(row));
  };
  dialog.SetMultiSelect(true);
  click(3, Qt::NoModifier);
  click(1, Qt::ControlModifier);
  EXPECT_EQ(dialog.SelectedIndexes(), (std::vector<int>{1, 3}));
  dialog.SetMultiSelect(false);
  dialog.FillBookmarkList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  click(2, Qt::NoModifier);
  click(0, Qt::ControlModifier);
  EXPECT_EQ(dialog.SelectedIndexes(), (std::vector<int>{0}));
}

}  // namespace
