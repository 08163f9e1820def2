#pragma once
// The converter's side of the terminal: standard input and output as bytes, a scratch folder
// for books that come from or go to a stream, and names shown in the terminal's encoding.
#include <optional>
#include <string>
#include <string_view>

#include "util/ScratchFolder.h"

namespace qm::cli {

// Writes every byte in chunks; EInOutError with the system's reason on failure.
void WriteStandardOutput(std::string_view bytes);
// Everything standard input holds, to its end; EInOutError with the system's reason on failure.
std::string ReadStandardInput();

using qm::TScratchFolder;

// Windows-1252 bytes (the Palm Desktop's names) in the character set `charset` names, as iconv
// spells it; a character the set cannot hold, and a byte Windows-1252 leaves undefined, becomes
// "?". An unknown set leaves the bytes as they are.
std::string Cp1252ForCharset(std::string_view cp1252, const char* charset);
// The same for the terminal: the character set of the user's locale (LC_ALL, LC_CTYPE, LANG).
std::string Cp1252ForTerminal(std::string_view cp1252);

// The other way, for a name typed on the terminal: nothing when a character of `text` is not in
// Windows-1252, or `text` is not valid in `charset`, or the set is unknown.
std::optional<std::string> Cp1252FromCharset(std::string_view text, const char* charset);
std::optional<std::string> Cp1252FromTerminal(std::string_view text);

}  // namespace qm::cli
