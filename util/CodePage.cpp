/*
 * Converts text between code page bytes, UTF-16 and UTF-8, and checks UTF-8 that arrives whole or
 * in pieces. Get builds a code page's tables on first use by asking iconv about each byte and, for
 * the double-byte pages, each candidate pair; conversions afterwards only read those tables. A
 * byte without a meaning gets an escape character that encodes back to the same byte, while a
 * character without an encoding becomes '?' and can be counted. Text that comes in pieces may be
 * cut inside a character, so TUtf8Writer and TUtf8Check carry the cut bytes over to their next
 * call.
 */
#include "util/CodePage.h"

#include "util/Iconv.h"
#include "util/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <optional>

namespace qm {
namespace {

constexpr std::array<int, 10> kSupported = {1250, 1251, 1252, 1253, 1254, 1257, 932, 936, 949, 950};

constexpr uint16_t kSingle = 0x8000;  // EncodingOf: one byte
// Entries of encode_ fall into three ranges: 0 for no encoding, 0x8000 to 0x80FF for a single
// byte, and from here up a pair as lead << 8 | trail. They cannot overlap because lead bytes are
// tried from 0x81 on.
constexpr uint16_t kFirstPair = 0x8100;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit < 0xDC00;
}
bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit < 0xE000;
}

// The character standing for a byte the code page does not define on its own. No code page
// here maps anything to these (U+0080 to U+009F only as the same byte, where defined).
char16_t EscapeOf(unsigned char byte) {
  // For example, an undefined 0x81 becomes U+0081 and an undefined 0xFF becomes U+EFFF, in the
  // private use area.
  return byte < 0xA0 ? static_cast<char16_t>(byte) : static_cast<char16_t>(0xEF00 + byte);
}

TIconv OpenIconv(const std::string& to, const std::string& from, int number) {
  std::optional<TIconv> cd = TIconv::Open(to, from);
  if (!cd) {
    throw ECodePageError("Code page " + std::to_string(number) +
                         " is not available: the C library's iconv has no table for it");
  }
  // The optional's content is not a local variable of its own, so without the move the return
  // would ask for a copy.
  return std::move(*cd);
}

// The one UTF-16 unit that iconv makes of `bytes`, or 0 when it makes anything else.
char16_t OneUnit(TIconv& to_utf16, std::string_view bytes) {
  const std::optional<std::string> out = to_utf16.Convert(bytes);
  // A surrogate pair takes four bytes and is refused here. A genuine U+0000 also returns 0, so the
  // caller has to tell that case apart.
  if (!out || out->size() != 2) return 0;
  return static_cast<char16_t>(static_cast<unsigned char>((*out)[0]) |
                               static_cast<unsigned char>((*out)[1]) << 8);
}

uint32_t PackUtf8(char16_t unit) {
  std::string bytes;
  AppendUtf8(unit, bytes);
  // The length goes in the top byte and the UTF-8 bytes below it, first byte lowest: U+00E9 is C3
  // A9 and packs to 0x0200A9C3. One UTF-16 unit needs three bytes at most, so the two never meet.
  uint32_t packed = static_cast<uint32_t>(bytes.size()) << 24;
  for (size_t i = 0; i < bytes.size(); ++i)
    packed |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return packed;
}

// Copies the run of ASCII bytes at `in`, eight at a time; returns how far it got.
size_t CopyAscii(const unsigned char* in, size_t size, char* out) {
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, in + i, 8);
    // Nothing of a block with a high bit is copied, and a tail under eight bytes is left as well.
    // The caller must therefore expect that the byte at the returned position may still be ASCII.
    if (word & kHighBits) break;
    std::memcpy(out + i, in + i, 8);
  }
  return i;
}

// How many of the eight bytes at `in` are ASCII before the first that is not.
size_t LeadingAsciiOfEight(const unsigned char* in) {
  // Reads eight bytes unconditionally, so callers first make sure that many are left.
  uint64_t word;
  std::memcpy(&word, in, 8);
  const uint64_t high = word & kHighBits;
  if (high == 0) return 8;
  if constexpr (std::endian::native == std::endian::little) {
    // The lowest set bit belongs to the first such byte in memory: when that is the third byte,
    // bit 23 is set and 23 / 8 gives 2.
    return static_cast<size_t>(__builtin_ctzll(high)) / 8;
  } else {
    return static_cast<size_t>(__builtin_clzll(high)) / 8;
  }
}

