// The window's controls: main menu, context menu, tool bar, text area, corrector panel,
// progress bar, status bar and the file dialogs' settings.
#include <QMenuBar>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/QuillmereUnit.h"
#include "app/StatusBar.h"
#include "app/TextArea.h"

// The menu owns the new action. The object name is the identifier under which findChild can look
// it up; unlike the caption, it is not the text shown.
QAction* TfrmQuillmere::AddItem(QMenu* menu, const char* name, const QString& caption) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(QLatin1String(name));
  return item;
}

QAction* TfrmQuillmere::AddSeparator(QMenu* menu, const char* name) {
  QAction* item = menu->addSeparator();
  item->setObjectName(QLatin1String(name));
  return item;
}

// Binds a menu or tool bar action to a method of the window. The method pointer is captured by
// value, as it is needed long after this call returns, and the method is run through RunCommand
// rather than straight from the signal. The signal also carries the checked state, which the
// lambda drops; a handler that wants it has to read the action.
void TfrmQuillmere::OnClick(QAction* item, void (TfrmQuillmere::*handler)()) {
  connect(item, &QAction::triggered, this,
          [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
}

// Menu and menu action get the same name: the action is what stands in the bar, so it is the one
// to hide or disable, while the menu holds the items. A search by name tells them apart by type,
// QMenu or QAction.
static QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& caption) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(QLatin1String(name));
  menu->menuAction()->setObjectName(QLatin1String(name));
  return menu;
}

// Must run before CreatePopupMenu and CreateSpeedBar, which connect their actions to the ones made
// here. The bar shows the menus in the order of these calls.
void TfrmQuillmere::CreateMainMenu() {
  menuBar()->setObjectName(QStringLiteral("mnuMainMenu"));
  CreateFileMenu();
  CreateEditMenu();
  CreateOtherMenus();
}

void TfrmQuillmere::CreateFileMenu() {
  File1 = AddMenu(menuBar(), "File1", QStringLiteral("&File"));
  New1 = AddItem(File1, "New1", QStringLiteral("&New"));
  Open1 = AddItem(File1, "Open1", QStringLiteral("&Open..."));
  Save1 = AddItem(File1, "Save1", QStringLiteral("&Save"));
  SaveAs1 = AddItem(File1, "SaveAs1", QStringLiteral("Save &As..."));
  Close1 = AddItem(File1, "Close1", QStringLiteral("&Close"));
  N1 = AddSeparator(File1, "N1");
  Print1 = AddItem(File1, "Print1", QStringLiteral("&Print..."));
  Install1 = AddItem(File1, "Install1", QStringLiteral("&Install..."));
  N2 = AddSeparator(File1, "N2");
  Properties1 = AddItem(File1, "Properties1", QStringLiteral("P&roperties..."));
  MRUSeparator = AddSeparator(File1, "MRUSeparator");
  N8 = AddSeparator(File1, "N8");
  Exit1 = AddItem(File1, "Exit1", QStringLiteral("E&xit"));
  for (QAction* item : {Save1, SaveAs1, Close1, Properties1}) item->setEnabled(false);
  // While this line is hidden only N8 stands between Properties and Exit.
  MRUSeparator->setVisible(false);

  // The signal is sent ahead of every opening of the menu, which gives File1Click the chance to
  // change items before they are shown.
  connect(File1, &QMenu::aboutToShow, this, [this] { RunCommand([this] { File1Click(); }); });
  OnClick(New1, &TfrmQuillmere::New1Click);
  OnClick(Open1, &TfrmQuillmere::Open1Click);
  OnClick(Save1, &TfrmQuillmere::Save1Click);
  OnClick(SaveAs1, &TfrmQuillmere::SaveAs1Click);
  OnClick(Close1, &TfrmQuillmere::Close1Click);
  OnClick(Install1, &TfrmQuillmere::Install1Click);
  OnClick(Properties1, &TfrmQuillmere::Properties1Click);
  OnClick(Exit1, &TfrmQuillmere::Exit1Click);
  // A shortcut opens no menu and so sends no aboutToShow; AddShortcut is therefore given
  // File1Click as well.
  AddShortcut(New1, Qt::CTRL | Qt::Key_N, &TfrmQuillmere::File1Click);
  AddShortcut(Open1, Qt::CTRL | Qt::Key_O, &TfrmQuillmere::File1Click);
  AddShortcut(Print1, Qt::CTRL | Qt::Key_P, &TfrmQuillmere::File1Click);
}

