/*
 * Turns a std::exception leaving a command into an error box and returns normally; anything thrown
 * of another type passes on to the caller.
 */
#include "app/RunCommand.h"

#include <exception>

#include "app/ErrorBox.h"
#include "widgets/CodePage.h"
#include "widgets/Prompter.h"

void RunCommand(IPrompter& prompter, const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    ShowErrorBox(prompter, error.what());
  }
}

void ShowErrorBox(IPrompter& prompter, const std::string& message) {
  prompter.Error(QStringLiteral("Quillmere"), qm::MessageToQString(ErrorBoxText(message)));
}
