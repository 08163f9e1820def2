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

// Word characters of ASCII looked up here, as most neighbours of an occurrence are.
bool IsWord(char32_t c) {
  static const std::array<bool, 128> ascii = [] {
    std::array<bool, 128> table{};
    for (char32_t a = 0; a < 128; ++a) table[a] = IsWordCharacter(a);
    return table;
  }();
  return c < 128 ? ascii[c] : IsWordCharacter(c);
}

std::string Spelling(char32_t c) {
  if (c >= kStrayByte) return std::string(1, static_cast<char>(c - kStrayByte));
  std::string out;
  AppendUtf8(c, out);
  return out;
}

// The ways one character of the search text may be written in a match.
std::vector<std::string> Spellings(char32_t c, bool match_case) {
  std::vector<std::string> spellings;
  if (match_case || c >= kStrayByte) {
    spellings.push_back(Spelling(c));
  } else {
    for (char32_t v : CaseVariants(c)) spellings.push_back(Spelling(v));
  }
  return spellings;
}

#if defined(__SSE2__)
// The bytes one probe allows, spread over a block, after or-ing in `bit`.
struct TBlockTest {
  size_t offset;
  __m128i bit;
  __m128i bytes[4];
};

// Sixteen starts at a time, from `from` while whole blocks fit; where every probe fits,
// `verify` compares the rest. `from` is left where the blocks ended.
template <int Tests, int Compares, class Verify>
size_t ScanBlocks(const TBlockTest* tests, const uint8_t* t, size_t size, size_t reach,
                  size_t& from, const Verify& verify) {
  TBlockTest local[Tests];
  std::copy(tests, tests + Tests, local);
  for (; from + reach + 16 <= size; from += 16) {
    __m128i fit = _mm_set1_epi8(-1);
    for (const TBlockTest& test : local) {
      const __m128i v = _mm_or_si128(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + from + test.offset)), test.bit);
      __m128i same = _mm_cmpeq_epi8(v, test.bytes[0]);
      for (int k = 1; k < Compares; ++k)
        same = _mm_or_si128(same, _mm_cmpeq_epi8(v, test.bytes[k]));
      fit = _mm_and_si128(fit, same);
    }
    for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(fit)); mask != 0; mask &= mask - 1) {
      const size_t at = from + static_cast<size_t>(__builtin_ctz(mask));
      if (verify(at)) return at;
    }
  }
  return npos;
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
  auto add = [this](const std::vector<std::string>& spellings, size_t offset, size_t k) {
    TByteSet set{offset + k};
    for (const std::string& s : spellings) {
      if (s.size() <= k) return false;
      const auto b = static_cast<uint8_t>(s[k]);
      if (std::find(set.bytes.begin(), set.bytes.begin() + set.count, b) !=
          set.bytes.begin() + set.count)
        continue;
      if (set.count == kMaxBytes) return false;
      set.bytes[set.count++] = b;
    }
    probes_[probe_count_++] = set;
    return true;
  };
  // The first character, and the farthest one whose offset is the same in every occurrence:
  // the rarer of a word's letters tend to lie at its end.
  // A character's second bytes where it has them, which tell most letters of a script apart
  // where their first bytes do not.
  auto probe = [&add](const std::vector<std::string>& spellings, size_t offset) {
    return add(spellings, offset, 1) || add(spellings, offset, 0);
  };
  std::vector<std::string> spellings = Spellings(folded_[0], match_case_);
  for (const std::string& s : spellings) first_bytes_[static_cast<uint8_t>(s[0])] = true;
  if (!probe(spellings, 0)) return;
  size_t offset = 0, later = 0;
  std::vector<std::string> later_spellings;
  for (size_t k = 1; k < folded_.size(); ++k) {
    const size_t length = spellings[0].size();
    if (!std::all_of(spellings.begin(), spellings.end(),
                     [length](const std::string& s) { return s.size() == length; }))
      break;
    offset += length;
    spellings = Spellings(folded_[k], match_case_);
    const int count = probe_count_;
    if (probe(spellings, offset)) {
      later = offset;
      later_spellings = spellings;
    }
    probe_count_ = count;
  }
  if (later != 0) probe(later_spellings, later);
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
  // Two bytes one bit apart, as the cases of a letter often are, take one compare.
  std::array<TBlockTest, 4> tests;
  int compares = 1;
  size_t reach = 0;
  for (int i = 0; i < probe_count_; ++i) {
    const TByteSet& set = probes_[i];
    TBlockTest& test = tests[i];
    test.offset = set.offset;
    reach = std::max(reach, set.offset);
    const unsigned differ = set.bytes[0] ^ set.bytes[1];
    const bool one_bit = set.count == 2 && (differ & (differ - 1)) == 0;
    const int count = one_bit ? 1 : set.count;
    compares = std::max(compares, count);
    test.bit = _mm_set1_epi8(static_cast<char>(one_bit ? differ : 0));
    for (int k = 0; k < kMaxBytes; ++k) {
      const uint8_t b = set.bytes[k < count ? k : 0];
      test.bytes[k] = _mm_set1_epi8(static_cast<char>(b | (one_bit ? differ : 0)));
    }
  }
  const auto verify = [this, text, &end](size_t at) { return (end = MatchEnd(text, at)) != npos; };
  const auto* t = reinterpret_cast<const uint8_t*>(text.data());
  const size_t size = text.size();
  if (compares > 2) compares = 4;
  switch (probe_count_ * 8 + compares) {
#define QM_BLOCKS(T, C) \
  case T * 8 + C:       \
    return ScanBlocks<T, C>(tests.data(), t, size, reach, from, verify);
    QM_BLOCKS(1, 1)
    QM_BLOCKS(1, 2)
    QM_BLOCKS(1, 4) QM_BLOCKS(2, 1) QM_BLOCKS(2, 2) QM_BLOCKS(2, 4) QM_BLOCKS(3, 1) QM_BLOCKS(3, 2)
        QM_BLOCKS(3, 4) QM_BLOCKS(4, 1) QM_BLOCKS(4, 2) QM_BLOCKS(4, 4)
#undef QM_BLOCKS
  }
#else
  (void)text;
  (void)from;
  (void)end;
#endif
  return npos;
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