void TfrmQuillmere::CreateEditMenu() {
  Edit1 = AddMenu(menuBar(), "Edit1", QStringLiteral("&Edit"));
  Cut1 = AddItem(Edit1, "Cut1", QStringLiteral("Cu&t"));
  Copy1 = AddItem(Edit1, "Copy1", QStringLiteral("&Copy"));
  Paste1 = AddItem(Edit1, "Paste1", QStringLiteral("&Paste"));
  N3 = AddSeparator(Edit1, "N3");
  SelectAll1 = AddItem(Edit1, "SelectAll1", QStringLiteral("Select &All"));
  N9 = AddSeparator(Edit1, "N9");
  WordWrap1 = AddItem(Edit1, "WordWrap1", QStringLiteral("WordWrap"));
  N4 = AddSeparator(Edit1, "N4");
  EditMode1 = AddItem(Edit1, "EditMode1", QStringLiteral("&Edit Mode"));
  WordWrap1->setCheckable(true);
  // setChecked sends toggled but not triggered, so this first tick does not run WordWrap1Click,
  // whatever the order of the connections below.
  WordWrap1->setChecked(true);
  EditMode1->setCheckable(true);

  connect(Edit1, &QMenu::aboutToShow, this, [this] { RunCommand([this] { Edit1Click(); }); });
  OnClick(Cut1, &TfrmQuillmere::Cut1Click);
  OnClick(Copy1, &TfrmQuillmere::Copy1Click);
  OnClick(Paste1, &TfrmQuillmere::Paste1Click);
  OnClick(SelectAll1, &TfrmQuillmere::SelectAll1Click);
  // A checkable action flips its tick before it sends triggered, so the handlers of WordWrap1 and
  // EditMode1 find the new state.
  OnClick(WordWrap1, &TfrmQuillmere::WordWrap1Click);
  OnClick(EditMode1, &TfrmQuillmere::EditMode1Click);
  AddShortcut(Cut1, Qt::CTRL | Qt::Key_X, &TfrmQuillmere::Edit1Click);
  AddShortcut(Copy1, Qt::CTRL | Qt::Key_C, &TfrmQuillmere::Edit1Click);
  AddShortcut(Paste1, Qt::CTRL | Qt::Key_V, &TfrmQuillmere::Edit1Click);
  AddShortcut(SelectAll1, Qt::CTRL | Qt::Key_A, &TfrmQuillmere::Edit1Click);
  AddShortcut(EditMode1, Qt::Key_F5, &TfrmQuillmere::Edit1Click);
}

void TfrmQuillmere::CreateOtherMenus() {
  // Find next has no menu shortcut: Ctrl+N belongs to New, and F3 works in the text area.
  Search1 = AddMenu(menuBar(), "Search1", QStringLiteral("&Search"));
  Find1 = AddItem(Search1, "Find1", QStringLiteral("&Find..."));
  Findnext1 = AddItem(Search1, "Findnext1", QStringLiteral("Find &next"));
  Replace1 = AddItem(Search1, "Replace1", QStringLiteral("&Replace..."));
  AddShortcut(Find1, Qt::CTRL | Qt::Key_F);

  mnuInsert = AddMenu(menuBar(), "mnuInsert", QStringLiteral("&Insert"));
  mnuBookHeader = AddItem(mnuInsert, "mnuBookHeader", QStringLiteral("&Book header"));
  mnuSplitter = AddItem(mnuInsert, "mnuSplitter", QStringLiteral("Splitter"));
  // The menu's action is its title in the bar; hiding it takes the whole Insert menu out of the
  // bar while the items stay in place.
  mnuInsert->menuAction()->setVisible(false);
  AddShortcut(mnuSplitter, Qt::Key_F8);

  mnuView = AddMenu(menuBar(), "mnuView", QStringLiteral("&View"));
  mnuInc = AddItem(mnuView, "mnuInc", QStringLiteral("&Increase font size"));
  mnuDec = AddItem(mnuView, "mnuDec", QStringLiteral("&Decrease font size"));
  mnuInverse = AddItem(mnuView, "mnuInverse", QStringLiteral("Inverse &colors"));
  OnClick(mnuInc, &TfrmQuillmere::mnuIncClick);
  OnClick(mnuDec, &TfrmQuillmere::mnuDecClick);
  OnClick(mnuInverse, &TfrmQuillmere::mnuInverseClick);
  AddShortcut(mnuInc, Qt::Key_F11);
  AddShortcut(mnuDec, Qt::Key_F12);
  AddShortcut(mnuInverse, Qt::CTRL | Qt::Key_F12);

  Options1 = AddMenu(menuBar(), "Options1", QStringLiteral("&Options"));
  Font1 = AddItem(Options1, "Font1", QStringLiteral("&Font..."));
  Settings1 = AddItem(Options1, "Settings1", QStringLiteral("&Settings..."));
  OnClick(Font1, &TfrmQuillmere::Font1Click);
  OnClick(Settings1, &TfrmQuillmere::Settings1Click);

  Bookmark1 = AddMenu(menuBar(), "Bookmark1", QStringLiteral("&Bookmark"));
  Add1 = AddItem(Bookmark1, "Add1", QStringLiteral("&Add..."));
  Update1 = AddItem(Bookmark1, "Update1", QStringLiteral("&Update..."));
  Rename1 = AddItem(Bookmark1, "Rename1", QStringLiteral("&Rename..."));
  Delete1 = AddItem(Bookmark1, "Delete1", QStringLiteral("&Delete..."));
  BookmarkSeparator = AddSeparator(Bookmark1, "BookmarkSeparator");
  MoreBookmarks1 = AddItem(Bookmark1, "MoreBookmarks1", QStringLiteral("More Bookmarks..."));
  BookmarkSeparator->setVisible(false);
  MoreBookmarks1->setVisible(false);

  Help1 = AddMenu(menuBar(), "Help1", QStringLiteral("&Help"));
  About1 = AddItem(Help1, "About1", QStringLiteral("&About..."));
  OnClick(About1, &TfrmQuillmere::About1Click);
}

