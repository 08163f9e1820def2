#pragma once
// The Bookmark menu's commands and its jump items: Add, Update, Rename, Delete, the jump to a
// bookmark, More Bookmarks, and the copy of the jump items in the text area's popup menu.
#include <QString>
#include <functional>
#include <optional>
#include <string>

namespace qm {
class TDocFile;
}
class IPrompter;
class QAction;
class QMenu;
class TTextArea;
class TfrmBookmark;

// The menu items the commands fill and read; they belong to the window.
struct TBookmarkMenus {
  QMenu* Bookmark1 = nullptr;            // Add, Update, Rename, Delete, separator, jumps, More
  QAction* BookmarkSeparator = nullptr;  // the jump items follow it
  QAction* MoreBookmarks1 = nullptr;     // always the menu's last item
  QMenu* Bookmark2 = nullptr;            // the popup menu's copy
};

inline constexpr int kJumpItemLimit = 16;
// Jump items are told from the menu's fixed items by this start of their object name.
inline const QString kJumpItemPrefix = QStringLiteral("BookmarkMenuJump");

class TBookmarkCommands {
 public:
  TBookmarkCommands(TBookmarkMenus menus, TTextArea& text, TfrmBookmark& list, IPrompter& prompter);

  // The open document, or null.
  std::function<qm::TDocFile*()> CurrentDoc;
  // Runs after every change of the bookmark list: a changed list is an unsaved change.
  std::function<void()> OnChanged;
  // Shows the list dialog modally; true when it closed with OK. Runs the dialog by default.
  std::function<bool(TfrmBookmark&)> ShowList;
  // The window's command-state update, which ends with CopyBookmarkMenuToPopup. Without it
  // RefreshBookmarkMenu copies the menu itself.
  std::function<void()> UpdateCommandState;

  void Add1Click();
  void Update1Click();
  void Rename1Click();
  void Delete1Click();
  void MoreBookmarks1Click();
  // The jump item's tag is the bookmark's index: the caret moves to its position.
  void BookmarkOpenClick(const QAction& item);

  void RefreshBookmarkMenu();
  void ClearBookmarkMenu();
  void BuildBookmarkMenu();
  void CopyBookmarkMenuToPopup();

  static bool IsJumpItem(const QAction& item);

 private:
  // The list dialog with `caption` over the document's bookmarks; true on OK.
  bool RunList(const QString& caption, bool multi_select);
  // The name the user typed, cut to 16 characters with a message; nothing on Cancel.
  std::optional<std::string> AskName(const QString& prompt);
  void JumpTo(int index);
  void Changed();

  TBookmarkMenus menus_;
  TTextArea& text_;
  TfrmBookmark& list_;
  IPrompter& prompter_;
};