// The length of the run of ASCII bytes at `in`, found eight bytes at a time.
size_t AsciiPrefix(const unsigned char* in, size_t size) {
  size_t i = 0;
  // Thirty-two bytes a step while they are ASCII, as long runs of text are.
  for (; i + 32 <= size; i += 32) {
    uint64_t words[4];
    std::memcpy(words, in + i, 32);
    // The block that stops this loop is searched again in smaller steps, which find the exact
    // byte.
    if ((words[0] | words[1] | words[2] | words[3]) & kHighBits) break;
  }
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, in + i, 8);
    if (word & kHighBits) break;
  }
  while (i < size && in[i] < 0x80) ++i;
  return i;
}

}  // namespace

std::span<const int> SupportedCodePages() {
  return kSupported;
}

bool IsSupportedCodePage(int number) {
  return std::find(kSupported.begin(), kSupported.end(), number) != kSupported.end();
}

const TCodePage& TCodePage::Get(int number) {
  const auto found = std::find(kSupported.begin(), kSupported.end(), number);
  if (found == kSupported.end())
    throw ECodePageError("Code page " + std::to_string(number) + " is not supported");
  // Flags and pages share the index of the number in kSupported. Each page is built once even when
  // threads ask together, and is not replaced later, so the returned reference stays good while
  // the program runs.
  static std::array<std::once_flag, kSupported.size()> once;
  static std::array<std::unique_ptr<TCodePage>, kSupported.size()> built;
  const auto index = static_cast<size_t>(found - kSupported.begin());
  // A failed build throws out of call_once, which then lets a later call try again.
  std::call_once(once[index], [&] { built[index].reset(new TCodePage(number)); });
  return *built[index];
}

TCodePage::~TCodePage() = default;

// The new array starts zeroed, which makes every character unencodable until a byte or pair claims
// it.
TCodePage::TCodePage(int number) : number_(number), encode_(std::make_unique<uint16_t[]>(0x10000)) {
  const std::string name = "CP" + std::to_string(number);
  TIconv to_utf16 = OpenIconv("UTF-16LE", name, number);

  std::array<bool, 256> defined{};
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const char16_t unit = OneUnit(to_utf16, std::string_view(&c, 1));
    // OneUnit returns 0 for failure, yet byte 0 really is U+0000, hence the exception.
    defined[byte] = unit != 0 || byte == 0;
    single_[byte] = defined[byte] ? unit : EscapeOf(static_cast<unsigned char>(byte));
    // Escapes are entered too, so undefined bytes survive a trip through UTF-16 or UTF-8. The
    // kSingle bit keeps the entry of byte 0 different from 0, which would mean no encoding.
    encode_[single_[byte]] = static_cast<uint16_t>(kSingle | byte);
  }

  // Only the double-byte code pages have pairs to look for; a converter run builds its one code
  // page at start, so the single-byte ones skip that search.
  const bool has_pairs = number < 1000;
  std::optional<TIconv> from_utf16;
  if (has_pairs) from_utf16.emplace(OpenIconv(name, "UTF-16LE", number));
  for (int lead = 0x81; has_pairs && lead < 0x100; ++lead) {
    // A byte that is a character by itself cannot be a lead byte.
    if (defined[lead]) continue;
    for (int trail = 0; trail < 0x100; ++trail) {
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const char16_t unit = OneUnit(to_utf16, std::string_view(pair, 2));
      // The tables hold one unit per pair, so pairs that give a surrogate or several units stay
      // undefined and decode byte by byte.
      if (unit == 0 || IsHighSurrogate(unit) || IsLowSurrogate(unit)) continue;
      if (!pairs_) pairs_ = std::make_unique<char16_t[]>(0x10000);
      const auto code = static_cast<uint16_t>(lead << 8 | trail);
      pairs_[code] = unit;
      lead_[lead] = true;
      // The first pair found claims the character. The character may also belong to a single byte
      // already, and then a pair takes over only if iconv prefers it.
      if (encode_[unit] == 0) {
        encode_[unit] = code;
      } else {
        // Two pairs for one character: keep the one iconv itself writes.
        const char16_t units[1] = {unit};
        const std::optional<std::string> written = from_utf16->Convert(
            std::string_view(reinterpret_cast<const char*>(units), sizeof units));
        if (written && *written == std::string_view(pair, 2)) encode_[unit] = code;
      }
    }
  }
  double_byte_ = pairs_ != nullptr;
  for (int byte = 0; byte < 256; ++byte) utf8_[byte] = PackUtf8(single_[byte]);
}

