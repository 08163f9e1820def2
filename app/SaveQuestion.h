#pragma once
// The question before a save that cannot keep every character: an e-book, or a text file read in
// the code page, holds only what the code page holds, and the rest would be written as '?'.
#include "app/Prompter.h"
#include "app/TextArea.h"

// True when the save may go on: the code page holds the whole text, the file is a UTF-8 text
// file, or the user answered Yes to "Confirm" (No and Cancel stop the save, nothing written).
bool MayWriteInCodePage(IPrompter& prompter, const TTextArea& text, bool as_text_file);
