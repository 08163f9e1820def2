#pragma once
// The general error box: every command runs inside this wrapper, so an error no command
// catches shows its message under the application's title and leaves the window usable.
#include <functional>

class IPrompter;

void RunCommand(IPrompter& prompter, const std::function<void()>& command);
