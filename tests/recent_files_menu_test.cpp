// The recent-files part on its own menu: entries, their items and the current entry.
#include "app/RecentFilesMenu.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <string>
#include <vector>

#include "support/QtApp.h"

namespace {

class RecentFilesMenuTest : public ::testing::Test {
 protected:
  // Runs before the first fixture object exists. The QMenu member is a widget and is constructed
  // ahead of the constructor body, so calling TestApp there would be too late.
  static void SetUpTestSuite() { TestApp(); }

  RecentFilesMenuTest() : settings_("", qm::TSettingsDefaults{}) {
    // The separator the part was given is the menu's only item so far.
    separator_ = menu_.actions().front();
    separator_->setVisible(false);  // as the window builds it
    menu_.addAction(QStringLiteral("Exit"));
  }

  // The visible captions after the separator, in menu order.
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    const QList<QAction*> items = menu_.actions();
    for (qsizetype i = items.indexOf(separator_) + 1; i < items.size(); ++i) {
      // Entries are told apart from fixed items such as "Exit" by the data they carry; unused
      // entries are hidden and skipped.
      if (items[i]->isVisible() && !items[i]->data().isNull())
        captions.push_back(items[i]->text().toStdString());
    }
    return captions;
  }

  // Declaration order matters: `recent_` is initialised last and adds its separator to `menu_`,
  // which must already exist.
  QMenu menu_;
  QAction* separator_ = nullptr;
  qm::TSettings settings_;
  TRecentFilesMenu recent_{menu_, *menu_.addSeparator(), [](const std::string&, int) {}};
};

TEST_F(RecentFilesMenuTest, ListedFileBecomesCurrentAndKeepsItsPlace) {
  recent_.CreateMRUItems(settings_);
  recent_.UpdateMRUItems();
  EXPECT_FALSE(separator_->isVisible());
  for (const char* name : {"/books/A.pdb", "/books/B.pdb", "/books/C & D.pdb"})
    recent_.AddToMRU(name);
  // The newest file comes first, and "&" is doubled so that the menu shows it instead of taking it
  // as a shortcut mark.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"C && D.pdb", "B.pdb", "A.pdb"}));
  EXPECT_TRUE(separator_->isVisible());

  recent_.AddToMRU("/books/A.pdb");
  // Slots count from 1 at the top: C is 1, B is 2 and A is 3.
  EXPECT_EQ(recent_.CurrentMRUSlot(), 3);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"C && D.pdb", "B.pdb", "A.pdb"}));
  recent_.RememberPosition(42);
  EXPECT_EQ(settings_.MRUSlot(3).Position, 42);
  EXPECT_EQ(recent_.CurrentPosition(), 42);

  recent_.ForgetCurrent();
  // With no current entry this position goes nowhere, so slot 3 keeps 42.
  recent_.RememberPosition(7);
  EXPECT_EQ(settings_.MRUSlot(3).Position, 42);
}

TEST_F(RecentFilesMenuTest, FreedItemsLeaveTheMenuAndTheSettings) {
  recent_.CreateMRUItems(settings_);
  recent_.AddToMRU("/books/A.pdb");
  const qsizetype before = menu_.actions().size();
  recent_.FreeMRUItems();
  // One file was added, yet kMRUCount items go: the unused slots have hidden items too.
  EXPECT_EQ(menu_.actions().size(), before - qm::kMRUCount);
  for (int slot = 1; slot <= qm::kMRUCount; ++slot)
    EXPECT_EQ(settings_.MRUSlot(slot).MenuItem, nullptr);
}

}  // namespace