// The caller provides room for one unit per input byte, the most that can be produced; the result
// is the number written.
size_t TCodePage::Decode(std::string_view bytes, char16_t* out) const {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  char16_t* const start = out;
  if (!double_byte_) {
    for (size_t i = 0; i < size; ++i) *out++ = single_[in[i]];
    return size;
  }
  for (size_t i = 0; i < size;) {
    const unsigned char c = in[i];
    // A lead byte at the very end, or before a byte that makes no pair with it, comes out alone as
    // its escape, and the next byte is read afresh.
    if (lead_[c] && i + 1 < size) {
      const char16_t unit = pairs_[c << 8 | in[i + 1]];
      if (unit != 0) {
        *out++ = unit;
        i += 2;
        continue;
      }
    }
    *out++ = single_[c];
    ++i;
  }
  return static_cast<size_t>(out - start);
}

size_t TCodePage::WholeCharactersWithin(std::string_view bytes, size_t max_bytes) const {
  const size_t limit = std::min(bytes.size(), max_bytes);
  if (!double_byte_) return limit;
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t i = 0;
  while (i < limit) {
    // The trail byte is looked up beyond the limit if need be, so a pair across the limit is
    // recognised and left out whole: two pairs with a limit of 3 give 2.
    const bool pair = lead_[in[i]] && i + 1 < bytes.size() && pairs_[in[i] << 8 | in[i + 1]] != 0;
    const size_t size = pair ? 2 : 1;
    if (i + size > limit) break;
    i += size;
  }
  return i;
}

std::u16string TCodePage::ToUtf16(std::string_view bytes) const {
  std::u16string text(bytes.size(), u'\0');
  text.resize(Decode(bytes, text.data()));
  return text;
}

void TCodePage::AppendEncoded(std::u16string_view text, std::string& out) const {
  const size_t old_size = out.size();
  // Sized for the longest outcome and cut to the bytes written at the end.
  out.resize(old_size + text.size() * (double_byte_ ? 2 : 1));
  char* p = out.data() + old_size;
  const char16_t* unit = text.data();
  const char16_t* const end = unit + text.size();
  for (; unit != end; ++unit) {
    const uint16_t code = encode_[*unit];
    if (code >= kFirstPair) {
      *p++ = static_cast<char>(code >> 8);
      *p++ = static_cast<char>(code & 0xFF);
    } else if (code != 0) {
      *p++ = static_cast<char>(code & 0xFF);
    } else {
      *p++ = '?';
      // A surrogate pair is one character and gets one '?'; a lone surrogate gets one of its own.
      if (IsHighSurrogate(*unit) && unit + 1 != end && IsLowSurrogate(unit[1]))
        ++unit;
    }
  }
  out.resize(static_cast<size_t>(p - out.data()));
}

std::string TCodePage::FromUtf16(std::u16string_view text) const {
  std::string out;
  AppendEncoded(text, out);
  return out;
}

TUnencodable TCodePage::FindUnencodable(std::u16string_view text) const {
  TUnencodable found;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // kParagraphSeparator is passed over here and never reported.
    if (encode_[unit] != 0 || unit == kParagraphSeparator) continue;
    char32_t character = unit;
    const size_t at = i;
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // For example, D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
      character = 0x10000 + ((unit - 0xD800u) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    }
    // Every miss is counted, but only the first is recorded; its position is that of the high
    // surrogate, in UTF-16 units.
    if (found.Count++ == 0) {
      found.First = character;
      found.FirstAt = at;
    }
  }
  return found;
}

