#pragma once
// A text made into a Doc e-book, the whole way: from a text file or standard input to an
// e-book file or standard output, its UTF-8 turned into the code page, its title chosen.
#include <functional>
#include <optional>
#include <string>

#include "ebook/DocFile.h"
#include "util/CodePage.h"

namespace qm {

// A character of the text or the title that the code page cannot hold.
class EUnencodableText : public Exception {
 public:
  using Exception::Exception;
};

struct TMakeBookOptions {
  std::string Input;   // the text file; empty for standard input
  std::string Output;  // the e-book file; empty for standard output
  // UTF-8 like the text (the code page's bytes with Raw). Without one: the text file's name,
  // or for standard input the e-book's name without its extension, else "Untitled". The
  // e-book keeps 31 bytes of it; a character those would cut goes whole.
  std::optional<std::string> Title;
  bool Compressed = true;
  int CodePage = kDefaultCodePage;  // a number IsSupportedCodePage accepts
  // The text is taken as bytes of the code page as it is. Without it, UTF-8 is converted and
  // a text that is no UTF-8 at all is taken as it is.
  bool Raw = false;
  // A character the code page cannot hold becomes "?"; without it, it stops the run with a
  // message naming the first one and, in the text, its line and column.
  bool Replace = false;
  // Turns markers in the stored text (LF line ends) into bookmarks of the new e-book, changing
  // the text; empty for no scan. The scan is asked only for a text whose last line may
  // declare a marker.
  std::function<void(std::string& stored, TDocFile& doc)> BookmarkScan;
};

// Makes the e-book. An output that is the input is refused before anything is read. A regular
// text file that needs no conversion and no scan is read and written a few records at a time
// (see TextFileBook.h); any other text is read whole. Errors: Exception for a refused output,
// EUnencodableText, and those of the reading and writing.
void MakeBook(const TMakeBookOptions& options);

}  // namespace qm
