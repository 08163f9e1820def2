#include <gtest/gtest.h>

#include <string>

#include "tools/Corrector.h"
#include "tools/Pattern.h"

using namespace qm;

namespace {

// ---- The engine's behaviour ------------------------------------------------------------------

TEST(PatternMatches, BehavesAsTheCorrectorRelies) {
  struct Case {
    const char* why;
    std::string pattern, text;
    bool matches;
  } cases[] = {
      {"anchored skip list", "^li$|^fi$", "li", true},
      {"anchored skip list", "^li$|^fi$", "fi", true},
      {"anchors make it exact", "^li$|^fi$", "line", false},
      {"case-sensitive", "A", "a", false},
      {"\\w is ASCII", "\\w", "\xE9", false},
      {"\\d is 0 to 9", "\\d", "\xB2", false},
      {"\\s takes line ends", "a\\s+b", "a\r\n\tb", true},
      {"dot takes line ends", "a.b", "a\nb", true},
      {"dot takes line ends", "a..b", "a\r\nb", true},
      {"^ only at the start", "^b", "a\r\nb", false},
      {"$ only at the end", "a$", "a\r\nb", false},
      {"$ not before a final line end", "a$", "a\n", false},
      {"\\b at the text's ends", "\\bab\\b", "ab", true},
      {"bytes above 127 are plain characters", "\xE9+", "caf\xE9\xE9", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PatternMatches(c.pattern, c.text), c.matches)
        << c.why << ": '" << c.pattern << "' on '" << c.text << "'";
  }
}

TEST(Pattern, SearchesFromAnOffsetJudgingBoundariesByTheCharacterBefore) {
  struct Case {
    std::string pattern, text;
    size_t start;
    bool found;
    size_t at, length;
  } cases[] = {
      {"\\bb", "ab", 1, false, 0, 0},  // 'a' before the start: no boundary
      {"\\bb", "a b", 2, true, 2, 1},
      {"^a", "aa", 1, false, 0, 0},    // the offset is not the text's beginning
      {"a+", "baaab", 0, true, 1, 3},  // leftmost, greedy
      {"x*", "abc", 2, true, 2, 0},    // an empty match where the search starts
      {"a", "abc", 4, false, 0, 0},    // past the end
  };
  for (const Case& c : cases) {
    const auto match = TPattern(c.pattern).Search(c.text, c.start);
    ASSERT_EQ(match.has_value(), c.found) << c.pattern << " on " << c.text;
    if (!match) continue;
    EXPECT_EQ(match->Start, c.at) << c.pattern << " on " << c.text;
    EXPECT_EQ(match->Length, c.length) << c.pattern << " on " << c.text;
  }
}

TEST(Pattern, NextMatchStepsOverAnEmptyMatch) {
  const TPattern pattern("x*");
  const auto first = pattern.Search("ab", 0);
  ASSERT_TRUE(first);
  const auto second = pattern.SearchNext("ab", *first);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Start, 1u);
}

TEST(Pattern, ReportsTheEnginesErrors) {
  struct Case {
    std::string pattern;
    std::string message;  // a part of it
  } cases[] = {
      {"(", "missing closing parenthesis at offset 1"},
      {"", ""},  // compiles: an empty pattern matches the empty string
      {"a{2,1}", "at offset"},
      {"(*UTF)a", "at offset"},  // the text is bytes of the code page
  };
  for (const Case& c : cases) {
    if (c.message.empty()) {
      EXPECT_NO_THROW(TPattern{c.pattern});
      continue;
    }
    try {
      TPattern pattern(c.pattern);
      ADD_FAILURE() << c.pattern << " compiled";
    } catch (const EPatternError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << c.pattern << ": " << error.what();
    }
  }
}

TEST(Pattern, RunawayBacktrackingFailsWithTheEnginesMessage) {
  const std::string text = std::string(40, 'a') + "!";
  try {
    TPattern("^(a+)+$").Search(text, 0);
    FAIL() << "the search ended without meeting a limit";
  } catch (const EPatternError& error) {
    EXPECT_NE(std::string(error.what()).find("limit"), std::string::npos) << error.what();
  }
}

// ---- Hyphenation page ------------------------------------------------------------------------

