/*
 * Holds the one open document together with the facts about the file behind it, and decides when
 * it may be closed. Opening or forgetting a document resets those facts, so the title, own file
 * and save-as-only flag are to be set after Open. The text area and this object each keep a
 * changed flag, and both must be clear for a silent close.
 */
#include "app/OpenDocument.h"

#include <QCoreApplication>

#include "app/FileNames.h"
#include "app/TextArea.h"
#include "widgets/CodePage.h"
#include "widgets/Prompter.h"

void TOpenDocument::Open(std::unique_ptr<qm::TDocFile> doc) {
  doc_ = std::move(doc);
  ForgetFileFacts();
}

void TOpenDocument::Forget() {
  doc_.reset();
  ForgetFileFacts();
}

void TOpenDocument::ForgetFileFacts() {
  changed_ = false;
  TitleFromFileName.clear();
  OwnFile.clear();
  OwnFileIsText = false;
  SaveAsOnly = false;
}

void TOpenDocument::NameFromTitle() {
  doc_->Header.Name = qm::NameBytes(TitleFromFileName, CodePage(), qm::kDatabaseNameLength).Bytes;
}

bool TOpenDocument::SavesAsText(const std::string& file_name) const {
  // An e-book opened from "notes.txt" is written back as an e-book, though the name alone would
  // say text.
  if (!OwnFile.empty() && SameFile(file_name, OwnFile)) return OwnFileIsText;
  return IsTextFileName(file_name);
}

void TOpenDocument::SavedTo(const std::string& file_name, bool as_text) {
  OwnFile = file_name;
  OwnFileIsText = as_text;
  SaveAsOnly = false;
}

bool TOpenDocument::Modified() const {
  return text_.Modified() || changed_;
}

void TOpenDocument::MarkSaved() {
  text_.SetModified(false);
  changed_ = false;
}

bool TOpenDocument::ConfirmClose(IPrompter& prompter, const std::function<void()>& save) {
  if (!doc_) return true;
  if (!Modified()) return true;
  switch (prompter.Confirm(
      QCoreApplication::translate("TOpenDocument", "Do you want to save this Document?"))) {
    case TConfirmAnswer::Cancel:
      return false;
    case TConfirmAnswer::Yes:
      save();
      // The callback returns nothing, so success is read from the flags: a save has to clear both.
      return !Modified();
    case TConfirmAnswer::No:
      MarkSaved();
      return true;
  }
  return false;
}
