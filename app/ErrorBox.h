#pragma once
#include <string>

// The message as the general error box shows it: a full stop is added when its last
// character sorts after "." (so "Disk full" and "Why?" gain one, while "Done.", "Stop!" and
// "(see above)" stay).
std::string ErrorBoxText(std::string message);
