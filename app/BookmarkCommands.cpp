/*
 * Runs the bookmark commands on the open document and keeps the Bookmark menu and its popup copy
 * in step with the list. Commands that work on an existing bookmark take it from one shared
 * dialog, whose row number serves as the index into doc->Bookmarks. Changes are reported through
 * OnChanged, and the menus are rebuilt where names or indexes can change. Jumps from a menu or the
 * dialog end in JumpTo, which moves the caret. CurrentDoc must be set before a click method runs.
 */
#include "app/BookmarkCommands.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

#include "app/CodePage.h"
#include "app/Prompter.h"
#include "app/TextArea.h"
#include "dialogs/frmBookmarkUnit.h"
#include "ebook/DocFile.h"
#include "tools/BookmarkNames.h"

namespace {

const QString kNameCaption = QStringLiteral("Enter Bookmark Name");

// A name shows as it is: '&' would mark an access key and a tab would start a shortcut text.
QString MenuCaption(const std::string& name) {
  QString caption = qm::AnsiToQString(name);
  // Two ampersands show as one, so "Q&A" becomes "Q&&A" here and reads "Q&A" in the menu.
  caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
  caption.replace(QLatin1Char('\t'), QLatin1Char(' '));
  return caption;
}

}  // namespace

TBookmarkCommands::TBookmarkCommands(TBookmarkMenus menus, TTextArea& text, TfrmBookmark& list,
                                     IPrompter& prompter)
    : ShowList([](TfrmBookmark& dialog) { return dialog.exec() == QDialog::Accepted; }),
      menus_(menus),
      text_(text),
      list_(list),
      prompter_(prompter) {}

bool TBookmarkCommands::IsJumpItem(const QAction& item) {
  return item.objectName().left(kJumpItemPrefix.size()) == kJumpItemPrefix;
}

void TBookmarkCommands::Changed() {
  if (OnChanged) OnChanged();
}

// The caller must have checked that a document is open, since doc is used here without a test.
// Names go in by list order, so a selected row is the bookmark's index.
bool TBookmarkCommands::RunList(const QString& caption, bool multi_select) {
  const qm::TDocFile* doc = CurrentDoc();
  list_.setWindowTitle(caption);
  QStringList names;
  for (const qm::TBookmark& b : doc->Bookmarks) names << qm::AnsiToQString(b.Name);
  list_.FillBookmarkList(names);
  list_.SetMultiSelect(multi_select);
  const bool ok = ShowList(list_);
  list_.SetMultiSelect(false);
  return ok;
}

std::optional<std::string> TBookmarkCommands::AskName(const QString& prompt) {
  const std::optional<QString> typed = prompter_.Input(kNameCaption, prompt, QString());
  // Only a cancelled prompt gives nullopt; an empty entry goes on to the length limit like other
  // text.
  if (!typed) return std::nullopt;
  qm::TLimitedName name = qm::LimitBookmarkName(qm::QStringToAnsi(*typed));
  if (name.Truncated) prompter_.ShowMessage(QString::fromStdString(qm::kBookmarkNameTooLong));
  return std::move(name.Name);
}

void TBookmarkCommands::Add1Click() {
  qm::TDocFile* doc = CurrentDoc();
  if (!doc) return;
  const auto name = AskName(QStringLiteral("Please enter a name for the new bookmark"));
  if (!name) return;
  doc->AddBookmark(*name, text_.SelStart());
  Changed();
  RefreshBookmarkMenu();
}

void TBookmarkCommands::Update1Click() {
  qm::TDocFile* doc = CurrentDoc();
  if (!doc || !RunList(QStringLiteral("Update Bookmark"), false)) return;
  const int index = list_.SelectedIndex();
  if (index < 0) return;
  doc->SetBookmarkPosition(index, text_.SelStart());
  // Jump items hold an index and not a position, so JumpTo finds the new position without a
  // rebuild of the menu.
  Changed();
}

void TBookmarkCommands::Rename1Click() {
  qm::TDocFile* doc = CurrentDoc();
  if (!doc || !RunList(QStringLiteral("Rename Bookmark"), false)) return;
  const int index = list_.SelectedIndex();
  if (index < 0) return;
  const auto name = AskName(QStringLiteral("Please enter the new name for this bookmark"));
  if (!name) return;
  doc->RenameBookmark(index, *name);
  Changed();
  RefreshBookmarkMenu();
}

