#pragma once
// Line-break conversion between stored text (LF) and display text (CR LF), and removal of
// Peanut Press formatting codes. Pure functions.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/CodePage.h"

namespace qm::text {

// Lead bytes of a double-byte code page (TCodePage::LeadBytes); null for single-byte code pages
// such as 1252.
using TLeadByteTable = qm::TLeadByteTable;

// CR LF stays; a lone LF or lone CR becomes CR LF. A lead byte and its trail byte are never
// taken for a line break. `inserted_at`, when given, receives in ascending order the position
// (in `text`) of every LF or CR that received a CR.
std::string ExpandLineBreaks(std::string_view text, std::vector<int32_t>* inserted_at = nullptr,
                             const TLeadByteTable* lead_bytes = nullptr);

// The same in place: LF-only text grows within its own buffer (whose capacity, when reserved
// beforehand, spares a copy); other text is converted as above.
void ExpandLineBreaksInPlace(std::string& text, std::vector<int32_t>* inserted_at = nullptr,
                             const TLeadByteTable* lead_bytes = nullptr);

// ExpandLineBreaks (single-byte code pages) over a text that arrives in pieces: the pieces'
// outputs, joined, are ExpandLineBreaks of the pieces joined. A CR at the end of a piece is held
// back until the next piece shows whether an LF follows it.
class TLineBreakExpander {
 public:
  // The room Append needs for `stored_size` bytes of stored text: a held CR's break,
  // every byte a break, and sixteen bytes to spare.
  static constexpr size_t Room(size_t stored_size) { return 2 * stored_size + 18; }
  // Appends the display text of `stored` that is already certain to `out`.
  void Append(std::string_view stored, std::string& out);
  // The same written at `out`, which has Room(stored.size()) bytes; returns the end of it.
  char* Append(std::string_view stored, char* out);
  // Appends what was held back; the text has ended.
  void Finish(std::string& out);
  // A CR ended the text so far; it and an LF that may follow are one break still to come.
  bool HoldsCR() const { return held_cr_; }
  // No stored byte given since the start or the last ClearAscii was above 0x7F.
  bool Ascii() const { return high_ == 0; }
  void ClearAscii() { high_ = 0; }

 private:
  bool held_cr_ = false;
  uint8_t high_ = 0;  // 0x80 once a byte above 0x7F was seen
};

// Every line break, LF, lone CR or CR LF, becomes one LF, in place: the stored text of a text
// file, as CollapseLineBreaks(ExpandLineBreaks(text)) gives it.
void MakeLineBreaksLF(std::string& text);

// Every CR is dropped and the byte after it copied unexamined. `removed_at`, when given,
// receives in ascending order the position (in `text`) of every CR dropped.
std::string CollapseLineBreaks(std::string_view text, std::vector<int32_t>* removed_at = nullptr);

// Drops Peanut Press codes: "\b" and the like, "\aNNN" as one byte (or "?").
std::string RemovePeanutCodes(std::string_view text);
// The same, moving `ascending` (positions in `text`, sorted, none negative) to where they fall
// in the result; a position inside a code goes to where the code stood.
std::string RemovePeanutCodes(std::string_view text, std::span<int32_t> ascending);
// The same for eReader's fuller markup: beyond the Peanut Press codes, "\\" is a backslash,
// "\Uxxxx" a character (in code page 1252, or '?'), and "\-", "\B", "\q", "\k", "\Xn",
// "\Sp", "\Sb", "\Sd", "\Fn" and a code with a quoted argument ("\Q=\"...\"", "\m=\"...\"",
// "\C0=\"...\"") vanish whole.
std::string RemovePmlCodes(std::string_view text, std::span<int32_t> ascending = {});
// Both, for `pml` or not; in place, the text's buffer (and its capacity) kept.
std::string RemoveCodes(std::string_view text, std::span<int32_t> ascending, bool pml);
void RemoveCodesInPlace(std::string& text, std::span<int32_t> ascending, bool pml);

}  // namespace qm::text
