#include "tools/FindText.h"

#include <algorithm>
#include <vector>

#include "util/CodePage.h"
#include "util/Unicode.h"
#include "util/Utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qm {
namespace {

constexpr size_t npos = std::string_view::npos;

// A byte that starts no valid UTF-8 sequence stands for itself, apart from every code point.
constexpr char32_t kStrayByte = 0x110000;

uint8_t ByteAt(std::string_view text, size_t at) {
  return static_cast<uint8_t>(text[at]);
}

char32_t CharacterAt(std::string_view text, size_t at, size_t& length) {
  const uint8_t b = ByteAt(text, at);
  if (b < 0x80) {
    length = 1;
    return b;
  }
  char32_t c;
  length = DecodeUtf8(text, at, c);
  if (length != 0) return c;
  length = 1;
  return kStrayByte + b;
}

char32_t CharacterBefore(std::string_view text, size_t at) {
  if (at == 0) return 0;
  for (size_t k = 1; k <= 4 && k <= at; ++k) {
    if (IsUtf8Continuation(text[at - k])) continue;
    size_t length;
    const char32_t c = CharacterAt(text, at - k, length);
    if (length == k) return c;
    break;
  }
  return kStrayByte + ByteAt(text, at - 1);
}

// Whether `at` is behind the first byte of a valid sequence that goes on past it.
bool InsideCharacter(std::string_view text, size_t at) {
  if (at >= text.size() || !IsUtf8Continuation(text[at])) return false;
  for (size_t k = 1; k <= 3 && k <= at; ++k) {
    if (IsUtf8Continuation(text[at - k])) continue;
    size_t length;
    CharacterAt(text, at - k, length);
    return length > k;
  }
  return false;
}

char32_t Fold(char32_t c) {
  if (c < 0x80) return c - 'A' < 26 ? c + ('a' - 'A') : c;
  return FoldCase(c);
}

// Most neighbours of an occurrence are ASCII, whose word characters are these in every locale.
bool IsWord(char32_t c) {
  if (c >= 0x80) return IsWordCharacter(c);
  return (c | 0x20) - 'a' < 26 || c - '0' < 10 || c == '_';
}

// A character as UTF-8, or a stray byte as itself.
struct TSpelling {
  std::array<uint8_t, 4> bytes{};
  size_t length = 0;
};

TSpelling Spell(char32_t c) {
  TSpelling spelling;
  if (c >= kStrayByte) {
    spelling.bytes[0] = static_cast<uint8_t>(c - kStrayByte);
    spelling.length = 1;
    return spelling;
  }
  std::string utf8;
  AppendUtf8(c, utf8);
  std::copy(utf8.begin(), utf8.end(), spelling.bytes.begin());
  spelling.length = utf8.size();
  return spelling;
}

// How one character of the search text may be written in an occurrence.
void Spellings(char32_t c, bool match_case, std::vector<TSpelling>& out) {
  out.clear();
  if (match_case || c >= kStrayByte) {
    out.push_back(Spell(c));
  } else {
    for (char32_t v : CaseVariants(c)) out.push_back(Spell(v));
  }
}

#if defined(__SSE2__)
__m128i Block(const std::array<uint8_t, 16>& bytes) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes.data()));
}

// Starts of occurrences that the probes let through, a bit each from `block`, and the bytes
// that the blocks they come from span.
struct TCandidates {
  uint32_t mask = 0;
  size_t span = 0;
};

// The candidates of the first blocks of sixteen starts from `block` on that have any; none
// when whole blocks ran out, `block` then left where they did. Nothing is called in the loop,
// so the probes stay in registers.
template <int Probes, int Compares, class Probe>
TCandidates NextCandidates(const Probe* probes, const uint8_t* t, size_t size, size_t& block) {
  size_t offset[Probes], reach = 0;
  __m128i bit[Probes], bytes[Probes][Compares];
#pragma GCC unroll 2
  for (int i = 0; i < Probes; ++i) {
    offset[i] = probes[i].offset;
    reach = std::max(reach, offset[i]);
    bit[i] = Block(probes[i].bit);
    for (int k = 0; k < Compares; ++k) bytes[i][k] = Block(probes[i].bytes[k]);
  }
  auto fits = [&](size_t at) {
    __m128i fit = _mm_set1_epi8(-1);
#pragma GCC unroll 2
    for (int i = 0; i < Probes; ++i) {
      const __m128i v = _mm_or_si128(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + at + offset[i])), bit[i]);
      __m128i same = _mm_cmpeq_epi8(v, bytes[i][0]);
#pragma GCC unroll 4
      for (int k = 1; k < Compares; ++k) same = _mm_or_si128(same, _mm_cmpeq_epi8(v, bytes[i][k]));
      fit = _mm_and_si128(fit, same);
    }
    return static_cast<uint32_t>(_mm_movemask_epi8(fit));
  };
  // Two blocks a round, one branch for both.
  for (; block + reach + 32 <= size; block += 32) {
    const uint32_t mask = fits(block) | fits(block + 16) << 16;
    if (mask != 0) return {mask, 32};
  }
  if (block + reach + 16 <= size) {
    if (const uint32_t mask = fits(block); mask != 0) return {mask, 16};
    block += 16;
  }
  return {};
}

