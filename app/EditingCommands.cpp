// The window's editing tools: bookmarks and their menus, the bookmark scan of a load, and
// the Insert menu. The logic is in tools/; these handlers apply it to the text area.
#include <QCoreApplication>
#include <QMenu>

#include "app/BookmarkMenu.h"
#include "app/OpenDocument.h"
#include "app/QuillmereUnit.h"
#include "app/SaveQuestion.h"
#include "app/TextArea.h"
#include "tools/BookmarkNames.h"
#include "tools/BookmarkScan.h"
#include "tools/TextInsertions.h"
#include "widgets/CodePage.h"

namespace {

constexpr char kBookmarkNameCaption[] = QT_TRANSLATE_NOOP("TfrmQuillmere", "Enter Bookmark Name");

}  // namespace

std::optional<std::string> TfrmQuillmere::AskBookmarkName(const QString& prompt) {
  const auto typed = prompter_.Input(tr(kBookmarkNameCaption), prompt, QString());
  if (!typed) return std::nullopt;
  // Measured in the book's bytes, which its record holds sixteen of.
  const auto name =
      qm::AskNameBytes(prompter_, *typed, document_->CodePage(), qm::kBookmarkNameLimit);
  if (!name) return std::nullopt;
  if (name->Truncated)
    prompter_.ShowMessage(tr("Bookmark names can be a maximum of %1 characters - truncating name.")
                              .arg(qm::kBookmarkNameLimit));
  return name->Bytes;
}

std::optional<int> TfrmQuillmere::ChooseOneBookmark(const QString& caption) {
  if (!dialogs_.ChooseBookmarks) return std::nullopt;
  const auto chosen =
      dialogs_.ChooseBookmarks(caption, document_->Doc().Bookmarks, document_->CodePage(), false);
  if (!chosen || chosen->empty()) return std::nullopt;
  return chosen->front();
}

void TfrmQuillmere::Add1Click() {
  if (!document_->IsOpen()) return;
  const auto name = AskBookmarkName(tr("Please enter a name for the new bookmark"));
  if (!name) return;
  document_->Doc().AddBookmark(*name, CaretInBookBytes());
  document_->MarkChanged();
  RefreshBookmarkMenu();
}

void TfrmQuillmere::Update1Click() {
  if (!document_->IsOpen()) return;
  const auto index = ChooseOneBookmark(tr("Update Bookmark"));
  if (!index) return;
  document_->Doc().SetBookmarkPosition(*index, CaretInBookBytes());
  document_->MarkChanged();
  UpdateCommandState();
}

void TfrmQuillmere::Rename1Click() {
  if (!document_->IsOpen()) return;
  const auto index = ChooseOneBookmark(tr("Rename Bookmark"));
  if (!index) return;
  const auto name = AskBookmarkName(tr("Please enter the new name for this bookmark"));
  if (!name) return;
  document_->Doc().RenameBookmark(*index, *name);
  document_->MarkChanged();
  RefreshBookmarkMenu();
}

void TfrmQuillmere::Delete1Click() {
  if (!document_->IsOpen() || !dialogs_.ChooseBookmarks) return;
  const auto chosen = dialogs_.ChooseBookmarks(tr("Delete Bookmark"), document_->Doc().Bookmarks,
                                               document_->CodePage(), true);
  if (!chosen) return;
  // From the last to the first, so the indexes still to come stay valid.
  std::vector<int> indexes = *chosen;
  std::sort(indexes.rbegin(), indexes.rend());
  for (int index : indexes) document_->Doc().DeleteBookmark(index);
  if (!indexes.empty()) document_->MarkChanged();
  RefreshBookmarkMenu();
}

void TfrmQuillmere::MoreBookmarks1Click() {
  if (!document_->IsOpen()) return;
  const auto index = ChooseOneBookmark(tr("Jump To Bookmark"));
  if (index) BookmarkOpenClick(*index);
}

void TfrmQuillmere::BookmarkOpenClick(int index) {
  if (!document_->IsOpen()) return;
  const auto& bookmarks = document_->Doc().Bookmarks;
  if (index < 0 || index >= static_cast<int>(bookmarks.size())) return;
  reText->SetSelStart(
      reText->PositionOfCodePageOffset(bookmarks[index].Position, document_->CodePage()));
}

void TfrmQuillmere::RefreshBookmarkMenu() {
  ClearBookmarkMenu();
  BuildBookmarkMenu();
  UpdateCommandState();
}

void TfrmQuillmere::ClearBookmarkMenu() {
  bookmark_menu_->ClearBookmarkMenu();
}

void TfrmQuillmere::BuildBookmarkMenu() {
  if (document_->IsOpen())
    bookmark_menu_->BuildBookmarkMenu(document_->Doc().Bookmarks, document_->CodePage());
}

void TfrmQuillmere::CopyBookmarkMenuToPopup() {
  bookmark_menu_->CopyBookmarkMenuToPopup();
}

int TfrmQuillmere::CaretInBookBytes() const {
  return reText->CodePageOffsetOf(reText->SelStart(), document_->CodePage());
}

void TfrmQuillmere::ScanBookmarks() {
  std::string text = reText->Text();
  const auto moved_caret = ScanBookmarksIn(text, reText->Utf8OffsetOf(reText->SelStart()));
  if (!moved_caret) return;
  // The text keeps its characters; a text file keeps its encoding and line ends.
  const bool modified = reText->Modified();
  reText->SetText(text);
  reText->SetModified(modified);
  reText->SetSelStart(reText->PositionOfUtf8(*moved_caret));
}

std::optional<int> TfrmQuillmere::ScanBookmarksIn(std::string& text, int caret) {
  // One pass over the characters and one hand-over of the result, not line-by-line edits.
  const qm::TCodePage& code_page = document_->CodePage();
  qm::TBookmarkScan scan = qm::ScanBookmarks(text, code_page, qm::TTextEncoding::Utf8);
  if (!scan.Found) return std::nullopt;
  const int moved_caret = qm::PositionAfterScan(scan, caret);
  text = std::move(scan.Text);
  // Names and places become the book's bytes, measured in one pass over the ascending places.
  qm::TDocFile& doc = document_->Doc();
  size_t measured_to = 0;
  size_t bytes_before = 0;
  for (const qm::TBookmark& bookmark : scan.Bookmarks) {
    const auto at = static_cast<size_t>(bookmark.Position);
    bytes_before +=
        code_page.EncodedSizeOfUtf8(std::string_view(text).substr(measured_to, at - measured_to));
    measured_to = at;
    std::string name;
    qm::TUnencodable unencodable;
    code_page.FromUtf8(bookmark.Name, name, unencodable);
    doc.AddBookmark(name, static_cast<int32_t>(bytes_before));
  }
  RefreshBookmarkMenu();
  return moved_caret;
}

void TfrmQuillmere::mnuBookHeaderClick() {
  if (reText->isReadOnly()) return;
  reText->SetSelText(qm::BookHeaderText());
}

void TfrmQuillmere::mnuSplitterClick() {
  // F8 reaches this item while the Insert menu is hidden; read-only text stays as it is.
  if (reText->isReadOnly()) return;
  if (reText->SelLength() == 0) {
    reText->SetSelText(qm::SplitterText());
  } else {
    reText->SetSelText(qm::HeadingSplitterText(reText->SelText()));
  }
}