// Builds the text area's context menu as a child of the window, which deletes it. Its editing
// items share the handlers of the Edit menu, so a change to Cut1Click, say, affects both places.
// The items are separate actions, though: enabling or ticking one of a pair leaves the other as it
// was.
void TfrmQuillmere::CreatePopupMenu() {
  pmPopup = new QMenu(this);
  pmPopup->setObjectName(QStringLiteral("pmPopup"));
  Cut2 = AddItem(pmPopup, "Cut2", QStringLiteral("Cu&t"));
  Copy2 = AddItem(pmPopup, "Copy2", QStringLiteral("&Copy"));
  Paste2 = AddItem(pmPopup, "Paste2", QStringLiteral("&Paste"));
  N5 = AddSeparator(pmPopup, "N5");
  Find2 = AddItem(pmPopup, "Find2", QStringLiteral("&Find..."));
  N6 = AddSeparator(pmPopup, "N6");
  EditMode2 = AddItem(pmPopup, "EditMode2", QStringLiteral("&Edit Mode"));
  N7 = AddSeparator(pmPopup, "N7");
  Bookmark2 = pmPopup->addMenu(QStringLiteral("&Bookmark"));
  Bookmark2->setObjectName(QStringLiteral("Bookmark2"));
  Bookmark2->menuAction()->setObjectName(QStringLiteral("Bookmark2"));
  EditMode2->setCheckable(true);

  OnClick(Cut2, &TfrmQuillmere::Cut1Click);
  OnClick(Copy2, &TfrmQuillmere::Copy1Click);
  OnClick(Paste2, &TfrmQuillmere::Paste1Click);
  // Needs Find1 to exist already. Triggering it makes this item do whatever is connected to Find1,
  // with no handler named here.
  connect(Find2, &QAction::triggered, Find1, &QAction::trigger);
  // A click flips the tick of EditMode2 alone before EditMode1Click runs, so the two ticks agree
  // only if code sets them.
  OnClick(EditMode2, &TfrmQuillmere::EditMode1Click);
}

// The section goes into a dynamic property, a string kept on the action under the key "section"
// for others to read back with property().
static QAction* AddSpeedItem(QToolBar* bar, const char* name, const QString& caption,
                             const char* section) {
  QAction* item = bar->addAction(caption);
  item->setObjectName(QLatin1String(name));
  item->setProperty("section", QLatin1String(section));
  return item;
}

