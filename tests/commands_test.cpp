// The window's command table as the user meets it: every row an item in its place that runs
// its own row, tips and pictures on the speed bar, and keys that belong to the window but
// leave an edit box the keys it handles.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <set>

#include "app/Commands.h"
#include "support/MainWindowFixture.h"

namespace {

// Every item a user can reach: the menu bar's menus and their submenus, the context menu and
// the speed bar.
void AddReachable(const QWidget& place, QList<QAction*>& reached) {
  // Goes down through submenus by recursion. An item that opens a submenu is listed itself too,
  // before the items inside it.
  for (QAction* item : place.actions()) {
    reached.append(item);
    if (item->menu()) AddReachable(*item->menu(), reached);
  }
}

// The context menu and the speed bar do not hang from the menu bar, so they are walked separately.
QList<QAction*> Reachable(const TfrmQuillmere& window) {
  QList<QAction*> reached;
  AddReachable(*window.menuBar(), reached);
  AddReachable(*Find<QMenu>(window, "pmPopup"), reached);
  AddReachable(*Find<QToolBar>(window, kSpeedBar), reached);
  return reached;
}

// What panel 0 of the status bar shows, a tip included.
QString ShownInPanel0(const TfrmQuillmere& window) {
  // Takes the first label among the status bar's children for panel 0, so it depends on the order
  // in which the labels were made. It reads what is on the screen, which can differ from PanelText
  // while a tip is shown.
  return Status(window)->findChildren<QLabel*>().front()->text();
}

}  // namespace

class CommandTableTest : public MainWindowTest {};

TEST_F(CommandTableTest, EveryRowIsAnItemInItsPlaceThatRunsItsOwnRow) {
  auto window = Start();
  std::vector<std::string> ran;
  // Returning false keeps the row's handler from running, so the loop can trigger all the commands
  // without opening dialogs or closing the window. The watch notes which row was asked for.
  window->SetCommandWatch([&](const TCommand& command) {
    ran.push_back(command.Item);
    return false;
  });
  const QList<QAction*> reachable = Reachable(*window);
  std::set<std::string> names;
  for (const TCommand& row : TfrmQuillmere::Commands()) {
    SCOPED_TRACE(row.Item);
    EXPECT_TRUE(names.insert(row.Item).second) << "a second row of the item";
    QAction* item = Item(*window, row.Item);
    // Must stop the test here, since the item is dereferenced by the checks that follow.
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(Find<QWidget>(*window, row.Place)->actions().contains(item));
    EXPECT_TRUE(reachable.contains(item));
    EXPECT_FALSE(item->text().isEmpty());
    EXPECT_FALSE(item->statusTip().isEmpty());
    // A row with a Checked entry must give a checkable item, and a row without one must not.
    EXPECT_EQ(item->isCheckable(), row.Checked != nullptr);
    for (const QKeyCombination key : row.Keys) {
      // An entry equal to a default QKeyCombination stands for no key and is passed over.
      if (key != QKeyCombination()) {
        EXPECT_TRUE(item->shortcuts().contains(QKeySequence(key)));
      }
    }
    if (row.HasKeys()) {
      EXPECT_EQ(item->shortcutContext(), Qt::WindowShortcut);
    }

    ran.clear();
    // QAction::trigger does nothing on a disabled action. No document is open here, so items that
    // need one are enabled by hand first.
    item->setEnabled(true);
    item->trigger();
    // Compares the whole list, so an item wired to another row, to two rows or to none fails in
    // the same way.
    EXPECT_EQ(ran, std::vector<std::string>{row.Item});
  }
}

TEST_F(CommandTableTest, AWatchThatLetsTheRowGoRunsItsHandler) {
  auto window = Start();
  int watched = 0;
  // Counts the call and returns true, which lets the handler run, the opposite of the watch in the
  // test above.
  window->SetCommandWatch([&](const TCommand&) { return ++watched > 0; });
  Area(*window)->SetSelStart(0);
  Item(*window, "SelectAll1")->trigger();
  EXPECT_EQ(watched, 1);
  EXPECT_EQ(Area(*window)->SelLength(), Area(*window)->TextLength());
}

TEST_F(CommandTableTest, SpeedButtonsShowTheirKeyInTheTipAndMenuItemsTheirStatusTip) {
  auto window = Start();
  EXPECT_EQ(Item(*window, "JvSpeedItem3")->toolTip(), "Save (Ctrl+S)");
  EXPECT_EQ(Item(*window, "JvSpeedItem1")->toolTip(), "New (Ctrl+N)");
  EXPECT_EQ(Item(*window, "JvSpeedItem7")->toolTip(), "Corrector panel");
  auto* bar = Find<QToolBar>(*window, kSpeedBar);
  for (QAction* item : bar->actions()) {
    if (item->isSeparator()) continue;
    SCOPED_TRACE(item->objectName().toStdString());
    // The tip on the action is not enough; the button the tool bar made for it is what the mouse
    // meets.
    EXPECT_EQ(bar->widgetForAction(item)->toolTip(), item->toolTip());
  }

  // A menu item's status tip stands in panel 0 while the mouse is on it, then the path is back.
  window->LoadDocument(MakeBook("book.pdb"), 0);
  QAction* save_as = Item(*window, "SaveAs1");
  save_as->showStatusText(window.get());
  EXPECT_EQ(ShownInPanel0(*window), save_as->statusTip());
  // PanelText still gives the path while the tip is on the screen: the tip covers the panel and
  // does not overwrite its text.
  EXPECT_EQ(Status(*window)->PanelText(0), Q(Path("book.pdb")));
  // An event with an empty tip is how Qt says that the mouse has left the item.
  QStatusTipEvent gone{QString()};
  QApplication::sendEvent(window.get(), &gone);
  EXPECT_EQ(ShownInPanel0(*window), Q(Path("book.pdb")));
}

