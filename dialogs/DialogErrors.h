#pragma once
// The program's general error box, which the dialogs are handed: a message in the code page,
// shown under the application title with an error icon.
#include <functional>
#include <string>

using TErrorBox = std::function<void(const std::string& message)>;
