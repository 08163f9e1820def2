#include "util/Unicode.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <utility>
#include <vector>

namespace qm {
namespace {

constexpr char32_t kBmpSize = 0x10000;
constexpr char32_t kMaxCodePoint = 0x10FFFF;

// Simple case folding keeps these two apart from i and I; the locale's case pairs join them.
bool IsTurkicI(char32_t c) {
  return c == 0x130 || c == 0x131;
}

class TLocaleRules {
 public:
  TLocaleRules() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {
    if (locale_) combining_ = wctype_l("combining", locale_);
  }
  ~TLocaleRules() {
    if (locale_) freelocale(locale_);
  }
  TLocaleRules(const TLocaleRules&) = delete;
  TLocaleRules& operator=(const TLocaleRules&) = delete;

  char32_t Fold(char32_t c) const {
    if (c > kMaxCodePoint || IsTurkicI(c)) return c;
    if (!locale_) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    const char32_t lower = Lower(c);
    return lower != c ? lower : Lower(Upper(c));
  }
  char32_t Lower(char32_t c) const {
    return locale_ ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale_)) : c;
  }
  char32_t Upper(char32_t c) const {
    return locale_ ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), locale_)) : c;
  }
  bool IsWord(char32_t c) const {
    if (c == '_') return true;
    if (c > kMaxCodePoint) return false;
    if (!locale_) return c < 0x80 && ((c | 0x20) - 'a' < 26 || c - '0' < 10);
    const auto w = static_cast<wint_t>(c);
    return iswalnum_l(w, locale_) || (combining_ && iswctype_l(w, combining_, locale_));
  }

 private:
  locale_t locale_;
  wctype_t combining_ = 0;
};

const TLocaleRules& Rules() {
  static const TLocaleRules rules;
  return rules;
}

// The rules of the BMP looked up instead of asked, since a search asks for every character.
struct TBmpTables {
  std::array<char16_t, kBmpSize> fold;
  std::bitset<kBmpSize> word;
  // (folding, code point) for each code point that folds to another, sorted.
  std::vector<std::pair<char16_t, char16_t>> folded_from;
};

const TBmpTables& Bmp() {
  static const TBmpTables tables = [] {
    TBmpTables t;
    const TLocaleRules& rules = Rules();
    for (char32_t c = 0; c < kBmpSize; ++c) {
      const char32_t folded = rules.Fold(c);
      // The locale's case pairs never leave the BMP; a folding that did is not taken.
      t.fold[c] = static_cast<char16_t>(folded < kBmpSize ? folded : c);
      t.word[c] = rules.IsWord(c);
      if (t.fold[c] != c) t.folded_from.emplace_back(t.fold[c], static_cast<char16_t>(c));
    }
    std::sort(t.folded_from.begin(), t.folded_from.end());
    return t;
  }();
  return tables;
}

}  // namespace

char32_t FoldCase(char32_t c) {
  return c < kBmpSize ? Bmp().fold[c] : Rules().Fold(c);
}

std::u32string CaseVariants(char32_t c) {
  const char32_t folded = FoldCase(c);
  std::u32string variants;
  if (folded < kBmpSize) {
    if (FoldCase(folded) == folded) variants += folded;
    const auto& from = Bmp().folded_from;
    const auto first = std::lower_bound(from.begin(), from.end(),
                                        std::make_pair(static_cast<char16_t>(folded), char16_t{0}));
    for (auto it = first; it != from.end() && it->first == folded; ++it) variants += it->second;
  } else {
    // Above the BMP the scripts with cases pair each capital with one small letter only.
    const TLocaleRules& rules = Rules();
    for (char32_t v : {folded, rules.Upper(folded), rules.Lower(folded), c, rules.Upper(c)}) {
      if (FoldCase(v) == folded && variants.find(v) == std::u32string::npos) variants += v;
    }
  }
  if (variants.find(c) == std::u32string::npos) variants += c;
  return variants;
}

bool IsWordCharacter(char32_t c) {
  return c < kBmpSize ? Bmp().word[c] : Rules().IsWord(c);
}

}  // namespace qm
