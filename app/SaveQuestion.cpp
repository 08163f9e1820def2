#include "app/SaveQuestion.h"

#include "app/CodePage.h"
#include "app/Prompter.h"
#include "app/TextArea.h"

bool MayWriteInCodePage(IPrompter& prompter, const TTextArea& text, const qm::TCodePage& code_page,
                        bool as_utf8_text_file) {
  if (as_utf8_text_file) return true;
  const qm::TUnencodable unencodable = text.FindUnencodable(code_page);
  if (unencodable.Count == 0) return true;
  const QString question = qm::UnencodableQuestion(
      unencodable, static_cast<int>(unencodable.FirstAt), code_page.Number());
  return prompter.Confirm(question) == TConfirmAnswer::Yes;
}

std::optional<TNameBytes> AskNameBytes(IPrompter& prompter, const QString& name,
                                       const qm::TCodePage& code_page, size_t max_bytes) {
  const std::string utf8 = name.toStdString();
  const qm::TUnencodable unencodable = code_page.FindUnencodableUtf8(utf8);
  if (unencodable.Count > 0 &&
      prompter.Confirm(qm::UnencodableNameQuestion(unencodable, code_page.Number())) !=
          TConfirmAnswer::Yes)
    return std::nullopt;
  const size_t kept = code_page.Utf8PrefixWithin(utf8, max_bytes);
  TNameBytes result;
  qm::TUnencodable ignored;
  code_page.FromUtf8(std::string_view(utf8).substr(0, kept), result.Bytes, ignored);
  result.Truncated = kept < utf8.size();
  return result;
}
