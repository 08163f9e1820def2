#pragma once
// The main menu, the text area's context menu and the speed bar, built from the command rows.
// Every item is created with its name as objectName, so tests find items by name; the window
// keeps the menus its parts fill and one item per row.
#include <QIcon>
#include <QMainWindow>
#include <span>
#include <vector>

#include "app/Commands.h"

class QAction;
class QMenu;

struct TMenuItems {
  QMenu *File1, *Edit1, *mnuInsert, *Bookmark1, *pmPopup, *Bookmark2;
  QMenu* mnuCodePage;  // an item per code page, its number as data
  QAction *MRUSeparator, *BookmarkSeparator, *MoreBookmarks1;
  std::vector<QAction*> Commands;  // the item of each row, in the rows' order
};

// Builds the menus into `window` (its menu bar, a popup menu and a tool bar), an item for each
// of `commands`, with its caption, tips, icon and keys; the window connects them.
TMenuItems BuildMainMenus(QMainWindow& window, std::span<const TCommand> commands);

// The desktop theme's icon of that name, else the picture bundled under it (null when neither
// has one).
QIcon CommandIcon(const char* name);
