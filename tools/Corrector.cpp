/*
 * Each search compiles its pattern, runs it from a clamped start and returns the match as an int
 * range, which the hyphen search narrows to one byte.
 */
#include "tools/Corrector.h"

#include <algorithm>
#include <memory>

namespace qm {
namespace {

size_t Offset(std::string_view text, int position) {
  // A negative position becomes 0, one past the end the text's size.
  return static_cast<size_t>(std::clamp<long long>(position, 0, text.size()));
}

}  // namespace

std::optional<TTextRange> FindHyphen(std::string_view text, int from,
                                     std::string_view skip_endings) {
  const TPattern hyphenated(kHyphenationPattern);
  std::unique_ptr<TPattern> skip;
  for (auto match = hyphenated.Search(text, Offset(text, from)); match;
       match = hyphenated.SearchNext(text, *match)) {
    if (!skip_endings.empty()) {
      if (!skip) skip = std::make_unique<TPattern>(skip_endings);
      // Tested on group 1 alone, so ^li$ skips "li" but not "line".
      if (skip->Search(match->Group1(text), 0)) continue;
    }
    // The pattern needs a hyphen and \w+ takes none, so find succeeds: "well-known" matched at 10
    // gives 10 + 4 = 14.
    const size_t hyphen = text.substr(match->Start, match->Length).find('-');
    return TTextRange{static_cast<int>(match->Start + hyphen), 1};
  }
  return std::nullopt;
}

std::optional<TTextRange> FindExpression(std::string_view text, int from,
                                         std::string_view pattern) {
  const auto match = TPattern(pattern).Search(text, Offset(text, from));
  if (!match) return std::nullopt;
  return TTextRange{static_cast<int>(match->Start), static_cast<int>(match->Length)};
}

}  // namespace qm