template <int Probes, class Probe>
TCandidates NextCandidates(const Probe* probes, int compares, const uint8_t* t, size_t size,
                           size_t& block) {
  if (compares == 1) return NextCandidates<Probes, 1>(probes, t, size, block);
  if (compares == 2) return NextCandidates<Probes, 2>(probes, t, size, block);
  return NextCandidates<Probes, 4>(probes, t, size, block);
}
#endif

}  // namespace

TTextSearcher::TTextSearcher(std::string_view what, TFindOptions options)
    : what_(what), match_case_(options.MatchCase), whole_word_(options.WholeWord) {
  for (size_t at = 0, length = 0; at < what.size(); at += length) {
    const char32_t c = CharacterAt(what, at, length);
    folded_ += match_case_ || c >= kStrayByte ? c : Fold(c);
  }
  PlanProbes();
}

void TTextSearcher::PlanProbes() {
  if (folded_.empty()) return;
  // The k-th bytes of a character's spellings, when they all have one.
  auto add = [this](const std::vector<TSpelling>& spellings, size_t offset, size_t k) {
    std::array<uint8_t, kMaxBytes> bytes{};
    int count = 0;
    for (const TSpelling& spelling : spellings) {
      if (spelling.length <= k) return false;
      const uint8_t b = spelling.bytes[k];
      if (std::find(bytes.begin(), bytes.begin() + count, b) != bytes.begin() + count) continue;
      if (count == kMaxBytes) return false;
      bytes[count++] = b;
    }
    // Two bytes one bit apart, as the cases of a letter often are, take one compare.
    const unsigned differ = bytes[0] ^ bytes[1];
    const bool one_bit = count == 2 && (differ & (differ - 1)) == 0;
    const auto bit = static_cast<uint8_t>(one_bit ? differ : 0);
    TProbe& probe = probes_[probe_count_++];
    probe = TProbe{offset + k, one_bit ? 1 : count};
    probe.bit.fill(bit);
    for (int i = 0; i < kMaxBytes; ++i)
      probe.bytes[i].fill(static_cast<uint8_t>(bytes[i < probe.compares ? i : 0] | bit));
    return true;
  };
  // A character's second bytes where it has them, which tell most letters of a script apart
  // where their first bytes do not.
  auto probe = [&add](const std::vector<TSpelling>& spellings, size_t offset) {
    return add(spellings, offset, 1) || add(spellings, offset, 0);
  };
  // The first character, and the farthest one whose offset is the same in every occurrence:
  // the rarer of a word's letters tend to lie at its end.
  std::vector<TSpelling> spellings;
  spellings.reserve(8);
  Spellings(folded_[0], match_case_, spellings);
  for (const TSpelling& spelling : spellings) first_bytes_[spelling.bytes[0]] = true;
  if (!probe(spellings, 0)) return;
  size_t offset = 0, later_offset = 0, later = 0;
  for (size_t k = 1; k < folded_.size(); ++k) {
    const size_t length = spellings[0].length;
    if (!std::all_of(spellings.begin(), spellings.end(),
                     [length](const TSpelling& s) { return s.length == length; }))
      break;
    offset += length;
    Spellings(folded_[k], match_case_, spellings);
    const int count = probe_count_;
    if (probe(spellings, offset)) {
      later = k;
      later_offset = offset;
    }
    probe_count_ = count;
  }
  if (later == 0) return;
  Spellings(folded_[later], match_case_, spellings);
  probe(spellings, later_offset);
}

size_t TTextSearcher::MatchEnd(std::string_view text, size_t at) const {
  if (IsUtf8Continuation(text[at]) && InsideCharacter(text, at)) return npos;
  if (match_case_) {
    if (text.compare(at, what_.size(), what_) != 0) return npos;
    const size_t end = at + what_.size();
    return InsideCharacter(text, end) ? npos : end;
  }
  size_t i = at;
  for (char32_t want : folded_) {
    if (i >= text.size()) return npos;
    const uint8_t b = ByteAt(text, i);
    char32_t c;
    if (b < 0x80) {
      c = static_cast<unsigned>(b - 'A') < 26 ? b + ('a' - 'A') : b;
      ++i;
    } else if (b >= 0xC2 && b < 0xE0 && i + 1 < text.size() && IsUtf8Continuation(text[i + 1])) {
      c = FoldCase(static_cast<char32_t>((b & 0x1F) << 6 | (ByteAt(text, i + 1) & 0x3F)));
      i += 2;
    } else {
      size_t length;
      c = CharacterAt(text, i, length);
      if (c < kStrayByte) c = FoldCase(c);
      i += length;
    }
    if (c != want) return npos;
  }
  return i;
}

