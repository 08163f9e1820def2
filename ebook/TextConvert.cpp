#include "ebook/TextConvert.h"

#include <bit>
#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qm::text {
namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';

void Note(std::vector<int32_t>* positions, size_t at) {
  if (positions) positions->push_back(static_cast<int32_t>(at));
}

bool IsLead(const TLeadByteTable* lead_bytes, char c) {
  return lead_bytes && (*lead_bytes)[static_cast<uint8_t>(c)];
}

// Codes made of a backslash and one of these letters vanish whole.
bool IsTwoCharacterCode(char c) {
  return std::string_view("bcilnoprstuvx").find(c) != std::string_view::npos;
}

// The byte "\aNNN" stands for: the low 8 bits of NNN read as an integer the way the format's
// readers read one (leading blanks and a sign allowed, then decimal digits, or hexadecimal after
// "$" or "0x"; nothing after the digits), or '?' when NNN is no integer.
char CharacterCode(std::string_view digits) {
  size_t i = 0;
  while (i < digits.size() && (digits[i] == ' ' || digits[i] == '\t')) ++i;
  bool negative = false;
  if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) negative = digits[i++] == '-';
  int base = 10;
  if (i < digits.size() && digits[i] == '$') {
    base = 16;
    ++i;
  } else if (digits.substr(i, 2) == "0x" || digits.substr(i, 2) == "0X") {
    base = 16;
    i += 2;
  }
  // from_chars takes no sign of its own here, so "+-5" and "$-5" stay no integers.
  if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) return '?';
  int value = 0;
  const char* first = digits.data() + i;
  const char* last = digits.data() + digits.size();
  const auto [end, error] = std::from_chars(first, last, value, base);
  if (first == last || error != std::errc() || end != last) return '?';
  return static_cast<char>(static_cast<uint8_t>((negative ? -value : value) & 0xFF));
}

// Text with no CR and a single-byte code page, as stored text nearly always is: every LF gets
// its CR. The output is written in place, grown when a guess of one break in 32 bytes was low.
std::string ExpandLineFeeds(std::string_view text, std::vector<int32_t>* inserted_at) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  const char* lf = static_cast<const char*>(std::memchr(p, kLF, text.size()));
  if (!lf) return std::string(text);
  std::string out(text.size() + text.size() / 32 + 2, '\0');
  size_t used = 0;
  for (; lf; lf = static_cast<const char*>(std::memchr(p, kLF, end - p))) {
    const auto line = static_cast<size_t>(lf - p);
    if (out.size() - used < line + 2) out.resize(out.size() + out.size() / 2 + line + 2);
    std::memcpy(out.data() + used, p, line);
    used += line;
    out[used++] = kCR;
    out[used++] = kLF;
    Note(inserted_at, lf - begin);
    p = lf + 1;
  }
  out.resize(used);
  out.append(p, end);
  return out;
}

}  // namespace

void ExpandLineBreaksInPlace(std::string& text, std::vector<int32_t>* inserted_at,
                             const TLeadByteTable* lead_bytes) {
  if (lead_bytes || text.find(kCR) != std::string::npos) {
    text = ExpandLineBreaks(text, inserted_at, lead_bytes);
    return;
  }
  size_t breaks = 0;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, kLF, end - p))); ++p)
    ++breaks;
  if (breaks == 0) return;

  // Lines move back to front, each to its final place, so none is overwritten before it moves.
  const size_t old_size = text.size();
  text.resize(old_size + breaks);
  char* const data = text.data();
  if (inserted_at) inserted_at->resize(inserted_at->size() + breaks);
  size_t from = old_size;  // text before this is not yet moved
  size_t to = text.size();
  size_t left = breaks;
  while (left > 0) {
    const auto* lf = static_cast<const char*>(::memrchr(data, kLF, from));
    const auto at = static_cast<size_t>(lf - data);
    const size_t line = from - at - 1;
    to -= line;
    std::memmove(data + to, data + at + 1, line);
    data[--to] = kLF;
    data[--to] = kCR;
    from = at;
    --left;
    if (inserted_at) (*inserted_at)[inserted_at->size() - breaks + left] = static_cast<int32_t>(at);
  }
}

void MakeLineBreaksLF(std::string& text) {
  char* const data = text.data();
  const size_t size = text.size();
  size_t from = 0, to = 0;
  for (;;) {
    const auto* cr = static_cast<const char*>(std::memchr(data + from, kCR, size - from));
    const size_t at = cr ? static_cast<size_t>(cr - data) : size;
    if (to != from) std::memmove(data + to, data + from, at - from);
    to += at - from;
    if (!cr) break;
    data[to++] = kLF;
    from = at + 1;
    if (from < size && data[from] == kLF) ++from;  // CR LF is one break
  }
  text.resize(to);
}

