#include "app/MainMenus.h"

#include <QIcon>
#include <QMenuBar>
#include <QToolBar>
#include <utility>

#include "widgets/CodePage.h"

namespace {

QMenu* AddMenu(QWidget* parent, QMenuBar* bar, const char* name, const QString& caption) {
  QMenu* menu = bar ? bar->addMenu(caption) : new QMenu(caption, parent);
  menu->setObjectName(QLatin1String(name));
  menu->menuAction()->setObjectName(QLatin1String(name));
  return menu;
}

// `icon` names the desktop theme's icon; without a theme the caption stands alone.
QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                 const char* icon = nullptr) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(QLatin1String(name));
  if (icon) item->setIcon(QIcon::fromTheme(QLatin1String(icon)));
  return item;
}

QAction* AddSeparator(QMenu* menu, const char* name) {
  QAction* item = menu->addSeparator();
  item->setObjectName(QLatin1String(name));
  return item;
}

QAction* AddSpeedItem(QToolBar* bar, const char* name, const QString& caption, const char* section,
                      const char* icon) {
  QAction* item = bar->addAction(QIcon::fromTheme(QLatin1String(icon)), caption);
  item->setObjectName(QLatin1String(name));
  item->setProperty("section", QLatin1String(section));
  return item;
}

void BuildFileMenu(QMenuBar* bar, TMenuItems& m) {
  m.File1 = AddMenu(nullptr, bar, "File1", QStringLiteral("&File"));
  AddItem(m.File1, "New1", QStringLiteral("&New"), "document-new");
  AddItem(m.File1, "Open1", QStringLiteral("&Open..."), "document-open");
  m.Save1 = AddItem(m.File1, "Save1", QStringLiteral("&Save"), "document-save");
  m.SaveAs1 = AddItem(m.File1, "SaveAs1", QStringLiteral("Save &As..."), "document-save-as");
  m.Close1 = AddItem(m.File1, "Close1", QStringLiteral("&Close"), "document-close");
  AddSeparator(m.File1, "N1");
  m.Print1 = AddItem(m.File1, "Print1", QStringLiteral("&Print..."), "document-print");
  m.Install1 = AddItem(m.File1, "Install1", QStringLiteral("&Install..."), "document-send");
  AddSeparator(m.File1, "N2");
  m.Properties1 =
      AddItem(m.File1, "Properties1", QStringLiteral("P&roperties..."), "document-properties");
  // The recent files go between these two separators.
  m.MRUSeparator = AddSeparator(m.File1, "MRUSeparator");
  AddSeparator(m.File1, "N8");
  AddItem(m.File1, "Exit1", QStringLiteral("E&xit"), "application-exit");
  for (QAction* item : {m.Save1, m.SaveAs1, m.Close1, m.Properties1}) item->setEnabled(false);
  m.MRUSeparator->setVisible(false);
}

void BuildEditMenu(QMenuBar* bar, TMenuItems& m) {
  m.Edit1 = AddMenu(nullptr, bar, "Edit1", QStringLiteral("&Edit"));
  m.Undo1 = AddItem(m.Edit1, "Undo1", QStringLiteral("&Undo"), "edit-undo");
  m.Redo1 = AddItem(m.Edit1, "Redo1", QStringLiteral("&Redo"), "edit-redo");
  AddSeparator(m.Edit1, "N10");
  m.Cut1 = AddItem(m.Edit1, "Cut1", QStringLiteral("Cu&t"), "edit-cut");
  m.Copy1 = AddItem(m.Edit1, "Copy1", QStringLiteral("&Copy"), "edit-copy");
  m.Paste1 = AddItem(m.Edit1, "Paste1", QStringLiteral("&Paste"), "edit-paste");
  AddSeparator(m.Edit1, "N3");
  AddItem(m.Edit1, "SelectAll1", QStringLiteral("Select &All"), "edit-select-all");
  AddSeparator(m.Edit1, "N9");
  m.WordWrap1 = AddItem(m.Edit1, "WordWrap1", QStringLiteral("WordWrap"));
  AddSeparator(m.Edit1, "N4");
  m.EditMode1 = AddItem(m.Edit1, "EditMode1", QStringLiteral("&Edit Mode"));
  m.WordWrap1->setCheckable(true);
  m.WordWrap1->setChecked(true);
  m.EditMode1->setCheckable(true);
}

