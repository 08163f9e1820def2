#include "app/BookmarkMenu.h"

#include <QMenu>

TBookmarkMenu::TBookmarkMenu(QMenu& menu, QAction& separator, QAction& more_bookmarks,
                             QMenu& popup_copy)
    : menu_(menu),
      separator_(separator),
      more_bookmarks_(more_bookmarks),
      popup_copy_(popup_copy) {}

void TBookmarkMenu::ClearBookmarkMenu() {
  separator_.setVisible(false);
  more_bookmarks_.setVisible(false);
  CopyBookmarkMenuToPopup();
}

void TBookmarkMenu::CopyBookmarkMenuToPopup() {
  popup_copy_.clear();
  popup_copy_.menuAction()->setEnabled(!popup_copy_.isEmpty());
}
