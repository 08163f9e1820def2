#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tools/FindText.h"

using namespace qm;

namespace {

constexpr TFindOptions kAnyCase{false, false};
constexpr TFindOptions kCase{true, false};
constexpr TFindOptions kWord{false, true};
constexpr TFindOptions kCaseWord{true, true};

// ---- The find step ---------------------------------------------------------------------------

TEST(FindText, SearchesForwardFromTheStartAndNeverWraps) {
  struct Case {
    std::string text, what;
    int start;
    TFindOptions options;
    int found;
  } cases[] = {
      // Three find steps over 'abab', each behind the previous selection.
      {"abab", "ab", 0, kAnyCase, 0},
      {"abab", "ab", 2, kAnyCase, 2},
      {"abab", "ab", 4, kAnyCase, -1},
      {"abab", "ab", 1, kAnyCase, 2},
      {"xyz", "z", 3, kAnyCase, -1},  // caret at the end
      {"xyz", "z", 99, kAnyCase, -1},
      {"xyz", "x", -5, kAnyCase, 0},
      {"xyz", "", 0, kAnyCase, -1},  // an empty search text finds nothing
      {"ab", "abc", 0, kAnyCase, -1},
      {"one\r\ntwo", "e\r\nt", 0, kAnyCase, 2},  // line ends are two characters
      {"one\r\ntwo", "two", 0, kAnyCase, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindText(c.text, c.what, c.start, c.options), c.found)
        << "'" << c.what << "' in '" << c.text << "' from " << c.start;
  }
}

TEST(FindText, WithoutMatchCaseLettersCompareAsTheCodePagesPairs) {
  struct Case {
    std::string text, what;
    TFindOptions options;
    int found;
  } cases[] = {
      {"The CAT", "cat", kAnyCase, 4},
      {"The CAT", "cat", kCase, -1},
      {"caf\xE9", "CAF\xC9", kAnyCase, 0},  // é and É
      {"caf\xE9", "CAF\xC9", kCase, -1},
      {"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F", kAnyCase, 0},  // š œ ž ÿ and Š Œ Ž Ÿ
      {"\xF7", "\xD7", kAnyCase, -1},                         // ÷ and × are no pair
      {"\xDF", "SS", kAnyCase, -1},                           // ß has no capital here
      {"[", "{", kAnyCase, -1},                               // only letters fold
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindText(c.text, c.what, 0, c.options), c.found)
        << "'" << c.what << "' in '" << c.text << "'";
  }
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
      {"the_x the", "the", kWord, 6},    // the underscore is a word character
      {"the1 the", "the", kWord, 5},     // and so are digits
      {"caf\xE9 caf", "caf", kWord, 5},  // and letters with diacritics
      {"\xB5m m", "m", kWord, 3},        // µ is a letter
      {"a-b", "b", kWord, 2},
      {"The THE", "the", kCaseWord, -1},
      {"the", "the", kWord, 0},  // the text's ends count as boundaries
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindText(c.text, c.what, 0, c.options), c.found)
        << "'" << c.what << "' in '" << c.text << "'";
  }
}

// A search that compares every position, for checking the skipping one.
int NaiveFind(const std::string& text, const std::string& what, int start, TFindOptions o) {
  const TCharTable& chars = Windows1252Chars();
  auto fold = [&](char c) {
    const auto b = static_cast<uint8_t>(c);
    return o.MatchCase ? b : chars.Lower[b];
  };
  if (what.empty()) return -1;
  for (size_t i = static_cast<size_t>(std::max(start, 0)); i + what.size() <= text.size(); ++i) {
    bool same = true;
    for (size_t k = 0; k < what.size() && same; ++k) same = fold(text[i + k]) == fold(what[k]);
    if (!same) continue;
    const size_t end = i + what.size();
    if (o.WholeWord && ((i > 0 && chars.IsWord[static_cast<uint8_t>(text[i - 1])]) ||
                        (end < text.size() && chars.IsWord[static_cast<uint8_t>(text[end])])))
      continue;
    return static_cast<int>(i);
  }
  return -1;
}

std::string RandomText(std::mt19937& random, size_t length) {
  static const std::string alphabet = "aAb\xE9\xC9_ -";
  std::string s;
  for (size_t i = 0; i < length; ++i) s += alphabet[random() % alphabet.size()];
  return s;
}

TEST(FindText, AgreesWithAPositionByPositionSearch) {
  std::mt19937 random(7);
  for (int round = 0; round < 5000; ++round) {
    // Short texts and ones of several 16-byte blocks, so both ways of searching are met.
    const std::string text = RandomText(random, random() % (round % 2 ? 40 : 120));
    const std::string what = RandomText(random, 1 + random() % 4);
    const int start = static_cast<int>(random() % (text.size() + 2));
    const TFindOptions options{random() % 2 == 0, random() % 2 == 0};
    ASSERT_EQ(FindText(text, what, start, options), NaiveFind(text, what, start, options))
        << "'" << what << "' in '" << text << "' from " << start << " case " << options.MatchCase
        << " word " << options.WholeWord;
  }
}

// ---- Replace All -----------------------------------------------------------------------------

// The loop as the replace dialog runs it: find from the start, replace, go on behind the
// inserted text.
TReplaceAllResult ReplaceLoop(std::string& text, const std::string& what, const std::string& with,
                              int start, TFindOptions options) {
  TReplaceAllResult r;
  for (int at = FindText(text, what, start, options); at >= 0;
       at = FindText(text, what, start, options)) {
    text.replace(static_cast<size_t>(at), what.size(), with);
    start = at + static_cast<int>(with.size());
    ++r.Count;
  }
  return r;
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
  };
  for (const Case& c : cases) {
    const TReplaceAllResult r = ReplaceAll(c.text, c.what, c.with, c.start, c.options);
    EXPECT_EQ(ApplyEdit(c.text, r), c.result) << "'" << c.what << "' in '" << c.text << "'";
    EXPECT_EQ(r.Count, c.count) << "'" << c.what << "' in '" << c.text << "'";
  }
}

TEST(ReplaceAll, TheEditCoversFirstToLastOccurrenceOnly) {
  const TReplaceAllResult r = ReplaceAll("xx cat y cat zz", "cat", "dog", 0, kAnyCase);
  EXPECT_EQ(r.Start, 3);
  EXPECT_EQ(r.Length, 9);
  EXPECT_EQ(r.Text, "dog y dog");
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
    const TFindOptions options{random() % 2 == 0, random() % 2 == 0};
    std::string looped = text;
    const int count = ReplaceLoop(looped, what, with, start, options).Count;
    const TReplaceAllResult r = ReplaceAll(text, what, with, start, options);
    ASSERT_EQ(ApplyEdit(text, r), looped)
        << "'" << what << "' by '" << with << "' in '" << text << "' from " << start;
    ASSERT_EQ(r.Count, count);
  }
}

}  // namespace