char* TLineBreakExpander::Append(std::string_view stored, char* out) {
  if (stored.empty()) return out;
  const char* p = stored.data();
  const char* const end = p + stored.size();
  if (held_cr_) {
    *out++ = kCR;  // CR at one piece's end and LF at the next's start are one break
    *out++ = kLF;
    if (*p == kLF) ++p;
    held_cr_ = false;
  }
#if defined(__SSE2__)
  // Sixteen bytes at a time up to each line break, found (and the bytes tested for ASCII) in the
  // same step that copies them.
  const __m128i lf = _mm_set1_epi8(kLF);
  const __m128i cr = _mm_set1_epi8(kCR);
  __m128i high = _mm_setzero_si128();
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    high = _mm_or_si128(high, v);
    const auto lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
    const auto crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
    if ((lfs | crs) == 0) {
      p += 16;
      out += 16;
      continue;
    }
    const auto i = static_cast<unsigned>(std::countr_zero(lfs | crs));
    p += i;
    out += i;
    if ((crs >> i & 1) != 0) {
      if (p + 1 == end) break;  // whether an LF follows shows only in the next piece
      if (p[1] == kLF) ++p;
    }
    *out++ = kCR;
    *out++ = kLF;
    ++p;
  }
  if (_mm_movemask_epi8(high) != 0) high_ = 0x80;
#endif
  unsigned high_bits = 0;
  for (; p < end; ++p) {
    const char c = *p;
    high_bits |= static_cast<uint8_t>(c);
    if (c == kCR) {
      if (p + 1 == end) {
        held_cr_ = true;
        break;
      }
      if (p[1] == kLF) ++p;
      *out++ = kCR;
      *out++ = kLF;
    } else if (c == kLF) {
      *out++ = kCR;
      *out++ = kLF;
    } else {
      *out++ = c;
    }
  }
  high_ |= static_cast<uint8_t>(high_bits & 0x80);
  return out;
}

void TLineBreakExpander::Append(std::string_view stored, std::string& out) {
  if (stored.empty()) return;
  const size_t start = out.size();
  out.resize(start + Room(stored.size()));
  char* const written = Append(stored, out.data() + start);
  out.resize(static_cast<size_t>(written - out.data()));
}

void TLineBreakExpander::Finish(std::string& out) {
  if (held_cr_) out += "\r\n";
  held_cr_ = false;
}

std::string ExpandLineBreaks(std::string_view text, std::vector<int32_t>* inserted_at,
                             const TLeadByteTable* lead_bytes) {
  if (!lead_bytes && text.find(kCR) == std::string_view::npos)
    return ExpandLineFeeds(text, inserted_at);
  std::string out;
  size_t copied = 0;  // text before this position is already in `out`
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsLead(lead_bytes, c)) {
      ++i;  // its trail byte is never a line break
      continue;
    }
    if (c == kCR && i + 1 < text.size() && text[i + 1] == kLF) {
      ++i;  // CR LF stays as it is
      continue;
    }
    if (c != kCR && c != kLF) continue;
    if (out.empty()) out.reserve(text.size() + text.size() / 16 + 2);
    out.append(text, copied, i - copied);
    out += "\r\n";  // a lone LF gets its CR, a lone CR its LF
    copied = i + 1;
    Note(inserted_at, i);
  }
  if (copied == 0) return std::string(text);
  out.append(text, copied);
  return out;
}

std::string CollapseLineBreaks(std::string_view text, std::vector<int32_t>* removed_at) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t cr = text.find(kCR, i);
    if (cr == std::string_view::npos) break;
    out.append(text, i, cr - i);
    Note(removed_at, cr);
    // The byte after a CR is copied without a look, so CR CR LF keeps one CR LF.
    if (cr + 1 < text.size()) out += text[cr + 1];
    i = cr + 2;
  }
  if (i < text.size()) out.append(text, i);
  return out;
}

std::string RemovePeanutCodes(std::string_view text) {
  return RemovePeanutCodes(text, {});
}

