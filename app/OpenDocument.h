#pragma once
// The open document: the Doc file object (or none), the window's edit mode and word wrap,
// and whether anything of it is unsaved: its text or its bookmark list.
#include <functional>
#include <memory>

#include "ebook/DocFile.h"

class IPrompter;
class TTextArea;

class TOpenDocument {
 public:
  explicit TOpenDocument(TTextArea& text) : text_(text) {}

  bool IsOpen() const { return doc_ != nullptr; }
  qm::TDocFile& Doc() { return *doc_; }
  const qm::TDocFile* Get() const { return doc_.get(); }
  void Open(std::unique_ptr<qm::TDocFile> doc);
  void Forget();

  // Unsaved changes: the text, or the bookmarks since the last load or save.
  bool Modified() const;
  void MarkSaved();
  void SetBookmarksChanged() { bookmarks_changed_ = true; }

  // The save question of every path that closes the document. Yes saves through `save`;
  // false when the document must stay open (Cancel, or a save that did not happen).
  bool ConfirmClose(IPrompter& prompter, const std::function<void()>& save);

  // Properties of the window, kept across documents.
  bool EditModeOn = false;
  bool WordWrapOn = true;

 private:
  TTextArea& text_;
  std::unique_ptr<qm::TDocFile> doc_;
  bool bookmarks_changed_ = false;
};
