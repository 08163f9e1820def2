#pragma once
// The corrector's regular expressions on the UTF-8 text, with the behaviour its commands rely
// on: Unicode classes (\w \d \s \b and [[:alpha:]] follow the characters' Unicode properties, a
// letter being a letter in every script), case-sensitive, '.' matching line ends, '^' and '$'
// only at the ends of the whole input, greedy leftmost matching. A search from an offset judges
// \b and look-behinds by the characters before it. Offsets count bytes of the UTF-8 text from 0
// and always fall between characters; \C, which could end a match inside one, is refused.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "util/Exception.h"

namespace qm {

// A pattern that does not compile ("missing closing parenthesis at offset 1", a pattern that is
// not UTF-8), a match that gave up ("match limit exceeded") or a text that is not UTF-8: the
// engine's own message.
class EPatternError : public Exception {
 public:
  using Exception::Exception;
};

struct TPatternMatch {
  size_t Start = 0;
  size_t Length = 0;
  // Capture group 1; not set when the pattern has none or it took no part in the match.
  std::optional<size_t> Group1Start;
  size_t Group1Length = 0;

  size_t End() const { return Start + Length; }
  std::string_view Group1(std::string_view text) const {
    return Group1Start ? text.substr(*Group1Start, Group1Length) : std::string_view();
  }
};

class TPattern {
 public:
  // Raises EPatternError when the pattern does not compile.
  explicit TPattern(std::string_view pattern);
  ~TPattern();
  TPattern(const TPattern&) = delete;
  TPattern& operator=(const TPattern&) = delete;

  // The leftmost match that begins at `start` or later; a start inside a character moves on to
  // the next one. The text from there on is checked to be UTF-8 (ASCII is told quickly). Raises
  // EPatternError when it is not, or when the engine gives up (runaway backtracking meets the
  // match limit).
  std::optional<TPatternMatch> Search(std::string_view text, size_t start) const;
  // The match after `previous`: from its end, one character further when it was empty. `text`
  // is the unchanged text that `previous` was found in: it is not checked again, so that
  // stepping through all the matches of a long text takes one check, not one per match (a
  // text at another address, or of another size, is checked as Search checks).
  std::optional<TPatternMatch> SearchNext(std::string_view text,
                                          const TPatternMatch& previous) const;

  // Limits on one search, so a pattern that backtracks without end fails instead of hanging.
  static constexpr unsigned kMatchLimit = 5'000'000;
  static constexpr unsigned kDepthLimit = 100'000;

 private:
  struct TEngine;
  std::optional<TPatternMatch> Match(std::string_view text, size_t start, bool checked) const;
  std::unique_ptr<TEngine> engine_;
};

// Whether the pattern matches anywhere in the text.
bool PatternMatches(std::string_view pattern, std::string_view text);

}  // namespace qm
