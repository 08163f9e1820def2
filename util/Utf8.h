#pragma once
// UTF-8, the encoding of the program's own text: the one decoder, and the small steps the
// editing tools take over text known to be valid.
#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

// The code point of the UTF-8 sequence at `in` and its length; 0 when the bytes there are not
// valid UTF-8 (an overlong form, a surrogate, a value above U+10FFFF, a cut sequence).
size_t DecodeUtf8(const unsigned char* in, size_t left, char32_t& code_point);
inline size_t DecodeUtf8(std::string_view text, size_t at, char32_t& code_point) {
  return DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()) + at, text.size() - at,
                    code_point);
}

inline bool IsUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Valid UTF-8 only. The character at `at` (which starts one), and the one that ends at `at`.
char32_t CodePointAt(std::string_view text, size_t at, size_t* length = nullptr);
char32_t CodePointBefore(std::string_view text, size_t at);

// Characters in valid UTF-8.
size_t CountCodePoints(std::string_view text);

}  // namespace qm