namespace {

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The length, from the code letter at `text[i]`, of an eReader code the Peanut Press rules do
// not know, with what it stands for appended to `out`; 0 when it is none of them.
size_t PmlCode(std::string_view text, size_t i, std::string& out) {
  const char code = text[i];
  const std::string_view rest = text.substr(i);
  if (code == '\\') {
    out += '\\';
    return 1;
  }
  // A letter, perhaps a level or kind, and a quoted argument: a link, anchor, image, indent,
  // width, chapter title or footnote, none of them text.
  const size_t name = rest.size() > 1 && rest[1] != '=' ? 2 : 1;
  if (rest.substr(name, 2) == "=\"" &&
      ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'))) {
    const size_t close = rest.find('"', name + 2);
    return close == std::string_view::npos ? rest.size() : close + 1;
  }
  if (code == '-' || code == 'B' || code == 'q' || code == 'k') return 1;
  // Closing codes of two letters: heading levels, super- and subscript, sidebar, footnote.
  if (rest.size() > 1 && ((code == 'X' && rest[1] >= '0' && rest[1] <= '4') ||
                          (code == 'S' && (rest[1] == 'p' || rest[1] == 'b' || rest[1] == 'd')) ||
                          (code == 'F' && rest[1] == 'n')))
    return 2;
  if (code == 'U' && rest.size() >= 5 && IsHex(rest[1]) && IsHex(rest[2]) && IsHex(rest[3]) &&
      IsHex(rest[4])) {
    const auto character =
        static_cast<char32_t>(std::stoul(std::string(rest.substr(1, 4)), nullptr, 16));
    std::string utf8;
    AppendUtf8(character, utf8);
    std::string byte;
    TUnencodable unencodable;
    if (!TCodePage::Get(kDefaultCodePage).FromUtf8(utf8, byte, unencodable) || byte.empty())
      byte = "?";
    out += byte;
    return 5;
  }
  return 0;
}

}  // namespace

std::string RemovePmlCodes(std::string_view text, std::span<int32_t> ascending) {
  return RemoveCodes(text, ascending, true);
}

std::string RemovePeanutCodes(std::string_view text, std::span<int32_t> ascending) {
  return RemoveCodes(text, ascending, false);
}

std::string RemoveCodes(std::string_view text, std::span<int32_t> ascending, bool pml) {
  std::string out(text);
  RemoveCodesInPlace(out, ascending, pml);
  return out;
}

void RemoveCodesInPlace(std::string& buffer, std::span<int32_t> ascending, bool pml) {
  // The result is written over the text as it is read: no code yields more than it takes.
  const std::string_view text(buffer);
  char* out = buffer.data();
  size_t w = 0;
  size_t next = 0;
  // Moves the positions before input index `end`: a copied stretch from `begin` keeps each
  // one's distance, a dropped code puts them all where its replacement (if any) stands.
  const auto move = [&](size_t begin, size_t end, size_t out_at, bool copied) {
    for (; next < ascending.size() && static_cast<size_t>(ascending[next]) < end; ++next)
      ascending[next] = static_cast<int32_t>(
          out_at + (copied ? static_cast<size_t>(ascending[next]) - begin : 0));
  };
  std::string replacement;
  size_t i = 0;
  while (i < text.size()) {
    size_t slash = text.find('\\', i);
    if (slash == std::string_view::npos) slash = text.size();
    move(i, slash, w, true);
    if (w != i) std::memmove(out + w, out + i, slash - i);
    w += slash - i;
    i = slash;
    if (i == text.size()) break;
    const size_t code_at = w;
    i = slash + 1;
    if (i < text.size()) {
      const char code = text[i];
      replacement.clear();
      if (const size_t length = pml ? PmlCode(text, i, replacement) : 0; length > 0) {
        i += length;
      } else if (IsTwoCharacterCode(code)) {
        i += 1;
      } else if (code == 'a') {
        // A code cut short by the end of the text converts the characters it has, so "\a65"
        // at the end still gives 'A' and a bare "\a" gives '?'.
        const std::string_view digits = text.substr(i + 1, 3);
        replacement += CharacterCode(digits);
        i += 1 + digits.size();
      }
      // Any other character after a backslash starts afresh, itself possibly a backslash.
      std::memcpy(out + w, replacement.data(), replacement.size());
      w += replacement.size();
    }
    // A backslash at the very end is dropped.
    move(slash, i, code_at, false);
  }
  // Positions past the end keep their distance from it.
  for (; next < ascending.size(); ++next)
    ascending[next] =
        static_cast<int32_t>(w + (static_cast<size_t>(ascending[next]) - text.size()));
  buffer.resize(w);
}

}  // namespace qm::text
