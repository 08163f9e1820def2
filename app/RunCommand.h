#pragma once
// The general error box: every command runs inside this wrapper, so an error no command
// catches shows its message under the application's title and leaves the window usable.
#include <functional>
#include <string>

class IPrompter;

void RunCommand(IPrompter& prompter, const std::function<void()>& command);

// The box itself, for errors that reach it some other way (the dialogs report theirs here).
void ShowErrorBox(IPrompter& prompter, const std::string& message);
