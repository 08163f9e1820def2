#pragma once
// The bookmark menus: the jump items of the Bookmark menu, and their copy in the context
// menu's Bookmark submenu.
class QAction;
class QMenu;

class TBookmarkMenu {
 public:
  TBookmarkMenu(QMenu& menu, QAction& separator, QAction& more_bookmarks, QMenu& popup_copy);

  // Removes the jump items and More Bookmarks, and empties the popup copy.
  void ClearBookmarkMenu();
  // The popup copy shows what the Bookmark menu shows below its separator.
  void CopyBookmarkMenuToPopup();

 private:
  QMenu& menu_;
  QAction& separator_;
  QAction& more_bookmarks_;
  QMenu& popup_copy_;
};
