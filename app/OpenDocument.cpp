#include "app/OpenDocument.h"

#include "app/TextArea.h"
#include "widgets/Prompter.h"

void TOpenDocument::Open(std::unique_ptr<qm::TDocFile> doc) {
  doc_ = std::move(doc);
  changed_ = false;
  TitleNotHeld.clear();
}

void TOpenDocument::Forget() {
  doc_.reset();
  changed_ = false;
  TitleNotHeld.clear();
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
  switch (prompter.Confirm(QStringLiteral("Do you want to save this Document?"))) {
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
