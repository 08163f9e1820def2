#pragma once
// The search of Find, Find Next and Replace over the text area's UTF-8 text: forward from a
// byte offset to the end, never wrapping. Offsets and lengths count bytes of that text.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

struct TFindOptions {
  bool MatchCase = false;
  // An occurrence counts only with no word character right before and after.
  bool WholeWord = false;
};

// Where a search starts: behind the selection, or at the caret when nothing is selected, so
// the occurrence that is selected is never found again.
inline int SearchStart(int sel_start, int sel_length) {
  return sel_length > 0 ? sel_start + sel_length : sel_start;
}

// An occurrence's bytes. Without match case its length may differ from the search text's: the
// Kelvin sign takes three bytes, the k it matches one.
struct TFoundText {
  int Start = -1;  // -1: none
  int Length = 0;
};

// A search text prepared once for many searches. Without match case, characters compare by
// their Unicode case folding. Bytes that are not UTF-8 are characters of their own.
class TTextSearcher {
 public:
  TTextSearcher(std::string_view what, TFindOptions options);

  // The first occurrence at or after `start`, which moves on to the next character when it is
  // inside one; none when the search text is empty.
  TFoundText Find(std::string_view text, int start) const;

  // The first place at or after `from` where the characters match, whole word or not.
  TFoundText NextMatch(std::string_view text, size_t from) const;
  // Whether an occurrence is a whole word; `before` is the character in front of it, U+0000
  // at the start of the text.
  bool IsWholeWordAt(std::string_view text, TFoundText found, char32_t before) const;

  bool WholeWord() const { return whole_word_; }

 private:
  static constexpr int kMaxBytes = 4;
  // The bytes an occurrence may have at one offset from its start, each spread over a block: a
  // byte fits when, or-ed with `bit`, it equals one of the first `compares` of `bytes`.
  struct TProbe {
    size_t offset = 0;
    int compares = 0;
    alignas(16) std::array<uint8_t, 16> bit{};
    alignas(16) std::array<std::array<uint8_t, 16>, kMaxBytes> bytes{};
  };

  void PlanProbes();
  // Where an occurrence starting at `at` ends; npos when none starts there.
  size_t MatchEnd(std::string_view text, size_t at) const;
  // The first occurrence found a block at a time from `from`, which is left where the blocks
  // ended; npos when none is found that way.
  size_t WideCandidates(std::string_view text, size_t& from, size_t& end) const;

  std::string what_;       // as given, compared with match case
  std::u32string folded_;  // its characters, folded without match case
  bool match_case_;
  bool whole_word_;
  // The probe of the first character and of the farthest one at a fixed offset; none when
  // the first character has more spellings than a probe takes.
  std::array<TProbe, 2> probes_{};
  int probe_count_ = 0;
  std::array<bool, 256> first_bytes_{};  // how the spellings of the first character start
};

// One search from `start`, as the find step and Replace run it.
TFoundText FindText(std::string_view text, std::string_view what, int start, TFindOptions options);

// Replace All as one edit: bytes Start .. Start + Length of the old text become Text.
// With no occurrence, Count is 0 and the edit is empty.
struct TReplaceAllResult {
  int Count = 0;
  int Start = 0;
  int Length = 0;
  std::string Text;
};

// The result of replacing, from `start`, the next occurrence and going on right behind each
// inserted text until none is left, computed in one pass: inserted text is never searched,
// and a whole-word test right behind it sees its last character.
TReplaceAllResult ReplaceAll(std::string_view text, std::string_view what, std::string_view with,
                             int start, TFindOptions options);

// The old text with the edit applied.
std::string ApplyEdit(std::string_view text, const TReplaceAllResult& edit);

}  // namespace qm
