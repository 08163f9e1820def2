#pragma once
// The main menu, the text area's context menu and the speed bar. Every item is created with
// its name as objectName, so handlers are connected and tests find items by name; the window
// keeps only the items whose state it drives.
#include <QMainWindow>

class QAction;
class QMenu;
class QToolBar;

struct TMenuItems {
  QMenu *File1, *Edit1, *mnuInsert, *Bookmark1, *pmPopup, *Bookmark2;
  QAction *Save1, *SaveAs1, *Close1, *Print1, *Install1, *Properties1, *MRUSeparator;
  QAction *Undo1, *Redo1, *Cut1, *Copy1, *Paste1, *WordWrap1, *EditMode1;
  QAction *Cut2, *Copy2, *Paste2, *EditMode2;
  QAction *Add1, *Update1, *Rename1, *Delete1, *BookmarkSeparator, *MoreBookmarks1;
  QAction *mnuInc, *mnuDec, *mnuInverse;
  QMenu* mnuCodePage;  // an item per code page, its number as data
  QAction *JvSpeedItem3, *JvSpeedItem4, *JvSpeedItem5, *JvSpeedItem6, *JvSpeedItem7, *JvSpeedItem8;
};

// Builds the menus into `window` (its menu bar, a popup menu and a tool bar). Tool buttons
// and the popup's Find trigger their menu items; the window connects the rest by name.
TMenuItems BuildMainMenus(QMainWindow& window);
