/*
 * Converts between Windows-1252, UTF-16 and UTF-8, using the code page table for 1252, and folds
 * case towards capitals for comparing names.
 */
#include "desktop/WineText.h"

#include <cstdint>

#include "util/CodePage.h"
#include "util/Utf8.h"

namespace qm {

namespace {

const TCodePage& Windows1252() {
  return TCodePage::Get(1252);
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give 0xD83D and its low ten, 0x200,
    // give 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

}  // namespace

std::u16string Utf16FromCp1252(std::string_view text) {
  return Windows1252().ToUtf16(text);
}

std::string Cp1252FromUtf16(std::u16string_view text) {
  return Windows1252().FromUtf16(text);
}

std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string out;
  // UTF-8 never takes fewer bytes than UTF-16 takes units, so this is enough.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t length = DecodeUtf8(text, i, cp);
    if (length == 0) {
      // Through unsigned char, byte 0xE9 becomes U+00E9; a signed char would extend to 0xFFE9.
      out.push_back(static_cast<unsigned char>(text[i]));
      ++i;
    } else {
      AppendUtf16(out, cp);
      i += length;
    }
  }
  return out;
}

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  AppendUtf8(text, out);
  return out;
}

std::string Utf8FromCp1252(std::string_view text) {
  return Windows1252().ToUtf8(text);
}

char16_t FoldCase(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  // 0xF7 is the division sign, which has no capital.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  // This capital lies outside Latin-1.
  if (c == 0xFF) return 0x178;
  if (c == 0x161 || c == 0x17E || c == 0x153) return static_cast<char16_t>(c - 1);
  return c;
}

std::u16string FoldCase(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = FoldCase(c);
  return out;
}

}  // namespace qm
