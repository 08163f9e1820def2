#pragma once
// The search of Find, Find Next and Replace over the text area's byte text: forward from a text
// position to the end, never wrapping.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/CharTable.h"

namespace qm {

struct TFindOptions {
  bool MatchCase = false;
  // An occurrence counts only with no word character of the code page right before and after.
  bool WholeWord = false;
};

// Where a search starts: behind the selection, or at the caret when nothing is selected, so
// the occurrence that is selected is never found again.
inline int SearchStart(int sel_start, int sel_length) {
  return sel_length > 0 ? sel_start + sel_length : sel_start;
}

// A search text prepared once for many searches. Without match case, bytes compare through the
// table's lower-case partners.
class TTextSearcher {
 public:
  TTextSearcher(std::string_view what, TFindOptions options,
                const TCharTable& chars = Windows1252Chars());

  // The first occurrence at or after `start`; -1 when there is none or the search text is empty.
  int Find(std::string_view text, int start) const;

  // The next place at or after `from` where the bytes match, whole word or not; npos if none.
  size_t NextCandidate(std::string_view text, size_t from) const;
  // Whether an occurrence at `at` is a whole word; `before` is the character in front of it,
  // or -1 at the start of the text.
  bool IsWholeWordAt(std::string_view text, size_t at, int before) const;

  size_t Length() const { return what_.size(); }
  bool WholeWord() const { return whole_word_; }

 private:
  bool SameAt(const uint8_t* at) const;
  // The first candidate found a block at a time from `from`, which is left where the blocks
  // ended; npos when none is found that way.
  size_t WideCandidates(std::string_view text, size_t& from) const;

  std::string what_;  // through `fold_`
  const uint8_t* fold_;
  const TCharTable& chars_;
  bool whole_word_;
  std::array<uint8_t, 256> shift_{};         // Horspool's skip for the byte under the window's end
  std::array<uint8_t, 2> first_{}, last_{};  // the spellings of the first and last byte
  bool wide_ = false;
  static const std::array<uint8_t, 256> kIdentity;
};

// One search from `start`, as the find step and Replace run it.
int FindText(std::string_view text, std::string_view what, int start, TFindOptions options,
             const TCharTable& chars = Windows1252Chars());

// Replace All as one edit: characters Start .. Start + Length of the old text become Text.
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
                             int start, TFindOptions options,
                             const TCharTable& chars = Windows1252Chars());

// The old text with the edit applied.
std::string ApplyEdit(std::string_view text, const TReplaceAllResult& edit);

}  // namespace qm
