#pragma once
// Markers in a text that turn into bookmarks: the text's last line declares the marker between
// angle brackets ("<#>"), each line before it gets a bookmark where the marker first stands,
// and the markers and the declaring line leave the text.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ebook/DocFile.h"

namespace qm {

struct TBookmarkScan {
  // The last line declared a marker; without one the other fields stay empty.
  bool Found = false;
  // The text without the markers and the marker line, CR LF line ends.
  std::string Text;
  // One per marker found, in text order: the (up to) 16 characters that followed the marker,
  // at the place of the first of them in Text.
  std::vector<TBookmark> Bookmarks;
  // What was taken out, as (position, length) in the old text, in ascending order.
  std::vector<std::pair<int, int>> Removed;
};

// How the scanned text ends its lines: display text with CR LF, or stored text with LF alone.
enum class TLineEnd { CRLF, LF };

// The empty line after a final line end is no line. Positions are display positions: in
// stored text each bookmark's StoredPosition is its place in Text, and Position counts every
// LF before it as two characters.
TBookmarkScan ScanBookmarks(std::string_view text, TLineEnd line_end = TLineEnd::CRLF);

// The scan applied to a document just read, before its text goes into the text area: `text`
// becomes the scanned text, the document gets the bookmarks after those it has, and
// `position` (the reading position) moves with the removals. False, with nothing changed, when
// the last line declares no marker.
bool ApplyBookmarkScan(std::string& text, TDocFile& doc, int32_t& position,
                       TLineEnd line_end = TLineEnd::CRLF);

// Whether the last line of display text may declare a marker: a look at its bytes, which works
// the same in UTF-8 and in every code page ('<' and '>' are never part of another character),
// so a load converts a book's bytes for the scan only when it may find something.
bool MayDeclareMarker(std::string_view text);

// Where a position of the old text stands in the scanned text; inside a removed piece it
// moves to where that piece was.
int PositionAfterScan(const TBookmarkScan& scan, int old_position);

}  // namespace qm
