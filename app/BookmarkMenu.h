#pragma once
// The bookmark menus: the jump items of the Bookmark menu for the first sixteen bookmarks,
// More Bookmarks beyond them, and the copy of that part in the context menu's Bookmark
// submenu.
#include <functional>
#include <vector>

#include "ebook/DocFile.h"

class QAction;
class QMenu;

class TBookmarkMenu {
 public:
  // `jump` runs for a jump item (and its copy) with the bookmark's index; the copy of More
  // Bookmarks triggers `more_bookmarks`.
  TBookmarkMenu(QMenu& menu, QAction& separator, QAction& more_bookmarks, QMenu& popup_copy,
                std::function<void(int index)> jump);

  // Removes the jump items and hides the separator and More Bookmarks.
  void ClearBookmarkMenu();
  // Jump items for `bookmarks`, right behind the separator; runs after ClearBookmarkMenu.
  void BuildBookmarkMenu(const std::vector<qm::TBookmark>& bookmarks,
                         const qm::TCodePage& code_page);
  // The context menu's submenu copies the jump items and More Bookmarks; enabled when not empty.
  void CopyBookmarkMenuToPopup();

  static constexpr int kJumpItems = 16;

 private:
  static bool IsJumpItem(const QAction* item);

  QMenu& menu_;
  QAction& separator_;
  QAction& more_bookmarks_;
  QMenu& popup_copy_;
  std::function<void(int)> jump_;
};
