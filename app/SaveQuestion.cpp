#include "app/SaveQuestion.h"

#include "app/CodePage.h"

bool MayWriteInCodePage(IPrompter& prompter, const TTextArea& text, bool as_text_file) {
  if (as_text_file && text.FileFormat().Encoding == qm::TTextEncoding::Utf8) return true;
  const qm::TUnencodable unencodable = text.FindUnencodable();
  if (unencodable.Count == 0) return true;
  const QString question = qm::UnencodableQuestion(
      unencodable, static_cast<int>(unencodable.FirstAt), qm::ActiveCodePage().Number());
  return prompter.Confirm(question) == TConfirmAnswer::Yes;
}
