#include "tools/FindText.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qm {

const std::array<uint8_t, 256> TTextSearcher::kIdentity = [] {
  std::array<uint8_t, 256> identity{};
  for (int b = 0; b < 256; ++b) identity[b] = static_cast<uint8_t>(b);
  return identity;
}();

TTextSearcher::TTextSearcher(std::string_view what, TFindOptions options, const TCharTable& chars)
    : fold_(options.MatchCase ? kIdentity.data() : chars.Lower.data()),
      chars_(chars),
      whole_word_(options.WholeWord) {
  what_.reserve(what.size());
  for (char c : what) what_ += static_cast<char>(fold_[static_cast<uint8_t>(c)]);
  const size_t m = what_.size();
  const uint8_t full = static_cast<uint8_t>(std::min<size_t>(m, 255));
  shift_.fill(full);
  for (size_t i = 0; i + 1 < m; ++i) {
    const size_t skip = m - 1 - i;
    shift_[static_cast<uint8_t>(what_[i])] = static_cast<uint8_t>(std::min<size_t>(skip, 255));
  }
  if (m == 0) return;
  // The bytes that compare equal to the first and to the last byte: one or, for a letter
  // without match case, both of its cases. A table with larger classes takes the plain search.
  auto spellings = [this, &options](uint8_t folded, std::array<uint8_t, 2>& out) {
    if (options.MatchCase) {
      out = {folded, folded};
      return true;
    }
    out = chars_.Spellings[folded];
    return chars_.SpellingCount[folded] != 0;
  };
  wide_ = spellings(static_cast<uint8_t>(what_.front()), first_) &&
          spellings(static_cast<uint8_t>(what_.back()), last_);
}

bool TTextSearcher::SameAt(const uint8_t* at) const {
  const auto* w = reinterpret_cast<const uint8_t*>(what_.data());
  for (size_t k = 0; k < what_.size(); ++k) {
    if (fold_[at[k]] != w[k]) return false;
  }
  return true;
}

size_t TTextSearcher::WideCandidates(std::string_view text, size_t& from) const {
#if defined(__SSE2__)
  // Sixteen window starts at a time: where both the first and the last byte fit, the rest is
  // compared.
  const size_t m = what_.size();
  const auto* t = reinterpret_cast<const uint8_t*>(text.data());
  auto splat = [](uint8_t b) { return _mm_set1_epi8(static_cast<char>(b)); };
  const __m128i f0 = splat(first_[0]), f1 = splat(first_[1]);
  const __m128i l0 = splat(last_[0]), l1 = splat(last_[1]);
  for (; from + m - 1 + 16 <= text.size(); from += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + from));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + from + m - 1));
    const __m128i first = _mm_or_si128(_mm_cmpeq_epi8(a, f0), _mm_cmpeq_epi8(a, f1));
    const __m128i last = _mm_or_si128(_mm_cmpeq_epi8(b, l0), _mm_cmpeq_epi8(b, l1));
    for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(first, last)));
         mask != 0; mask &= mask - 1) {
      const size_t at = from + static_cast<size_t>(__builtin_ctz(mask));
      if (SameAt(t + at)) return at;
    }
  }
#else
  (void)text;
  (void)from;
#endif
  return std::string_view::npos;
}

size_t TTextSearcher::NextCandidate(std::string_view text, size_t from) const {
  const size_t m = what_.size();
  if (m == 0 || from > text.size() || text.size() - from < m) return std::string_view::npos;
  if (wide_) {
    const size_t at = WideCandidates(text, from);
    if (at != std::string_view::npos) return at;
  }
  // What is left, shorter than a block: Horspool's skipping search.
  const auto* t = reinterpret_cast<const uint8_t*>(text.data());
  const uint8_t last = static_cast<uint8_t>(what_.back());
  for (size_t i = from; i + m <= text.size();) {
    const uint8_t c = fold_[t[i + m - 1]];
    if (c == last && SameAt(t + i)) return i;
    i += shift_[c];
  }
  return std::string_view::npos;
}

bool TTextSearcher::IsWholeWordAt(std::string_view text, size_t at, int before) const {
  if (before >= 0 && chars_.IsWord[static_cast<uint8_t>(before)]) return false;
  const size_t end = at + what_.size();
  return end >= text.size() || !chars_.IsWord[static_cast<uint8_t>(text[end])];
}

int TTextSearcher::Find(std::string_view text, int start) const {
  if (start < 0) start = 0;
  for (size_t at = NextCandidate(text, static_cast<size_t>(start)); at != std::string_view::npos;
       at = NextCandidate(text, at + 1)) {
    const int before = at == 0 ? -1 : static_cast<uint8_t>(text[at - 1]);
    if (!whole_word_ || IsWholeWordAt(text, at, before)) return static_cast<int>(at);
  }
  return -1;
}

int FindText(std::string_view text, std::string_view what, int start, TFindOptions options,
             const TCharTable& chars) {
  return TTextSearcher(what, options, chars).Find(text, start);
}

TReplaceAllResult ReplaceAll(std::string_view text, std::string_view what, std::string_view with,
                             int start, TFindOptions options, const TCharTable& chars) {
  TReplaceAllResult result;
  const TTextSearcher searcher(what, options, chars);
  const size_t m = searcher.Length();
  size_t first = std::string_view::npos;
  size_t copied_to = static_cast<size_t>(std::max(start, 0));  // old text taken up to here
  size_t at = searcher.NextCandidate(text, copied_to);
  for (; at != std::string_view::npos; at = searcher.NextCandidate(text, at)) {
    if (searcher.WholeWord()) {
      // Right behind an inserted text the character in front is that text's last one.
      int before;
      if (at > copied_to || result.Count == 0) {
        before = at == 0 ? -1 : static_cast<uint8_t>(text[at - 1]);
      } else if (!result.Text.empty()) {
        before = static_cast<uint8_t>(result.Text.back());
      } else {
        before = first == 0 ? -1 : static_cast<uint8_t>(text[first - 1]);
      }
      if (!searcher.IsWholeWordAt(text, at, before)) {
        ++at;
        continue;
      }
    }
    if (first == std::string_view::npos) {
      first = copied_to = at;
      result.Text.reserve(text.size() - at);
    }
    result.Text.append(text.substr(copied_to, at - copied_to)).append(with);
    ++result.Count;
    copied_to = at + m;
    at = copied_to;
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