bool TCodePage::CanEncode(char32_t character) const {
  // encode_ has 0x10000 entries, so the range test must come before the lookup.
  return character < 0x10000 && encode_[character] != 0;
}

// Returns how many input bytes were used. That is all of them, unless hold_lead is set and the
// input ends in a lead byte, which is then left to the caller.
size_t TCodePage::AppendAsUtf8(std::string_view bytes, std::string& out, bool hold_lead) const {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  const size_t old_size = out.size();
  // Three bytes of UTF-8 at most for each byte, and a spare one for the four-byte stores.
  out.resize(old_size + 3 * size + 1);
  char* const base = out.data() + old_size;
  char* p = base;
  size_t i = 0;
  while (i < size) {
    const size_t ascii = CopyAscii(in + i, size - i, p);
    i += ascii;
    p += ascii;
    if (i == size) break;
    const unsigned char c = in[i];
    if (!double_byte_) {
      const uint32_t packed = utf8_[c];
      // Stores four bytes but advances only by the length in the top byte; the next character or
      // the final resize disposes of the surplus.
      std::memcpy(p, &packed, 4);
      p += packed >> 24;
      ++i;
      continue;
    }
    char16_t unit = single_[c];
    size_t used = 1;
    if (lead_[c]) {
      if (i + 1 == size && hold_lead) break;
      if (i + 1 < size && pairs_[c << 8 | in[i + 1]] != 0) {
        unit = pairs_[c << 8 | in[i + 1]];
        used = 2;
      }
    }
    // Pairs that give surrogates were never entered in the tables, so three bytes are enough for
    // any unit.
    if (unit < 0x80) {
      *p++ = static_cast<char>(unit);
    } else if (unit < 0x800) {
      *p++ = static_cast<char>(0xC0 | unit >> 6);
      *p++ = static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      *p++ = static_cast<char>(0xE0 | unit >> 12);
      *p++ = static_cast<char>(0x80 | (unit >> 6 & 0x3F));
      *p++ = static_cast<char>(0x80 | (unit & 0x3F));
    }
    // A pair is passed in one step because its trail byte may be below 0x80, and CopyAscii would
    // take it for a character.
    i += used;
  }
  out.resize(old_size + static_cast<size_t>(p - base));
  return i;
}

std::string TCodePage::ToUtf8(std::string_view bytes) const {
  std::string out;
  AppendAsUtf8(bytes, out, false);
  return out;
}

// Returns false at the first malformed sequence, with `out` then holding unfinished data. Misses
// are added to `unencodable`, which is not reset, so a caller that reuses it keeps the earlier
// first one; FirstAt counts UTF-8 bytes.
bool TCodePage::FromUtf8(std::string_view utf8, std::string& out, TUnencodable& unencodable) const {
  const auto* const in = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t size = utf8.size();
  // One pass that checks and converts. No character takes more bytes in a code page than in
  // UTF-8.
  out.resize(size);
  auto* const begin = reinterpret_cast<unsigned char*>(out.data());
  unsigned char* p = begin;
  size_t i = 0;
  while (i < size) {
    if (in[i] < 0x80) {
      // Too close to the end for an eight-byte load and store, so the last ASCII bytes go singly.
      if (i + 8 > size) {
        *p++ = in[i++];
        continue;
      }
      // Eight bytes copied and as many kept as are ASCII; the output is never ahead of the input.
      std::memcpy(p, in + i, 8);
      const size_t ascii = LeadingAsciiOfEight(in + i);
      p += ascii;
      i += ascii;
      continue;
    }
    char32_t code_point = 0;
    const size_t length = DecodeUtf8(in + i, size - i, code_point);
    if (length == 0) return false;
    const uint16_t code = code_point < 0x10000 ? encode_[code_point] : 0;
    if (code >= kFirstPair) {
      *p++ = static_cast<unsigned char>(code >> 8);
      *p++ = static_cast<unsigned char>(code & 0xFF);
    } else if (code != 0) {
      *p++ = static_cast<unsigned char>(code & 0xFF);
    } else {
      *p++ = '?';
      if (unencodable.Count++ == 0) {
        unencodable.First = code_point;
        unencodable.FirstAt = i;
      }
    }
    i += length;
  }
  out.resize(static_cast<size_t>(p - begin));
  return true;
}

