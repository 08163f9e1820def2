#pragma once
// The questions before bytes are made that cannot keep every character: an e-book, or a text
// file read in the code page, holds only what the code page holds, and the rest would be
// written as '?'; so does a name or title typed for the book.
#include <QString>
#include <optional>
#include <string>

#include "util/CodePage.h"
#include "util/TextFileFormat.h"

class IPrompter;
class TTextArea;

// True when the save may go on: the code page holds the whole text, the file is a UTF-8 text
// file, or the user answered Yes to "Confirm" (No and Cancel stop the save, nothing written).
bool MayWriteInCodePage(IPrompter& prompter, const TTextArea& text, const qm::TCodePage& code_page,
                        bool as_utf8_text_file);

// A name as the book stores it: the whole characters of `name` that fit within `max_bytes` in
// the code page. Nothing when it holds characters the code page cannot hold and the user did
// not answer Yes to writing '?' for them.
struct TNameBytes {
  std::string Bytes;
  bool Truncated = false;
};
std::optional<TNameBytes> AskNameBytes(IPrompter& prompter, const QString& name,
                                       const qm::TCodePage& code_page, size_t max_bytes);