void BuildOtherMenus(QMenuBar* bar, TMenuItems& m) {
  QMenu* search = AddMenu(nullptr, bar, "Search1", QStringLiteral("&Search"));
  AddItem(search, "Find1", QStringLiteral("&Find..."), "edit-find");
  AddItem(search, "Findnext1", QStringLiteral("Find &next"), "go-down-search");
  AddItem(search, "Replace1", QStringLiteral("&Replace..."), "edit-find-replace");

  m.mnuInsert = AddMenu(nullptr, bar, "mnuInsert", QStringLiteral("&Insert"));
  AddItem(m.mnuInsert, "mnuBookHeader", QStringLiteral("&Book header"));
  AddItem(m.mnuInsert, "mnuSplitter", QStringLiteral("Splitter"));
  m.mnuInsert->menuAction()->setVisible(false);

  QMenu* view = AddMenu(nullptr, bar, "mnuView", QStringLiteral("&View"));
  m.mnuInc = AddItem(view, "mnuInc", QStringLiteral("&Increase font size"), "zoom-in");
  m.mnuDec = AddItem(view, "mnuDec", QStringLiteral("&Decrease font size"), "zoom-out");
  m.mnuInverse = AddItem(view, "mnuInverse", QStringLiteral("Inverse &colors"));
  view->addSeparator();
  m.mnuCodePage = view->addMenu(QStringLiteral("Code &page"));
  m.mnuCodePage->setObjectName(QStringLiteral("mnuCodePage"));
  m.mnuCodePage->menuAction()->setObjectName(QStringLiteral("mnuCodePage"));
  for (const int number : qm::SupportedCodePages()) {
    QAction* item = m.mnuCodePage->addAction(qm::CodePageTitle(number));
    item->setObjectName(QStringLiteral("mnuCodePage%1").arg(number));
    item->setData(number);
    item->setCheckable(true);
  }

  QMenu* options = AddMenu(nullptr, bar, "Options1", QStringLiteral("&Options"));
  AddItem(options, "Font1", QStringLiteral("&Font..."), "preferences-desktop-font");
  AddItem(options, "Settings1", QStringLiteral("&Settings..."), "preferences-system");

  m.Bookmark1 = AddMenu(nullptr, bar, "Bookmark1", QStringLiteral("&Bookmark"));
  m.Add1 = AddItem(m.Bookmark1, "Add1", QStringLiteral("&Add..."), "bookmark-new");
  m.Update1 = AddItem(m.Bookmark1, "Update1", QStringLiteral("&Update..."));
  m.Rename1 = AddItem(m.Bookmark1, "Rename1", QStringLiteral("&Rename..."));
  m.Delete1 = AddItem(m.Bookmark1, "Delete1", QStringLiteral("&Delete..."));
  m.BookmarkSeparator = AddSeparator(m.Bookmark1, "BookmarkSeparator");
  m.MoreBookmarks1 = AddItem(m.Bookmark1, "MoreBookmarks1", QStringLiteral("More Bookmarks..."));
  m.BookmarkSeparator->setVisible(false);
  m.MoreBookmarks1->setVisible(false);

  QMenu* help = AddMenu(nullptr, bar, "Help1", QStringLiteral("&Help"));
  AddItem(help, "UserGuide1", QStringLiteral("&User Guide"), "help-contents");
  AddItem(help, "About1", QStringLiteral("&About..."), "help-about");
}

