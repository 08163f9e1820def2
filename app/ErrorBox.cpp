#include "app/ErrorBox.h"

#include <exception>

#include "app/CodePage.h"
#include "app/QuillmereUnit.h"

std::string ErrorBoxText(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

void TfrmQuillmere::RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    ShowErrorBox(error.what());
  }
}

void TfrmQuillmere::ShowErrorBox(const std::string& message) {
  prompter_.Error(QStringLiteral("Quillmere"), qm::AnsiToQString(ErrorBoxText(message)));
}