void TfrmQuillmere::CreateSpeedBar() {
  JvSpeedBar1 = addToolBar(QStringLiteral("JvSpeedBar1"));
  JvSpeedBar1->setObjectName(QStringLiteral("JvSpeedBar1"));
  JvSpeedBar1->setMovable(false);
  JvSpeedBar1->setFloatable(false);
  // The buttons are given no icons, so the text is all there is to show.
  JvSpeedBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  JvSpeedItem1 = AddSpeedItem(JvSpeedBar1, "JvSpeedItem1", QStringLiteral("New"), "File");
  JvSpeedItem2 = AddSpeedItem(JvSpeedBar1, "JvSpeedItem2", QStringLiteral("Open"), "File");
  JvSpeedItem3 = AddSpeedItem(JvSpeedBar1, "JvSpeedItem3", QStringLiteral("Save"), "File");
  // JvSpeedItem8 comes fourth: the place on the bar follows the order of these calls, not the
  // numbers.
  JvSpeedItem8 = AddSpeedItem(JvSpeedBar1, "JvSpeedItem8", QStringLiteral("Print"), "File");
  JvSpeedBar1->addSeparator();
  JvSpeedItem4 = AddSpeedItem(JvSpeedBar1, "JvSpeedItem4", QStringLiteral("Find"), "Edit");
  JvSpeedItem5 = AddSpeedItem(JvSpeedBar1, "JvSpeedItem5", QStringLiteral("Find next"), "Edit");
  JvSpeedItem6 = AddSpeedItem(JvSpeedBar1, "JvSpeedItem6", QStringLiteral("Replace"), "Edit");
  JvSpeedItem7 =
      AddSpeedItem(JvSpeedBar1, "JvSpeedItem7", QStringLiteral("Corrector panel"), "Edit");

  // Each button runs the command of its menu item.
  const std::pair<QAction*, QAction*> runs[] = {{JvSpeedItem1, New1},    {JvSpeedItem2, Open1},
                                                {JvSpeedItem3, Save1},   {JvSpeedItem8, Print1},
                                                {JvSpeedItem4, Find1},   {JvSpeedItem5, Findnext1},
                                                {JvSpeedItem6, Replace1}};
  // The table holds the pointers as they are now, so the menu items must exist already.
  for (const auto& [button, item] : runs)
    connect(button, &QAction::triggered, item, &QAction::trigger);
  // No menu item is paired with this button, so it gets a handler of its own.
  OnClick(JvSpeedItem7, &TfrmQuillmere::JvSpeedItem7Click);
}

// Stacks text area, corrector panel and progress bar in one column, with the status bar below.
// Only the text area stretches, and hidden widgets take no room: in a client area 600 pixels high
// the text has 600, with the panel open 510, and with the progress bar as well 497.
void TfrmQuillmere::CreateClientArea() {
  auto* client = new QWidget(this);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  reText = new TTextArea(client);
  reText->setObjectName(QStringLiteral("reText"));
  // The size is in points; Qt substitutes another font where this one is not installed.
  reText->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  reText->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(reText, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    RunCommand([this] { pmPopupPopup(); });
    // A scroll area gives this position relative to its viewport, so the viewport does the
    // mapping. The call returns at once, without waiting for a choice.
    pmPopup->popup(reText->viewport()->mapToGlobal(at));
  });
  layout->addWidget(reText, 1);

  JvPCEdit = new QTabWidget(client);
  JvPCEdit->setObjectName(QStringLiteral("JvPCEdit"));
  JvPCEdit->setFixedHeight(90);
  JvPCEdit->hide();
  layout->addWidget(JvPCEdit);

  prProgress = new QProgressBar(client);
  prProgress->setObjectName(QStringLiteral("prProgress"));
  prProgress->setFixedHeight(13);
  prProgress->setRange(0, 100);
  prProgress->setTextVisible(false);
  prProgress->hide();
  layout->addWidget(prProgress);
  setCentralWidget(client);

  sbStatus = new TStatusBar(this);
  sbStatus->setObjectName(QStringLiteral("sbStatus"));
  setStatusBar(sbStatus);
  connect(sbStatus, &TStatusBar::Resized, this,
          [this] { RunCommand([this] { sbStatusResize(); }); });
  connect(sbStatus, &TStatusBar::MouseDown, this,
          [this](int x) { RunCommand([this, x] { sbStatusMouseDown(x); }); });
}

void TfrmQuillmere::CreateFileDialogs() {
  // Patterns in both cases: file names on this system are case-sensitive.
  dlgOpen.Caption = QStringLiteral("Open");
  // Two semicolons part the entries. In each, Qt reads the patterns from the last parentheses,
  // separated by spaces; the first pair, with its comma, is only part of the label.
  dlgOpen.Filter = QStringLiteral(
      "Doc files (*.PDB, *.PRC) (*.pdb *.prc *.PDB *.PRC);;Text files (*.TXT) (*.txt *.TXT)");
  dlgSave.Caption = QStringLiteral("Save As");
  dlgSave.Filter = QStringLiteral(
      "Doc file (*.PDB, *.PRC) (*.pdb *.prc *.PDB *.PRC);;Text file (*.TXT) (*.txt *.TXT)");
  dlgSave.DefaultSuffix = QStringLiteral("pdb");
}