void BuildPopupMenu(QWidget* window, TMenuItems& m) {
  m.pmPopup = AddMenu(window, nullptr, "pmPopup", QString());
  m.Cut2 = AddItem(m.pmPopup, "Cut2", QStringLiteral("Cu&t"), "edit-cut");
  m.Copy2 = AddItem(m.pmPopup, "Copy2", QStringLiteral("&Copy"), "edit-copy");
  m.Paste2 = AddItem(m.pmPopup, "Paste2", QStringLiteral("&Paste"), "edit-paste");
  AddSeparator(m.pmPopup, "N5");
  QAction* find = AddItem(m.pmPopup, "Find2", QStringLiteral("&Find..."), "edit-find");
  AddSeparator(m.pmPopup, "N6");
  m.EditMode2 = AddItem(m.pmPopup, "EditMode2", QStringLiteral("&Edit Mode"));
  AddSeparator(m.pmPopup, "N7");
  m.Bookmark2 = m.pmPopup->addMenu(QStringLiteral("&Bookmark"));
  m.Bookmark2->setObjectName(QStringLiteral("Bookmark2"));
  m.Bookmark2->menuAction()->setObjectName(QStringLiteral("Bookmark2"));
  m.EditMode2->setCheckable(true);
  QObject::connect(find, &QAction::triggered, window->findChild<QAction*>("Find1"),
                   &QAction::trigger);
}

void BuildSpeedBar(QMainWindow& window, TMenuItems& m) {
  QToolBar* bar = window.addToolBar(QStringLiteral("JvSpeedBar1"));
  bar->setObjectName(QStringLiteral("JvSpeedBar1"));
  bar->setMovable(false);
  bar->setFloatable(false);
  // The caption stays beside the icon: a desktop without an icon theme still shows it.
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QAction* new_button =
      AddSpeedItem(bar, "JvSpeedItem1", QStringLiteral("New"), "File", "document-new");
  QAction* open_button =
      AddSpeedItem(bar, "JvSpeedItem2", QStringLiteral("Open"), "File", "document-open");
  m.JvSpeedItem3 =
      AddSpeedItem(bar, "JvSpeedItem3", QStringLiteral("Save"), "File", "document-save");
  m.JvSpeedItem8 =
      AddSpeedItem(bar, "JvSpeedItem8", QStringLiteral("Print"), "File", "document-print");
  bar->addSeparator();
  m.JvSpeedItem4 = AddSpeedItem(bar, "JvSpeedItem4", QStringLiteral("Find"), "Edit", "edit-find");
  m.JvSpeedItem5 =
      AddSpeedItem(bar, "JvSpeedItem5", QStringLiteral("Find next"), "Edit", "go-down-search");
  m.JvSpeedItem6 =
      AddSpeedItem(bar, "JvSpeedItem6", QStringLiteral("Replace"), "Edit", "edit-find-replace");
  m.JvSpeedItem7 = AddSpeedItem(bar, "JvSpeedItem7", QStringLiteral("Corrector panel"), "Edit",
                                "tools-check-spelling");

  // Each button but the corrector's runs the command of its menu item.
  const std::pair<QAction*, const char*> runs[] = {
      {new_button, "New1"},        {open_button, "Open1"},    {m.JvSpeedItem3, "Save1"},
      {m.JvSpeedItem8, "Print1"},  {m.JvSpeedItem4, "Find1"}, {m.JvSpeedItem5, "Findnext1"},
      {m.JvSpeedItem6, "Replace1"}};
  for (const auto& [button, item] : runs) {
    QObject::connect(button, &QAction::triggered, window.findChild<QAction*>(item),
                     &QAction::trigger);
  }
}

}  // namespace

TMenuItems BuildMainMenus(QMainWindow& window) {
  TMenuItems items{};
  window.menuBar()->setObjectName(QStringLiteral("mnuMainMenu"));
  BuildFileMenu(window.menuBar(), items);
  BuildEditMenu(window.menuBar(), items);
  BuildOtherMenus(window.menuBar(), items);
  BuildPopupMenu(&window, items);
  BuildSpeedBar(window, items);
  return items;
}