TEST(FindHyphen, SelectsTheFirstHyphenOfTheNextHyphenatedWord) {
  struct Case {
    const char* why;
    std::string text;
    int from;
    std::string skip;
    std::optional<TTextRange> found;
  } cases[] = {
      {"plain case", "a well-known fact", 0, "", TTextRange{6, 1}},
      {"nothing skipped with an empty box", "je-li", 0, "", TTextRange{2, 1}},
      {"skip list passes over li and fi", "je-li to-fi foo-line", 0, "^li$|^fi$",
       TTextRange{15, 1}},
      {"first of two hyphens", "a-b-c", 0, "", TTextRange{1, 1}},
      {"from the selected hyphen, the second", "a-b-c", 1, "", TTextRange{3, 1}},
      {"inside a word \\b fails", "ab-c", 1, "", std::nullopt},
      {"hyphen before a line end", "end-\r\nline", 0, "", std::nullopt},
      {"letter with diacritic before it", "caf\xE9-au", 0, "", std::nullopt},
      {"behind the start only", "well-known x", 5, "", std::nullopt},
      {"over line ends", "one\r\ntwo-three", 0, "", TTextRange{8, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindHyphen(c.text, c.from, c.skip), c.found) << c.why;
  }
}

TEST(FindHyphen, ABadSkipPatternFailsOnlyWhenACandidateIsTested) {
  EXPECT_EQ(FindHyphen("no hyphen here", 0, "("), std::nullopt);
  EXPECT_THROW(FindHyphen("well-known", 0, "("), EPatternError);
}

TEST(FindHyphen, RemovingTheHyphenAndSearchingOnFindsTheNext) {
  std::string text = "a re-turn and a come-back";
  auto found = FindHyphen(text, 0, "");
  ASSERT_EQ(found, (TTextRange{4, 1}));
  ASSERT_TRUE(IsLoneHyphen(text.substr(4, 1)));
  text.erase(4, 1);  // the caret stays at 4
  EXPECT_EQ(FindHyphen(text, 4, ""), (TTextRange{19, 1}));
}

// ---- Expression page -------------------------------------------------------------------------

TEST(FindExpression, DefaultExpressionTakesAPageNumberBetweenParagraphs) {
  const std::string text = "end of chapter\r\n\r\n12\r\n\r\nNext";
  const auto found = FindExpression(text, 0, kExpressionPresets[0]);
  ASSERT_EQ(found, (TTextRange{14, 10}));
  struct Case {
    bool with_space;
    std::string result;
  } cases[] = {{true, "end of chapter Next"}, {false, "end of chapter\r\nNext"}};
  for (const Case& c : cases) {
    std::string replaced = text;
    replaced.replace(14, 10, ExpressionReplacement(c.with_space));
    EXPECT_EQ(replaced, c.result);
  }
}

TEST(FindExpression, PresetsTakeTheirPageNumbers) {
  struct Case {
    std::string_view pattern;
    std::string text;
    std::optional<TTextRange> found;
  } cases[] = {
      {kExpressionPresets[0], "word-\r\n 7 \r\nword", TTextRange{4, 8}},
      {kExpressionPresets[1], "word\r\n-7-\r\nword", TTextRange{4, 7}},
      {kExpressionPresets[1], "word\r\n- 7 -\r\nword", std::nullopt},
      {kExpressionPresets[2], "word\r\n- 7 -\r\nword", TTextRange{4, 9}},
      {kExpressionPresets[0], "in 1611 the", TTextRange{2, 6}},
  };
  for (const Case& c : cases) EXPECT_EQ(FindExpression(c.text, 0, c.pattern), c.found) << c.text;
}

TEST(FindExpression, SearchesBehindTheStartAndMayFindNothingOrAnEmptyMatch) {
  EXPECT_EQ(FindExpression("a 1 b 2 c", 4, kExpressionPresets[0]), (TTextRange{5, 3}));
  EXPECT_EQ(FindExpression("a 1 b", 2, kExpressionPresets[0]), std::nullopt);
  EXPECT_EQ(FindExpression("abc", 1, "x*"), (TTextRange{1, 0}));
  EXPECT_THROW(FindExpression("abc", 0, "("), EPatternError);
}

}  // namespace
