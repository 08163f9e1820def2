#pragma once
// The question before a save that cannot keep every character: an e-book, or a text file read
// in the code page, holds only what the code page holds, and the rest would be written as '?'.
#include "util/CodePage.h"

class IPrompter;
class TTextArea;

// True when the save may go on: the code page holds the whole text, the file is a UTF-8 text
// file, or the user answered Yes to "Confirm" (No and Cancel stop the save, nothing written).
bool MayWriteInCodePage(IPrompter& prompter, const TTextArea& text, const qm::TCodePage& code_page,
                        bool as_utf8_text_file);
