#pragma once
// The Unicode character rules of the editing tools: which characters are cases of one letter,
// and which make up words. Read from the C library's Unicode locale; without it, ASCII rules
// stand in.
#include <string>

namespace qm {

// Unicode's simple case folding: the one code point that all cases of a letter share (Σ, σ and
// ς give σ; ẞ gives ß; the Kelvin sign gives k). The Turkic İ and ı fold to themselves.
char32_t FoldCase(char32_t c);

// Every code point whose folding is that of `c`, `c` among them.
std::u32string CaseVariants(char32_t c);

// Letters, digits and combining marks of every script, and the underscore.
bool IsWordCharacter(char32_t c);

}  // namespace qm