size_t TTextSearcher::WideCandidates(std::string_view text, size_t& from, size_t& end) const {
#if defined(__SSE2__)
  const auto* t = reinterpret_cast<const uint8_t*>(text.data());
  int compares = probes_[0].compares;
  if (probe_count_ == 2) compares = std::max(compares, probes_[1].compares);
  for (;;) {
    const TCandidates found =
        probe_count_ == 1 ? NextCandidates<1>(probes_.data(), compares, t, text.size(), from)
                          : NextCandidates<2>(probes_.data(), compares, t, text.size(), from);
    if (found.mask == 0) return npos;
    for (uint32_t mask = found.mask; mask != 0; mask &= mask - 1) {
      const size_t at = from + static_cast<size_t>(__builtin_ctz(mask));
      if ((end = MatchEnd(text, at)) != npos) return at;
    }
    from += found.span;
  }
#else
  (void)text;
  (void)from;
  (void)end;
  return npos;
#endif
}

TFoundText TTextSearcher::NextMatch(std::string_view text, size_t from) const {
  if (folded_.empty() || from >= text.size()) return {};
  size_t end = npos;
  size_t at = probe_count_ != 0 ? WideCandidates(text, from, end) : npos;
  // What is left, shorter than a block, or all of it for a letter of many spellings.
  for (size_t i = from; at == npos && i < text.size(); ++i) {
    if (first_bytes_[ByteAt(text, i)] && (end = MatchEnd(text, i)) != npos) at = i;
  }
  if (at == npos) return {};
  return {static_cast<int>(at), static_cast<int>(end - at)};
}

bool TTextSearcher::IsWholeWordAt(std::string_view text, TFoundText found, char32_t before) const {
  if (IsWord(before)) return false;
  const size_t end = static_cast<size_t>(found.Start + found.Length);
  size_t length;
  return end >= text.size() || !IsWord(CharacterAt(text, end, length));
}

TFoundText TTextSearcher::Find(std::string_view text, int start) const {
  size_t from = static_cast<size_t>(std::clamp<int>(start, 0, static_cast<int>(text.size())));
  while (InsideCharacter(text, from)) ++from;
  for (TFoundText found = NextMatch(text, from); found.Start >= 0;
       found = NextMatch(text, static_cast<size_t>(found.Start) + 1)) {
    if (!whole_word_ ||
        IsWholeWordAt(text, found, CharacterBefore(text, static_cast<size_t>(found.Start))))
      return found;
  }
  return {};
}

TFoundText FindText(std::string_view text, std::string_view what, int start, TFindOptions options) {
  return TTextSearcher(what, options).Find(text, start);
}

TReplaceAllResult ReplaceAll(std::string_view text, std::string_view what, std::string_view with,
                             int start, TFindOptions options) {
  TReplaceAllResult result;
  const TTextSearcher searcher(what, options);
  size_t first = npos;
  size_t copied_to = static_cast<size_t>(std::clamp<int>(start, 0, static_cast<int>(text.size())));
  while (InsideCharacter(text, copied_to)) ++copied_to;  // old text taken up to here
  size_t from = copied_to;
  for (TFoundText found = searcher.NextMatch(text, from); found.Start >= 0;
       found = searcher.NextMatch(text, from)) {
    const auto at = static_cast<size_t>(found.Start);
    if (searcher.WholeWord()) {
      // Right behind an inserted text the character in front is that text's last one.
      char32_t before;
      if (at > copied_to || result.Count == 0) {
        before = CharacterBefore(text, at);
      } else if (!result.Text.empty()) {
        before = CharacterBefore(result.Text, result.Text.size());
      } else {
        before = CharacterBefore(text, first);
      }
      if (!searcher.IsWholeWordAt(text, found, before)) {
        from = at + 1;
        continue;
      }
    }
    if (first == npos) {
      first = copied_to = at;
      result.Text.reserve(text.size() - at);
    }
    result.Text.append(text.substr(copied_to, at - copied_to)).append(with);
    ++result.Count;
    from = copied_to = at + static_cast<size_t>(found.Length);
  }
  if (result.Count > 0) {
    result.Start = static_cast<int>(first);
    result.Length = static_cast<int>(copied_to - first);
  }
  return result;
}

std::string ApplyEdit(std::string_view text, const TReplaceAllResult& edit) {
  std::string out;
  out.reserve(text.size() - static_cast<size_t>(edit.Length) + edit.Text.size());
  out.append(text.substr(0, static_cast<size_t>(edit.Start)))
      .append(edit.Text)
      .append(text.substr(static_cast<size_t>(edit.Start + edit.Length)));
  return out;
}

}  // namespace qm
