#include "tools/BookmarkScan.h"

#include <algorithm>

namespace qm {
namespace {

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Start of the last line: the line before a final line end counts as the last.
size_t LastLineStart(std::string_view text, std::string_view line_end, size_t& last_line_end) {
  last_line_end = text.size();
  if (text.ends_with(line_end)) last_line_end -= line_end.size();
  if (last_line_end < line_end.size()) return 0;
  const size_t previous = text.rfind(line_end, last_line_end - line_end.size());
  return previous == std::string_view::npos ? 0 : previous + line_end.size();
}

// Whether an offset in the bytes of a double-byte code page starts a character. A character
// can only be told from a known start before it, so the start known last moves along with the
// offsets asked about, which must not go back: one pass over the text in all.
class TCharacterStarts {
 public:
  TCharacterStarts(std::string_view text, const TCodePage& code_page)
      : text_(text), code_page_(code_page) {}

  bool IsStart(size_t at) {
    if (!code_page_.DoubleByte()) return true;
    const size_t whole = code_page_.WholeCharactersWithin(text_.substr(known_), at - known_);
    known_ += whole;
    return known_ == at;
  }

  // Whether `length` bytes from a start end with a whole character.
  bool EndsWhole(size_t start, size_t length) const {
    return !code_page_.DoubleByte() ||
           code_page_.WholeCharactersWithin(text_.substr(start), length) == length;
  }

 private:
  std::string_view text_;
  const TCodePage& code_page_;
  size_t known_ = 0;
};

}  // namespace

TBookmarkScan ScanBookmarks(std::string_view text, const TCodePage& code_page,
                            TTextEncoding encoding, TLineEnd line_ends) {
  const std::string_view kLineEnd = line_ends == TLineEnd::CRLF ? "\r\n" : "\n";
  TBookmarkScan scan;
  size_t last_end = 0;
  const size_t last_start = LastLineStart(text, kLineEnd, last_end);
  const std::string_view declared = Trimmed(text.substr(last_start, last_end - last_start));
  if (declared.size() < 2 || declared.front() != '<' || declared.back() != '>') return scan;
  scan.Found = true;
  const std::string_view marker = declared.substr(1, declared.size() - 2);
  const std::string_view body = text.substr(0, last_start);
  scan.Text.reserve(body.size());

  // One pass over the text for the marker; a line is looked at only where the marker stands.
  // UTF-8 needs no check of where a marker starts: a whole character never matches inside one.
  TCharacterStarts starts(body, code_page);
  const bool code_page_bytes = encoding == TTextEncoding::CodePage;
  size_t copied_to = 0;
  size_t from = 0;
  // Stored text: the LFs in Text so far, each one character short of the display's CR LF.
  size_t lf_counted_to = 0;
  int32_t lfs = 0;
  while (!marker.empty() && from < body.size()) {
    const size_t at = body.find(marker, from);
    if (at == std::string_view::npos) break;
    size_t line_end = body.find(kLineEnd, at);
    if (line_end == std::string_view::npos) line_end = body.size();
    // Reaching over a line end, or inside a character: not an occurrence within a line.
    if (at + marker.size() > line_end ||
        (code_page_bytes && !(starts.IsStart(at) && starts.EndsWhole(at, marker.size())))) {
      from = at + 1;
      continue;
    }
    scan.Text.append(body.substr(copied_to, at - copied_to));
    const std::string_view rest = body.substr(at + marker.size(), line_end - at - marker.size());
    const size_t name_length = code_page_bytes
                                   ? code_page.WholeCharactersWithin(rest, kBookmarkNameSize)
                                   : code_page.Utf8PrefixWithin(rest, kBookmarkNameSize);
    const auto place = static_cast<int32_t>(scan.Text.size());
    if (line_ends == TLineEnd::LF) {
      lfs += static_cast<int32_t>(std::count(
          scan.Text.begin() + static_cast<ptrdiff_t>(lf_counted_to), scan.Text.end(), '\n'));
      lf_counted_to = scan.Text.size();
    }
    TBookmark& b =
        scan.Bookmarks.emplace_back(std::string(rest.substr(0, name_length)), place + lfs);
    b.StoredPosition = place;
    scan.Removed.emplace_back(static_cast<int>(at), static_cast<int>(marker.size()));
    copied_to = at + marker.size();
    from = line_end + kLineEnd.size();  // only the first marker of a line counts
  }
  scan.Text.append(body.substr(copied_to));
  scan.Removed.emplace_back(static_cast<int>(last_start),
                            static_cast<int>(text.size() - last_start));
  return scan;
}

bool ApplyBookmarkScan(std::string& text, TDocFile& doc, int32_t& position,
                       const TCodePage& code_page, TTextEncoding encoding, TLineEnd line_end) {
  TBookmarkScan scan = ScanBookmarks(text, code_page, encoding, line_end);
  if (!scan.Found) return false;
  for (const TBookmark& b : scan.Bookmarks) {
    doc.AddBookmark(b.Name, b.Position);
    doc.Bookmarks.back().StoredPosition = b.StoredPosition;
  }
  position = PositionAfterScan(scan, position);
  text = std::move(scan.Text);
  return true;
}

bool MayDeclareMarker(std::string_view text) {
  // The last line that has text, whatever ends the lines: the blanks trimmed off take a final
  // line end with them.
  const std::string_view body = Trimmed(text);
  const size_t end_before = body.find_last_of("\r\n");
  const std::string_view declared =
      Trimmed(end_before == std::string_view::npos ? body : body.substr(end_before + 1));
  return declared.size() >= 2 && declared.front() == '<' && declared.back() == '>';
}

int PositionAfterScan(const TBookmarkScan& scan, int old_position) {
  int moved = old_position;
  for (const auto& [start, length] : scan.Removed) {
    if (old_position <= start) break;
    moved -= std::min(length, old_position - start);
  }
  return moved;
}

}  // namespace qm
