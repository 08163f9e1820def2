#pragma once
// Markers in a text that turn into bookmarks: the text's last line declares the marker between
// angle brackets ("<#>"), each line before it gets a bookmark where the marker first stands,
// and the markers and the declaring line leave the text. The text is the window's UTF-8 or a
// book's stored bytes in its code page; names, positions and lengths are in the text's own
// bytes, and a marker is found only where a character starts.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ebook/DocFile.h"
#include "util/CodePage.h"
#include "util/TextFileFormat.h"

namespace qm {

struct TBookmarkScan {
  // The last line declared a marker; without one the other fields stay empty.
  bool Found = false;
  // The text without the markers and the marker line, in the text's encoding and line ends.
  std::string Text;
  // One per marker found, in text order: what followed the marker up to 16 bytes in the code
  // page, cut between characters, at the place of its first byte in Text. The name is in the
  // text's encoding: UTF-8 for UTF-8 text, else bytes of the code page.
  std::vector<TBookmark> Bookmarks;
  // What was taken out, as (position, length) in the old text, in ascending order.
  std::vector<std::pair<int, int>> Removed;
};

// How the scanned text ends its lines: display text with CR LF, or stored text with LF alone.
enum class TLineEnd { CRLF, LF };

// The empty line after a final line end is no line. `text` is UTF-8 (valid, as the window hands
// it out) or bytes of `code_page`, as `encoding` says; the code page measures the names either
// way. Each bookmark's StoredPosition is its byte offset in Text; Position is the same with
// every LF before it counted as two in LF text, as a CR LF would be.
TBookmarkScan ScanBookmarks(std::string_view text, const TCodePage& code_page,
                            TTextEncoding encoding, TLineEnd line_end = TLineEnd::CRLF);

// The scan applied to a document just read, before its text goes into the text area: `text`
// becomes the scanned text, the document gets the bookmarks after those it has, and
// `position` (the reading position) moves with the removals. False, with nothing changed, when
// the last line declares no marker.
bool ApplyBookmarkScan(std::string& text, TDocFile& doc, int32_t& position,
                       const TCodePage& code_page, TTextEncoding encoding,
                       TLineEnd line_end = TLineEnd::CRLF);

// Whether the last line of a text, whatever its line ends, may declare a marker: a look at its
// bytes, which works the same in UTF-8 and in every code page ('<' and '>' are never part of
// another character), so a load converts a book's bytes for the scan only when it may find
// something.
bool MayDeclareMarker(std::string_view text);

// Where a position of the old text stands in the scanned text; inside a removed piece it
// moves to where that piece was.
int PositionAfterScan(const TBookmarkScan& scan, int old_position);

}  // namespace qm
