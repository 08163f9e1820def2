#include "tools/FindText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "util/Unicode.h"
#include "util/Utf8.h"

using namespace qm;

namespace {

constexpr TFindOptions kAnyCase{false, false};
constexpr TFindOptions kCase{true, false};
constexpr TFindOptions kWord{false, true};
constexpr TFindOptions kCaseWord{true, true};

// An occurrence as the tables give it: its start, and its length when that is not the search
// text's.
struct TExpected {
  int start;
  int length = -1;
};

void ExpectFound(const std::string& text, const std::string& what, int start, TFindOptions options,
                 TExpected expected) {
  const TFoundText found = FindText(text, what, start, options);
  EXPECT_EQ(found.Start, expected.start)
      << "'" << what << "' in '" << text << "' from " << start << " case " << options.MatchCase
      << " word " << options.WholeWord;
  if (expected.start >= 0 && found.Start == expected.start) {
    const int length = expected.length >= 0 ? expected.length : static_cast<int>(what.size());
    EXPECT_EQ(found.Length, length) << "'" << what << "' in '" << text << "'";
  }
}

// ---- The find step ---------------------------------------------------------------------------

TEST(FindText, SearchesForwardFromTheStartAndNeverWraps) {
  struct Case {
    std::string text, what;
    int start;
    TFindOptions options;
    TExpected found;
  } cases[] = {
      // Three find steps over 'abab', each behind the previous selection.
      {"abab", "ab", 0, kAnyCase, {0}},
      {"abab", "ab", 2, kAnyCase, {2}},
      {"abab", "ab", 4, kAnyCase, {-1}},
      {"abab", "ab", 1, kAnyCase, {2}},
      {"xyz", "z", 3, kAnyCase, {-1}},  // caret at the end
      {"xyz", "z", 99, kAnyCase, {-1}},
      {"xyz", "x", -5, kAnyCase, {0}},
      {"xyz", "", 0, kAnyCase, {-1}},  // an empty search text finds nothing
      {"ab", "abc", 0, kAnyCase, {-1}},
      {"one\r\ntwo", "e\r\nt", 0, kAnyCase, {2}},  // line ends are two characters
      {"one\r\ntwo", "two", 0, kAnyCase, {5}},
      // Offsets count bytes; one inside a character moves on to the next one.
      {"жук жук", "жук", 1, kAnyCase, {7}},
      {"жук", "ук", 1, kAnyCase, {2}},
      {"жук", "ук", 3, kAnyCase, {-1}},
      {"a😀b", "b", 2, kAnyCase, {5}},
  };
  for (const Case& c : cases) ExpectFound(c.text, c.what, c.start, c.options, c.found);
}

TEST(FindText, WithoutMatchCaseLettersOfEveryScriptCompareByTheirFolding) {
  struct Case {
    std::string text, what;
    TFindOptions options;
    TExpected found;
  } cases[] = {
      {"The CAT", "cat", kAnyCase, {4}},
      {"The CAT", "cat", kCase, {-1}},
      {"café", "CAFÉ", kAnyCase, {0}},
      {"café", "CAFÉ", kCase, {-1}},
      {"šœžÿ", "ŠŒŽŸ", kAnyCase, {0}},
      {"÷", "×", kAnyCase, {-1}},  // no pair
      {"[", "{", kAnyCase, {-1}},  // only letters fold
      {"Чай", "чай", kAnyCase, {0}},
      {"Чай", "чай", kCase, {-1}},
      {"в ЁЛКЕ", "ёлке", kAnyCase, {3}},
      {"ŁÓDŹ", "łódź", kAnyCase, {0}},
      {"ΟΔΟΣ", "οδος", kAnyCase, {0}},  // the final sigma
      {"σ", "ς", kAnyCase, {0}},
      {"STRAẞE", "straße", kAnyCase, {0, 8}},
      {"Straße", "STRASSE", kAnyCase, {-1}},  // ß is one letter, not "ss"
      {"ΆΘΩ", "άθω", kAnyCase, {0}},
      {"I i", "i", kAnyCase, {0}},
      {"İ ı", "i", kAnyCase, {-1}},  // the Turkic i's are letters of their own
      {"ＡＢＣ", "ａｂｃ", kAnyCase, {0}},
      {"𐐀𐐁", "𐐨𐐩", kAnyCase, {0}},  // above the BMP
      // A match may be longer or shorter than the search text.
      {"\u212A", "k", kAnyCase, {0, 3}},  // the Kelvin sign
      {"k", "\u212A", kAnyCase, {0, 1}},
      {"ſ", "S", kAnyCase, {0, 2}},  // the long s
      {"x\u212Aſ", "ks", kAnyCase, {1, 5}},
      {"\u212A", "k", kCase, {-1}},
      // Japanese: a letter is never found inside another character.
      {"ア", "A", kAnyCase, {-1}},
      {"アA x", "a", kAnyCase, {3}},
      {"アイ", "イ", kAnyCase, {3}},
      {"😀😁", "😁", kAnyCase, {4}},
      {"😀", "😁", kAnyCase, {-1}},
      // A character is a code point: an accent written apart follows the letter.
      {"e\u0301", "e", kAnyCase, {0}},
      {"é", "e", kAnyCase, {-1}},
      // Bytes that are not UTF-8 stand for themselves, and never for part of a character.
      {"caf\xE9 \xC9", "\xC9", kAnyCase, {5}},
      {"é", "\xC3", kCase, {-1}},
      {"é", "\xA9", kCase, {-1}},
  };
  for (const Case& c : cases) ExpectFound(c.text, c.what, 0, c.options, c.found);
}

TEST(FindText, WholeWordNeedsNoWordCharacterOnEitherSide) {
  struct Case {
    std::string text, what;
    TFindOptions options;
    int found;
  } cases[] = {
      {"there the", "the", kWord, 6},
      {"bathe the", "the", kWord, 6},
      {"the, then", "the", kWord, 0},
      {"the_x the", "the", kWord, 6},  // the underscore is a word character
      {"the1 the", "the", kWord, 5},   // and so are digits
      {"café caf", "caf", kWord, 6},   // and letters with diacritics
      {"µm m", "m", kWord, 4},         // µ is a letter
      {"a-b", "b", kWord, 2},
      {"The THE", "the", kCaseWord, -1},
      {"the", "the", kWord, 0},  // the text's ends count as boundaries
      {"Чай ай", "ай", kWord, 7},
      {"Чай", "ай", kWord, -1},
      {"łódź łódźka ŁÓDŹ", "łódź", kWord, 0},
      {"łódźka ŁÓDŹ", "łódź", kWord, 10},
      {"アア ア", "ア", kWord, 7},   // kana are letters
      {"e\u0301 e", "e", kWord, 4},  // and so are combining marks
      {"a\u0663 a", "a", kWord, 4},  // and digits of other scripts
      {"😀a😀", "a", kWord, 4},        // but not emoji
      {"«ай»", "ай", kWord, 2},
      {"_ж ж", "ж", kWord, 4},
  };
  for (const Case& c : cases) ExpectFound(c.text, c.what, 0, c.options, {c.found});
}

// ---- A model: every character folded and compared at every place -----------------------------

struct TChar {
  size_t at, length;
  char32_t c;
};

std::vector<TChar> Characters(const std::string& text) {
  std::vector<TChar> out;
  for (size_t at = 0, length = 0; at < text.size(); at += length) {
    const char32_t c = CodePointAt(text, at, &length);
    out.push_back({at, length, c});
  }
  return out;
}

TFoundText NaiveFind(const std::string& text, const std::string& what, int start, TFindOptions o) {
  const std::vector<TChar> t = Characters(text), w = Characters(what);
  auto same = [&](char32_t a, char32_t b) {
    return o.MatchCase ? a == b : FoldCase(a) == FoldCase(b);
  };
  if (w.empty()) return {};
  for (size_t i = 0; i + w.size() <= t.size(); ++i) {
    if (static_cast<int>(t[i].at) < start) continue;
    bool match = true;
    for (size_t k = 0; k < w.size() && match; ++k) match = same(t[i + k].c, w[k].c);
    if (!match) continue;
    const size_t after = i + w.size();
    if (o.WholeWord && ((i > 0 && IsWordCharacter(t[i - 1].c)) ||
                        (after < t.size() && IsWordCharacter(t[after].c))))
      continue;
    const size_t end = after < t.size() ? t[after].at : text.size();
    return {static_cast<int>(t[i].at), static_cast<int>(end - t[i].at)};
  }
  return {};
}

// Letters with cases of other lengths, cases that look alike, marks and letters without cases;
// the plain letters come often, so that searches find something.
std::string RandomText(std::mt19937& random, size_t length) {
  static const std::vector<std::string> alphabet = {
      "a", "A", "a", "s", "S", "ſ", "k",  "K", "\u212A", "ß", "ẞ",
      "σ", "ς", "Σ", "ч", "Ч", "ч", "ア", "é", "É",      "e", "\u0301",
      "😀", "𐐀", "𐐨", "İ", "i", "I", "ı",  "_", " ",      " ", "-"};
  std::string s;
  for (size_t i = 0; i < length; ++i) s += alphabet[random() % alphabet.size()];
  return s;
}

std::string Describe(const std::string& what, const std::string& text, int start, TFindOptions o) {
  return "'" + what + "' in '" + text + "' from " + std::to_string(start) + " case " +
         std::to_string(o.MatchCase) + " word " + std::to_string(o.WholeWord);
}

TEST(FindText, AgreesWithACharacterByCharacterSearch) {
  std::mt19937 random(7);
  for (int round = 0; round < 5000; ++round) {
    // Short texts and ones of several 16-byte blocks, so both ways of searching are met.
    const std::string text = RandomText(random, random() % (round % 2 ? 15 : 60));
    const std::string what = RandomText(random, 1 + random() % 3);
    const int start = static_cast<int>(random() % (text.size() + 2));
    const TFindOptions options{random() % 3 == 0, random() % 2 == 0};
    const TFoundText found = FindText(text, what, start, options);
    const TFoundText naive = NaiveFind(text, what, start, options);
    ASSERT_EQ(found.Start, naive.Start) << Describe(what, text, start, options);
    ASSERT_EQ(found.Length, naive.Length) << Describe(what, text, start, options);
  }
}

// ---- Replace All -----------------------------------------------------------------------------

// The loop as the replace dialog runs it: find from the start, replace, go on behind the
// inserted text.
int ReplaceLoop(std::string& text, const std::string& what, const std::string& with, int start,
                TFindOptions options) {
  int count = 0;
  for (TFoundText at = FindText(text, what, start, options); at.Start >= 0;
       at = FindText(text, what, start, options)) {
    text.replace(static_cast<size_t>(at.Start), static_cast<size_t>(at.Length), with);
    start = at.Start + static_cast<int>(with.size());
    ++count;
  }
  return count;
}

TEST(ReplaceAll, GivesTheTextAndCountOfTheReplaceLoop) {
  struct Case {
    std::string text, what, with;
    int start;
    TFindOptions options;
    std::string result;
    int count;
  } cases[] = {
      {"cat cat cat", "cat", "Cat", 0, kAnyCase, "Cat Cat Cat", 3},  // 'Cat' is not found again
      {"aaa", "a", "aa", 0, kAnyCase, "aaaaaa", 3},
      {"cat cat cat", "cat", "Cat", 4, kAnyCase, "cat Cat Cat", 2},  // behind the selection
      {"cat cat", "dog", "x", 0, kAnyCase, "cat cat", 0},
      {"a.a", "a", "", 0, kAnyCase, ".", 2},
      // Right behind an inserted text the whole-word test sees the inserted text's end.
      {".a.a", ".a", "-", 0, kWord, "--", 2},
      {".a.a", ".a", "z", 0, kWord, "z.a", 1},
      {" .a.a", ".a", "", 0, kWord, " ", 2},
      {"the then the", "the", "THE", 0, kWord, "THE then THE", 2},
      {"x\r\ny", "\r\n", " ", 0, kAnyCase, "x y", 1},
      {"アA x", "A", "B", 0, kAnyCase, "アB x", 1},
      {"Чай чай ЧАЙ", "чай", "кофе", 0, kAnyCase, "кофе кофе кофе", 3},
      {"Чай ай", "ай", "ой", 0, kWord, "Чай ой", 1},
      {".ж.ж", ".ж", "я", 0, kWord, "я.ж", 1},
      {".ж.ж", ".ж", "—", 0, kWord, "——", 2},
      {"\u212A k ſ", "K", "x", 0, kAnyCase, "x x ſ", 2},  // the whole Kelvin sign goes
      {"жж", "ж", "x", 1, kAnyCase, "жx", 1},             // from inside a character
  };
  for (const Case& c : cases) {
    const TReplaceAllResult r = ReplaceAll(c.text, c.what, c.with, c.start, c.options);
    EXPECT_EQ(ApplyEdit(c.text, r), c.result) << "'" << c.what << "' in '" << c.text << "'";
    EXPECT_EQ(r.Count, c.count) << "'" << c.what << "' in '" << c.text << "'";
  }
}

TEST(ReplaceAll, TheEditCoversFirstToLastOccurrenceOnlyInBytes) {
  const TReplaceAllResult r = ReplaceAll("xx cat y cat zz", "cat", "dog", 0, kAnyCase);
  EXPECT_EQ(r.Start, 3);
  EXPECT_EQ(r.Length, 9);
  EXPECT_EQ(r.Text, "dog y dog");
  const TReplaceAllResult cyrillic = ReplaceAll("ёж КОТ и кот.", "кот", "пёс", 0, kAnyCase);
  EXPECT_EQ(cyrillic.Start, 5);
  EXPECT_EQ(cyrillic.Length, 16);
  EXPECT_EQ(cyrillic.Text, "пёс и пёс");
  const TReplaceAllResult none = ReplaceAll("xx", "cat", "dog", 0, kAnyCase);
  EXPECT_EQ(none.Count, 0);
  EXPECT_EQ(none.Length, 0);
  EXPECT_EQ(none.Text, "");
}

TEST(ReplaceAll, AgreesWithTheReplaceLoopOnRandomTexts) {
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomText(random, random() % 30);
    const std::string what = RandomText(random, 1 + random() % 3);
    const std::string with = RandomText(random, random() % 4);
    const int start = static_cast<int>(random() % (text.size() + 1));
    const TFindOptions options{random() % 3 == 0, random() % 2 == 0};
    std::string looped = text;
    const int count = ReplaceLoop(looped, what, with, start, options);
    const TReplaceAllResult r = ReplaceAll(text, what, with, start, options);
    ASSERT_EQ(ApplyEdit(text, r), looped)
        << "'" << with << "' for " << Describe(what, text, start, options);
    ASSERT_EQ(r.Count, count);
  }
}

}  // namespace
