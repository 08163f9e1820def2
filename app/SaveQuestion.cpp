/*
 * Checks the text against the code page before a save and asks the user only when something would
 * be lost; a UTF-8 save is let through without scanning the text.
 */
#include "app/SaveQuestion.h"

#include "app/TextArea.h"
#include "widgets/CodePage.h"
#include "widgets/Prompter.h"

bool MayWriteInCodePage(IPrompter& prompter, const TTextArea& text, const qm::TCodePage& code_page,
                        bool as_utf8_text_file) {
  if (as_utf8_text_file) return true;
  const qm::TUnencodable unencodable = text.FindUnencodable(code_page);
  if (unencodable.Count == 0) return true;
  const QString question = qm::UnencodableQuestion(
      unencodable, static_cast<int>(unencodable.FirstAt), code_page.Number());
  return prompter.Confirm(question) == TConfirmAnswer::Yes;
}
