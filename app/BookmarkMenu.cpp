// The places where the bookmark menus meet the window. The jump items themselves are built
// by the bookmark commands; until a document holds bookmarks there are none to show.
#include <QMenu>

#include "app/QuillmereUnit.h"

void TfrmQuillmere::RefreshBookmarkMenu() {
  ClearBookmarkMenu();
  UpdateCommandState();
}

void TfrmQuillmere::ClearBookmarkMenu() {
  BookmarkSeparator->setVisible(false);
  MoreBookmarks1->setVisible(false);
  CopyBookmarkMenuToPopup();
}

void TfrmQuillmere::CopyBookmarkMenuToPopup() {
  Bookmark2->clear();
  Bookmark2->menuAction()->setEnabled(!Bookmark2->isEmpty());
}
