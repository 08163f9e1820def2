#pragma once
// The general error box: every command runs inside one wrapper, so an error no command
// catches shows its message and leaves the window usable.
#include <string>

// The message as the box shows it: a full stop is added when its last character sorts after
// "." (so "Disk full" and "Why?" gain one, while "Done.", "Stop!" and "(see above)" stay).
std::string ErrorBoxText(std::string message);
