/*
 * Fills the Bookmark menu with jump items and mirrors them, with More Bookmarks, into a submenu of
 * the context menu. After a change of the list the owner clears the menu and then builds it again.
 * A click hands the bookmark's index to jump_, and the jump itself is the callback's work.
 */
#include "app/BookmarkMenu.h"

#include <QMenu>
#include <algorithm>

#include "widgets/CodePage.h"

namespace {

constexpr char kJumpItemPrefix[] = "BookmarkMenuJump";

}  // namespace

TBookmarkMenu::TBookmarkMenu(QMenu& menu, QAction& separator, QAction& more_bookmarks,
                             QMenu& popup_copy, std::function<void(int)> jump)
    : menu_(menu),
      separator_(separator),
      more_bookmarks_(more_bookmarks),
      popup_copy_(popup_copy),
      jump_(std::move(jump)) {}

bool TBookmarkMenu::IsJumpItem(const QAction* item) {
  return item->objectName().startsWith(QLatin1String(kJumpItemPrefix));
}

void TBookmarkMenu::ClearBookmarkMenu() {
  for (QAction* item : menu_.actions()) {
    if (IsJumpItem(item)) delete item;
  }
  separator_.setVisible(false);
  more_bookmarks_.setVisible(false);
  CopyBookmarkMenuToPopup();
}

void TBookmarkMenu::BuildBookmarkMenu(const std::vector<qm::TBookmark>& bookmarks,
                                      const qm::TCodePage& code_page) {
  const int count = static_cast<int>(bookmarks.size());
  separator_.setVisible(count > 0);
  // With 16 bookmarks all have items of their own; a 17th brings More Bookmarks into view.
  more_bookmarks_.setVisible(count > kJumpItems);
  for (int index = 0; index < std::min(count, kJumpItems); ++index) {
    // A name shows as it is: an ampersand is no access key here.
    auto* item = new QAction(
        qm::DecodeBytes(bookmarks[index].Name, code_page).replace('&', QStringLiteral("&&")),
        &menu_);
    item->setObjectName(QStringLiteral("%1%2").arg(kJumpItemPrefix).arg(index, 3, 10, QChar('0')));
    item->setData(index);
    // The index is fixed when the item is made, so a list that lost or gained bookmarks needs a
    // rebuild.
    QObject::connect(item, &QAction::triggered, &menu_, [this, index] { jump_(index); });
    menu_.insertAction(&more_bookmarks_, item);
  }
  CopyBookmarkMenuToPopup();
}

void TBookmarkMenu::CopyBookmarkMenuToPopup() {
  popup_copy_.clear();
  const QList<QAction*> items = menu_.actions();
  for (qsizetype i = items.indexOf(&separator_); i >= 0 && i < items.size(); ++i) {
    QAction* item = items[i];
    const bool jump = IsJumpItem(item);
    // The separator is not copied, and More Bookmarks follows only behind a jump item, so no
    // bookmarks means an empty, disabled submenu.
    if (!jump && (popup_copy_.isEmpty() || item == &separator_)) continue;
    QAction* copy = popup_copy_.addAction(item->text());
    copy->setData(item->data());
    copy->setVisible(item->isVisible());
    copy->setEnabled(item->isEnabled());
    // A copy fires the original, whose own handler then runs; the connection ends when the
    // original is deleted.
    QObject::connect(copy, &QAction::triggered, item, &QAction::trigger);
  }
  popup_copy_.menuAction()->setEnabled(!popup_copy_.isEmpty());
}