void TBookmarkCommands::Delete1Click() {
  qm::TDocFile* doc = CurrentDoc();
  if (!doc || !RunList(QStringLiteral("Delete Bookmark"), true)) return;
  // The backward loop relies on ascending indexes: with 1 and 3 selected, 3 goes first. Deleting 1
  // first would turn the old 3 into 2.
  const std::vector<int> selected = list_.SelectedIndexes();
  // From the last, so the indexes still to come stay valid.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) doc->DeleteBookmark(*it);
  if (!selected.empty()) Changed();
  RefreshBookmarkMenu();
}

void TBookmarkCommands::MoreBookmarks1Click() {
  if (!CurrentDoc() || !RunList(QStringLiteral("Jump To Bookmark"), false)) return;
  const int index = list_.SelectedIndex();
  if (index >= 0) JumpTo(index);
}

void TBookmarkCommands::BookmarkOpenClick(const QAction& item) {
  JumpTo(item.data().toInt());
}

void TBookmarkCommands::JumpTo(int index) {
  const qm::TDocFile* doc = CurrentDoc();
  // A menu item keeps the index it was built with, so the index is checked against the list as it
  // is now; one past the end does nothing.
  if (!doc || index < 0 || index >= static_cast<int>(doc->Bookmarks.size())) return;
  text_.SetSelStart(doc->Bookmarks[static_cast<size_t>(index)].Position);
}

void TBookmarkCommands::RefreshBookmarkMenu() {
  // Building only inserts, so the old jump items must go first or they would appear twice.
  ClearBookmarkMenu();
  BuildBookmarkMenu();
  if (UpdateCommandState) {
    UpdateCommandState();
  } else {
    CopyBookmarkMenuToPopup();
  }
}

void TBookmarkCommands::ClearBookmarkMenu() {
  // actions() returns the list by value, so deleting an item, which also takes it out of the menu,
  // does not disturb the loop.
  for (QAction* item : menus_.Bookmark1->actions()) {
    if (IsJumpItem(*item)) delete item;
  }
  menus_.BookmarkSeparator->setVisible(false);
  menus_.MoreBookmarks1->setVisible(false);
  CopyBookmarkMenuToPopup();
}

void TBookmarkCommands::BuildBookmarkMenu() {
  const qm::TDocFile* doc = CurrentDoc ? CurrentDoc() : nullptr;
  const int count = doc ? static_cast<int>(doc->Bookmarks.size()) : 0;
  menus_.BookmarkSeparator->setVisible(count > 0);
  menus_.MoreBookmarks1->setVisible(count > kJumpItemLimit);
  for (int index = 0; index < std::min(count, kJumpItemLimit); ++index) {
    auto* item =
        new QAction(MenuCaption(doc->Bookmarks[static_cast<size_t>(index)].Name), menus_.Bookmark1);
    item->setObjectName(kJumpItemPrefix + QString::number(index).rightJustified(3, u'0'));
    item->setData(index);
    QObject::connect(item, &QAction::triggered, item, [this, item] { BookmarkOpenClick(*item); });
    // Each item goes in ahead of More Bookmarks and so behind the one inserted before it, which
    // keeps the list's order.
    menus_.Bookmark1->insertAction(menus_.MoreBookmarks1, item);
  }
  CopyBookmarkMenuToPopup();
}

void TBookmarkCommands::CopyBookmarkMenuToPopup() {
  QMenu* popup = menus_.Bookmark2;
  popup->clear();
  const QList<QAction*> items = menus_.Bookmark1->actions();
  for (qsizetype i = items.indexOf(menus_.BookmarkSeparator); i >= 0 && i < items.size(); ++i) {
    const QAction* item = items[i];
    const bool jump = IsJumpItem(*item);
    // Until a first jump item is copied, the separator and More Bookmarks are passed over. A
    // document without bookmarks thus leaves the popup empty, and its menu entry is disabled
    // below.
    if (popup->isEmpty() && !jump) continue;
    auto* copy = new QAction(item->text(), popup);
    copy->setData(item->data());
    copy->setVisible(item->isVisible());
    copy->setEnabled(item->isEnabled());
    if (jump) {
      QObject::connect(copy, &QAction::triggered, copy, [this, copy] { BookmarkOpenClick(*copy); });
    } else if (item == menus_.MoreBookmarks1) {
      QObject::connect(copy, &QAction::triggered, copy, [this] { MoreBookmarks1Click(); });
    }
    popup->addAction(copy);
  }
  popup->menuAction()->setEnabled(!popup->isEmpty());
}
