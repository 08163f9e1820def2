#pragma once
// The Windows code pages an e-book's bytes may be in, with their tables taken from the C
// library's iconv. Decoding never fails and never merges two byte sequences: a byte the code
// page leaves undefined (or a lead byte without a valid trail) becomes a character of its own
// (bytes 0x80 to 0x9F the C1 control of the same number, higher bytes U+EF00 + the byte), which
// encodes back to that byte. So any bytes reach UTF-16 and come back unchanged, except that a
// double-byte pair the code page maps to the same character as another pair comes back as the
// pair iconv writes for that character.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "util/Exception.h"

namespace qm {

// An unknown code page number, or one the C library cannot convert.
class ECodePageError : public Exception {
 public:
  using Exception::Exception;
};

// Lead bytes of a double-byte code page.
using TLeadByteTable = std::array<bool, 256>;

inline constexpr int kDefaultCodePage = 1252;

// The numbers known here, single-byte ones first.
std::span<const int> SupportedCodePages();
bool IsSupportedCodePage(int number);

// Characters a code page cannot hold, in text handed to it.
struct TUnencodable {
  size_t Count = 0;    // characters (a surrogate pair is one)
  char32_t First = 0;  // the first of them
  size_t FirstAt = 0;  // its offset in the text: UTF-16 units, or bytes of UTF-8 input
};

// The line break of display text in UTF-16 that an encoder writes as nothing of its own: the
// text area's paragraph separator. Encoders leave it to their callers.
inline constexpr char16_t kParagraphSeparator = 0x2029;

class TCodePage {
 public:
  // The code page with this number, built at its first use and kept for the process; thread
  // safe. ECodePageError for a number not in SupportedCodePages or when iconv lacks it.
  static const TCodePage& Get(int number);
  ~TCodePage();
  TCodePage(const TCodePage&) = delete;
  TCodePage& operator=(const TCodePage&) = delete;

  int Number() const { return number_; }
  bool DoubleByte() const { return double_byte_; }
  // Null for a single-byte code page.
  const TLeadByteTable* LeadBytes() const { return double_byte_ ? &lead_ : nullptr; }
  // For a single-byte code page the character of every byte; null for a double-byte one.
  const char16_t* SingleByteTable() const { return double_byte_ ? nullptr : single_.data(); }

  // The longest start of `bytes`, up to `max_bytes`, that cuts no double-byte character.
  size_t WholeCharactersWithin(std::string_view bytes, size_t max_bytes) const;

  // Bytes to UTF-16 into `out`, which has room for bytes.size() units; returns the units
  // written. A CR or LF after a lead byte is never taken as its trail.
  size_t Decode(std::string_view bytes, char16_t* out) const;
  std::u16string ToUtf16(std::string_view bytes) const;

  // UTF-16 to bytes, one '?' for each character the code page cannot hold (a surrogate pair or
  // a lone surrogate being one character).
  void AppendEncoded(std::u16string_view text, std::string& out) const;
  std::string FromUtf16(std::u16string_view text) const;
  // The characters of `text` the code page cannot hold; U+2029 counts as a line break, which it
  // can.
  TUnencodable FindUnencodable(std::u16string_view text) const;
  bool CanEncode(char32_t character) const;

  // Bytes to UTF-8.
  std::string ToUtf8(std::string_view bytes) const;
  // UTF-8 into the code page in one pass, '?' for each character it cannot hold, which
  // `unencodable` counts. False, with `out` in an unspecified state, when `utf8` is not valid
  // UTF-8.
  bool FromUtf8(std::string_view utf8, std::string& out, TUnencodable& unencodable) const;
  // UTF-8 text (valid, as the window hands it out) measured in the code page: the bytes its
  // encoding takes, a character it cannot hold counting as its one '?'; the longest start of
  // it, in whole characters, that takes at most `max_bytes`; and the characters it cannot hold,
  // FirstAt a byte offset in `utf8`.
  size_t EncodedSizeOfUtf8(std::string_view utf8) const;
  size_t Utf8PrefixWithin(std::string_view utf8, size_t max_bytes) const;
  TUnencodable FindUnencodableUtf8(std::string_view utf8) const;
  // The same into the text's own string, which is left as it was when it is not UTF-8 and is
  // not copied when it is ASCII.
  bool FromUtf8InPlace(std::string& text, TUnencodable& unencodable) const;

  // Bytes that arrive in pieces to UTF-8: a lead byte at the end of a piece waits for the next.
  class TUtf8Writer {
   public:
    explicit TUtf8Writer(const TCodePage& code_page) : code_page_(code_page) {}
    void Append(std::string_view bytes, std::string& out);
    void Finish(std::string& out);
    // The UTF-8 of the next piece, valid until the next call: the piece itself when it is
    // ASCII, else the writer's own buffer, which is reused.
    std::string_view Convert(std::string_view bytes);

   private:
    const TCodePage& code_page_;
    std::string held_;
    std::string buffer_;
  };

 private:
  explicit TCodePage(int number);
  // Appends the UTF-8 of `bytes`; with hold_lead, a lead byte that ends them is left over.
  // Returns the bytes used.
  size_t AppendAsUtf8(std::string_view bytes, std::string& out, bool hold_lead) const;
  // What a character encodes to: 0 when it cannot, 0x8000 + the byte for one byte, the lead
  // byte * 256 + the trail byte for a pair (leads are 0x81 and above).
  uint16_t EncodingOf(char16_t unit) const { return encode_[unit]; }
  // Bytes one character takes: 2 for a pair, else 1 (its '?' when it cannot be held).
  size_t EncodedLength(char32_t code_point) const;

  int number_;
  bool double_byte_ = false;
  TLeadByteTable lead_{};
  std::array<char16_t, 256> single_{};
  // Double-byte code pages: the character of each pair, lead * 256 + trail; 0 when undefined.
  std::unique_ptr<char16_t[]> pairs_;
  std::unique_ptr<uint16_t[]> encode_;  // 0x10000 entries
  // UTF-8 of each single byte for a single-byte code page: length in the top byte, then up to
  // three bytes, first byte lowest.
  std::array<uint32_t, 256> utf8_{};
};

// UTF-8 helpers for the edges where text leaves or enters the program.
bool IsValidUtf8(std::string_view text);
bool IsAscii(std::string_view text);

// UTF-8 checked a piece at a time (a file read in blocks): a character may span pieces.
class TUtf8Check {
 public:
  void Append(std::string_view piece);
  // The pieces so far are UTF-8 and end with a whole character.
  bool Valid() const { return !invalid_ && held_size_ == 0; }
  bool Ascii() const { return ascii_; }

 private:
  unsigned char held_[3] = {};  // the start of a character the last piece cut
  uint8_t held_size_ = 0;
  bool invalid_ = false;
  bool ascii_ = true;
};
// A code point as UTF-8; a surrogate or a value above U+10FFFF gives U+FFFD.
void AppendUtf8(char32_t code_point, std::string& out);
// UTF-16 to UTF-8; a lone surrogate gives U+FFFD.
void AppendUtf8(std::u16string_view text, std::string& out);
// Valid UTF-8 to UTF-16 (the caller checked it).
std::u16string Utf16FromValidUtf8(std::string_view text);

}  // namespace qm
