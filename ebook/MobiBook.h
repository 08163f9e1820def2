#pragma once
// Mobipocket books ("BOOKMOBI") read through libmobi: their text without markup or images,
// paragraphs and line breaks kept, and their title.
#include <string>
#include <string_view>

namespace qm {

struct TMobiBook {
  std::string Title;  // in CodePage, as a Palm database name
  std::string Text;   // stored text in CodePage, LF line breaks
  // 1252 for a book in it; for a UTF-8 book the first code page that holds all its text (1252
  // first), else the one that holds most.
  int CodePage = 1252;
  // Characters of a UTF-8 book that CodePage cannot hold, each stored as '?'.
  size_t Unencodable = 0;
};

// EInvalidDocFile for a book libmobi cannot read, or one protected by DRM (kMobiDrmMessage).
TMobiBook ReadMobiFile(const std::string& path);
TMobiBook ReadMobiBytes(std::string_view bytes);

extern const char kMobiDrmMessage[];

// The text of Mobipocket markup (UTF-8 in and out): tags and images dropped, a paragraph or
// block ending in a line break and <br> being one, the contents of head, style and script left
// out, runs of white space one space as a browser shows them, and character references decoded.
std::string MobiMarkupText(std::string_view markup);

}  // namespace qm