TEST_F(CommandTableTest, EverySpeedButtonHasAPictureWithoutAnIconTheme) {
  // The theme settings belong to the whole process, so they are kept here and put back at the end
  // for the tests that follow.
  const QStringList paths = QIcon::themeSearchPaths();
  const QString theme = QIcon::themeName();
  const QString fallback = QIcon::fallbackThemeName();
  QIcon::setThemeSearchPaths({});
  QIcon::setThemeName(QStringLiteral("quillmere-no-such-theme"));
  QIcon::setFallbackThemeName(QStringLiteral("quillmere-no-such-theme"));
  {
    // The window is made after the theme has been taken away, so its icons are set up without one,
    // and it is gone again before the old settings return.
    auto window = Start();
    auto* bar = Find<QToolBar>(*window, kSpeedBar);
    int buttons = 0;
    for (QAction* item : bar->actions()) {
      if (item->isSeparator()) continue;
      SCOPED_TRACE(item->objectName().toStdString());
      ++buttons;
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(item));
      ASSERT_NE(button, nullptr);
      EXPECT_FALSE(button->icon().isNull());
      // An icon that is not null can still have nothing to draw at a given size, so the picture
      // itself is asked for.
      EXPECT_FALSE(button->icon().pixmap(QSize(24, 24)).isNull());
    }
    // Fixes the number of buttons as well; a bar without any would otherwise pass the loop.
    EXPECT_EQ(buttons, 8);
  }
  QIcon::setThemeSearchPaths(paths);
  QIcon::setThemeName(theme);
  QIcon::setFallbackThemeName(fallback);
}

// The window has commands on the same keys as a line edit. While the box has the focus, select
// all, paste, undo and cut must act on the box and leave the book, its selection and its undo step
// alone.
TEST_F(CommandTableTest, TheCorrectorsBoxKeepsTheEditingKeysItHandles) {
  auto window = Start();
  QApplication::setActiveWindow(window.get());
  window->LoadDocument(MakeBook("book.pdb"), 0);
  window->SetEditMode(true);
  Type(*window, "x");  // something for the book's Ctrl+Z to undo
  Item(*window, "JvSpeedItem7")->trigger();
  TTextArea& book = *Area(*window);
  const std::string text = book.Text();
  // Gives the book a selection that a misdirected key would disturb: Ctrl+V or Ctrl+X would change
  // the text, and Ctrl+A would select more than these four characters.
  book.SetSelStart(6);
  book.SetSelLength(4);  // "line"
  QApplication::clipboard()->setText(QStringLiteral("ing"));

  QLineEdit& box = *Find<QComboBox>(*window, "edtHSkip")->lineEdit();
  box.setFocus();
  QTest::keyClicks(&box, "ed");
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(box.selectedText(), "ed");
  QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box.text(), "ing");
  // Undoes the paste, not the typing: "ing" had replaced the selected "ed", which now comes back.
  QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(box.text(), "ed");
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(box.text(), "");
  EXPECT_EQ(QApplication::clipboard()->text(), "ed");

  EXPECT_EQ(book.Text(), text);
  EXPECT_EQ(book.SelStart(), 6);
  EXPECT_EQ(book.SelLength(), 4);
  // The typed x can still be undone, so the Ctrl+Z above was not spent on the book.
  EXPECT_TRUE(book.document()->isUndoAvailable());

  // A key the box has no use for is still the window's.
  const int size = book.font().pointSize();
  QTest::keyClick(&box, Qt::Key_F11);
  EXPECT_EQ(book.font().pointSize(), size + 1);

  // And in the text area the same keys are the window's commands.
  book.setFocus();
  QTest::keyClick(&book, Qt::Key_Z, Qt::ControlModifier);
  // The x from the start of the test is gone and the book has its first text again, which also
  // shows that its undo step outlived the work in the box.
  EXPECT_EQ(book.Text(), kBookTextUtf8);
}

// The same promise for the Find dialog, which is a window of its own. Had Ctrl+A reached the main
// window, the book would now have a selection, so its caret and its empty selection are checked.
TEST_F(CommandTableTest, TheFindDialogsBoxKeepsItsKeys) {
  auto window = Start();
  QApplication::setActiveWindow(window.get());
  window->LoadDocument(MakeBook("book.pdb"), 0);
  TTextArea& book = *Area(*window);
  book.SetSelStart(3);
  Item(*window, "Find1")->trigger();
  auto* dialog = Find<QWidget>(*window, "dlgFind");
  QLineEdit& box = *dialog->findChild<QLineEdit*>(QStringLiteral("edFindWhat"));
  QTest::keyClicks(&box, "line");
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(box.selectedText(), "line");
  EXPECT_EQ(book.SelStart(), 3);
  EXPECT_EQ(book.SelLength(), 0);
  dialog->hide();
}