// Agrees with what FromUtf8 writes: a character without an encoding counts one byte, for its '?'.
size_t TCodePage::EncodedLength(char32_t code_point) const {
  if (code_point < 0x80) return 1;
  const uint16_t code = code_point < 0x10000 ? encode_[code_point] : 0;
  return code >= kFirstPair ? 2 : 1;
}

size_t TCodePage::EncodedSizeOfUtf8(std::string_view utf8) const {
  // Here each character takes one byte, '?' included, so counting characters is enough.
  if (!double_byte_) return CountCodePoints(utf8);
  size_t bytes = 0;
  for (size_t i = 0; i < utf8.size();) {
    size_t length = 1;
    bytes += EncodedLength(CodePointAt(utf8, i, &length));
    i += length;
  }
  return bytes;
}

// The limit counts code page bytes but the result counts UTF-8 bytes: in 1251, two Cyrillic
// letters of two bytes each with a limit of 1 give 2.
size_t TCodePage::Utf8PrefixWithin(std::string_view utf8, size_t max_bytes) const {
  size_t used = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    size_t length = 1;
    const size_t size = EncodedLength(CodePointAt(utf8, i, &length));
    if (used + size > max_bytes) break;
    used += size;
    i += length;
  }
  return i;
}

TUnencodable TCodePage::FindUnencodableUtf8(std::string_view utf8) const {
  TUnencodable found;
  for (size_t i = 0; i < utf8.size();) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t length = 1;
    const char32_t code_point = CodePointAt(utf8, i, &length);
    // The count goes up only when CanEncode fails, since && skips its right side otherwise.
    if (!CanEncode(code_point) && found.Count++ == 0) {
      found.First = code_point;
      found.FirstAt = i;
    }
    i += length;
  }
  return found;
}

bool TCodePage::FromUtf8InPlace(std::string& text, TUnencodable& unencodable) const {
  if (IsAscii(text)) return true;
  // Converting into a second string leaves `text` as it was when the UTF-8 is malformed.
  std::string converted;
  if (!FromUtf8(text, converted, unencodable)) return false;
  text.swap(converted);
  return true;
}

std::string_view TCodePage::TUtf8Writer::Convert(std::string_view bytes) {
  // ASCII input is returned as the caller's own view, otherwise the view is of buffer_ and lasts
  // until the next call. A held lead rules out the shortcut, as it may pair with an ASCII byte.
  if (held_.empty() && AsciiPrefix(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   bytes.size()) == bytes.size())
    return bytes;
  buffer_.clear();
  Append(bytes, buffer_);
  return buffer_;
}

void TCodePage::TUtf8Writer::Append(std::string_view bytes, std::string& out) {
  if (bytes.empty()) return;
  if (!held_.empty()) {
    // The held lead byte and the first byte are a pair, or the lead stands alone.
    const auto lead = static_cast<unsigned char>(held_[0]);
    const auto trail = static_cast<unsigned char>(bytes[0]);
    // Only a double-byte page ever holds a byte back, so pairs_ exists here.
    if (code_page_.pairs_[lead << 8 | trail] != 0) {
      held_ += bytes[0];
      bytes.remove_prefix(1);
    }
    code_page_.AppendAsUtf8(held_, out, false);
    held_.clear();
  }
  const size_t used = code_page_.AppendAsUtf8(bytes, out, true);
  // At most one byte, the lead that ended the piece, remains.
  held_.assign(bytes.substr(used));
}

