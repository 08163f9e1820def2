#pragma once
// The corrector's two searches over the display text (UTF-8, CR LF line ends): words with a
// hyphen left inside them, in any script, and text matching an expression, by default a page
// number between paragraphs. Positions are byte offsets into that UTF-8 text; one inside a
// character stands for the next character, and every range found begins and ends between
// characters. The text is checked to be UTF-8 once per search, however many candidates it takes.
#include <array>
#include <optional>
#include <string_view>

#include "tools/Pattern.h"

namespace qm {

// A word, a hyphen, a word; group 1 is the part after the hyphen.
inline constexpr std::string_view kHyphenationPattern = "\\b\\w+\\-(\\w+)\\b";
// The skip box's one list entry: endings that are no hyphenation.
inline constexpr std::string_view kSkipEndingsPreset = "^li$|^fi$";

// The expression box's list, in order; the first is its text at start.
inline constexpr std::array<std::string_view, 3> kExpressionPresets = {
    "\\b\\-?\\s+\\d+\\s+\\b",
    "\\b\\-?\\s+\\-\\d+\\-\\s+\\b",
    "\\b\\-?\\s+\\-\\s*\\d+\\s*\\-\\s+\\b",
};

struct TTextRange {
  int Start = 0;
  int Length = 0;
  bool operator==(const TTextRange&) const = default;
};

// The first hyphen of the first hyphenated word at or after `from` whose part after the hyphen
// does not match `skip_endings` (nothing is skipped when it is empty). The skip pattern is
// compiled at the first candidate, so a bad one fails only when there is something to test.
std::optional<TTextRange> FindHyphen(std::string_view text, int from,
                                     std::string_view skip_endings);

// Whether the selection is the one hyphen that Remove and Next takes out.
inline bool IsLoneHyphen(std::string_view selected) {
  return selected == "-";
}

// The leftmost match of `pattern` at or after `from`; possibly empty.
std::optional<TTextRange> FindExpression(std::string_view text, int from, std::string_view pattern);

// What the expression page's Remove and Next puts in place of the selection.
inline std::string_view ExpressionReplacement(bool with_space) {
  return with_space ? std::string_view(" ") : std::string_view("\r\n");
}

}  // namespace qm
