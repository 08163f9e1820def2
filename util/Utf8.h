#pragma once
// UTF-8, the encoding of the program's own text: the one decoder, and the small steps the
// editing tools take over text known to be valid.
#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

inline bool IsUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The code point of the UTF-8 sequence at `in` and its length; 0 when the bytes there are not
// valid UTF-8 (an overlong form, a surrogate, a value above U+10FFFF, a cut sequence). Inline:
// the conversions call it for every character outside ASCII.
inline size_t DecodeUtf8(const unsigned char* in, size_t left, char32_t& code_point) {
  if (left == 0) return 0;
  const unsigned char c = in[0];
  if (c < 0x80) {
    code_point = c;
    return 1;
  }
  const auto continuation = [&](size_t k, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return k < left && in[k] >= low && in[k] <= high;
  };
  if (c < 0xC2) return 0;
  if (c < 0xE0) {
    if (!continuation(1)) return 0;
    code_point = static_cast<char32_t>((c & 0x1F) << 6 | (in[1] & 0x3F));
    return 2;
  }
  if (c < 0xF0) {
    const unsigned char low = c == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = c == 0xED ? 0x9F : 0xBF;  // no surrogates
    if (!continuation(1, low, high) || !continuation(2)) return 0;
    code_point = static_cast<char32_t>((c & 0x0F) << 12 | (in[1] & 0x3F) << 6 | (in[2] & 0x3F));
    return 3;
  }
  if (c < 0xF5) {
    const unsigned char low = c == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = c == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    if (!continuation(1, low, high) || !continuation(2) || !continuation(3)) return 0;
    code_point = static_cast<char32_t>((c & 0x07) << 18 | (in[1] & 0x3F) << 12 |
                                       (in[2] & 0x3F) << 6 | (in[3] & 0x3F));
    return 4;
  }
  return 0;
}
inline size_t DecodeUtf8(std::string_view text, size_t at, char32_t& code_point) {
  return DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()) + at, text.size() - at,
                    code_point);
}

// Bytes that start a character and end before it does: the start of one that a text read in
// pieces carries over to the next piece.
bool IsCutUtf8(const unsigned char* in, size_t left);

// Valid UTF-8 only. The character at `at` (which starts one), and the one that ends at `at`.
char32_t CodePointAt(std::string_view text, size_t at, size_t* length = nullptr);
char32_t CodePointBefore(std::string_view text, size_t at);

// Characters in valid UTF-8.
size_t CountCodePoints(std::string_view text);

}  // namespace qm