void TCodePage::TUtf8Writer::Finish(std::string& out) {
  // With no more input to come, the held lead is written as its escape.
  if (!held_.empty()) code_page_.AppendAsUtf8(held_, out, false);
  held_.clear();
}

bool IsValidUtf8(std::string_view text) {
  TUtf8Check check;
  check.Append(text);
  return check.Valid();
}

bool IsAscii(std::string_view text) {
  return AsciiPrefix(reinterpret_cast<const unsigned char*>(text.data()), text.size()) ==
         text.size();
}

void TUtf8Check::Append(std::string_view piece) {
  if (invalid_) return;
  const auto* in = reinterpret_cast<const unsigned char*>(piece.data());
  const size_t size = piece.size();
  size_t i = 0;
  char32_t ignored;
  if (held_size_ != 0) {
    // The character the last piece cut, completed from this one.
    unsigned char joined[4];
    std::memcpy(joined, held_, held_size_);
    // Takes as much as fills four bytes, the longest UTF-8 character, which may be more than the
    // character needs.
    const size_t taken = std::min<size_t>(sizeof joined - held_size_, size);
    std::memcpy(joined + held_size_, in, taken);
    const size_t length = DecodeUtf8(joined, held_size_ + taken, ignored);
    if (length == 0) {
      // The piece was too short to finish the character, so all of it joins the held bytes.
      if (IsCutUtf8(joined, held_size_ + taken)) {
        std::memcpy(held_, joined, held_size_ + taken);
        held_size_ = static_cast<uint8_t>(held_size_ + taken);
      } else {
        invalid_ = true;
      }
      return;
    }
    // Only the bytes this piece contributed are skipped: with two held and a length of three,
    // checking goes on at index 1.
    i = length - held_size_;
    held_size_ = 0;
  }
  while (i < size) {
    if (in[i] < 0x80) {
      if (i + 8 > size) {
        ++i;
        continue;
      }
      const size_t ascii = LeadingAsciiOfEight(in + i);
      // The long scan starts only after eight ASCII bytes in a row, so mixed text does not pay for
      // it at each short run.
      i += ascii == 8 ? 8 + AsciiPrefix(in + i + 8, size - i - 8) : ascii;
      continue;
    }
    // A held character needs no such line above, as its first byte came through here in an earlier
    // piece.
    ascii_ = false;
    const size_t length = DecodeUtf8(in + i, size - i, ignored);
    if (length != 0) {
      i += length;
    } else if (IsCutUtf8(in + i, size - i)) {
      held_size_ = static_cast<uint8_t>(size - i);
      std::memcpy(held_, in + i, held_size_);
      return;
    } else {
      invalid_ = true;
      return;
    }
  }
}

void AppendUtf8(char32_t cp, std::string& out) {
  // Surrogates and values past U+10FFFF have no UTF-8 form and become U+FFFD; the UTF-16 overload
  // relies on this for lone surrogates.
  if ((cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | cp >> 6));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | cp >> 12));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | cp >> 18));
    out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void AppendUtf8(std::u16string_view text, std::string& out) {
  // A lower bound, since every unit yields at least one byte; the string may still grow.
  out.reserve(out.size() + text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    }
    AppendUtf8(cp, out);
  }
}

std::u16string Utf16FromValidUtf8(std::string_view text) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  // No character has more UTF-16 units than UTF-8 bytes (four bytes make two units), so this size
  // suffices.
  std::u16string out(size, u'\0');
  char16_t* p = out.data();
  for (size_t i = 0; i < size;) {
    if (in[i] < 0x80) {
      *p++ = in[i++];
      continue;
    }
    char32_t cp = 0xFFFD;
    size_t length = DecodeUtf8(in + i, size - i, cp);
    if (length == 0) length = 1;  // not the promised UTF-8: one U+FFFD a byte
    // The reverse of the joining above: U+1F600 leaves 0xF600, whose upper bits give D83D and
    // lower ten DE00.
    if (cp >= 0x10000) {
      *p++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      *p++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      *p++ = static_cast<char16_t>(cp);
    }
    i += length;
  }
  out.resize(static_cast<size_t>(p - out.data()));
  return out;
}

}  // namespace qm
