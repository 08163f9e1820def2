#include "app/OpenDocument.h"

#include <QCoreApplication>

#include "app/Prompter.h"
#include "app/TextArea.h"

void TOpenDocument::Open(std::unique_ptr<qm::TDocFile> doc) {
  doc_ = std::move(doc);
  changed_ = false;
  TitleFromFileName.clear();
}

void TOpenDocument::Forget() {
  doc_.reset();
  changed_ = false;
  TitleFromFileName.clear();
}

bool TOpenDocument::NameFromTitle() {
  const std::string title = TitleFromFileName.toStdString();
  const qm::TCodePage& code_page = CodePage();
  std::string name;
  qm::TUnencodable unencodable;
  code_page.FromUtf8(
      std::string_view(title).substr(0, code_page.Utf8PrefixWithin(title, qm::kDatabaseNameLength)),
      name, unencodable);
  doc_->Header.Name = name;
  return unencodable.Count == 0;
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
      return !Modified();
    case TConfirmAnswer::No:
      MarkSaved();
      return true;
  }
  return false;
}
