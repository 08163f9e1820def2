/*
 * Runs a regular-expression wrapper and two searches that raise its errors, FindHyphen and
 * FindExpression, over tables of patterns and texts. The first half pins what the searches rely
 * on: what the character classes take, how a search starts at an offset, how it goes on from one
 * match to the next, and when it throws EPatternError. The second half checks the range each
 * search returns, and what a text becomes once that range is erased or replaced. Starts and
 * lengths are counted in bytes of UTF-8 text, so a letter outside ASCII moves the expected numbers
 * by more than one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/Corrector.h"
#include "tools/Pattern.h"

using namespace qm;

namespace {

// ---- The engine's behaviour ------------------------------------------------------------------

TEST(PatternMatches, BehavesAsTheCorrectorRelies) {
  // The why field is no input; it goes into the failure message, so that rows with similar
  // patterns can be told apart.
  struct Case {
    const char* why;
    std::string pattern, text;
    bool matches;
  } cases[] = {
      {"anchored skip list", "^li$|^fi$", "li", true},
      {"anchored skip list", "^li$|^fi$", "fi", true},
      {"anchors make it exact", "^li$|^fi$", "line", false},
      {"case-sensitive", "A", "a", false},
      {"case-sensitive beyond ASCII", "Ж", "ж", false},
      {"\\w takes letters of every script", "^\\w+$", "é", true},
      {"\\w takes letters of every script", "^\\w+$", "Łódź", true},
      {"\\w takes letters of every script", "^\\w+$", "полутень", true},
      {"\\w takes letters of every script", "^\\w+$", "ημέρα", true},
      {"\\w takes letters of every script", "^\\w+$", "カタカナ", true},
      {"punctuation is no word character", "\\w", "«—»", false},
      {"\\d takes decimal digits of every script", "^\\d+$", "١٢", true},
      {"\\d takes no other numbers", "\\d", "²½", false},
      {"\\s takes Unicode spaces", "a\\s+b", "a\u00A0\u2003b", true},
      {"\\b between a letter and a space", "\\bтень\\b", "полу тень", true},
      {"\\b not inside a word", "\\bтень\\b", "полутень", false},
      {"classes follow Unicode", "^[[:alpha:]]+$", "Ωmega", true},
      {"dot takes a whole character", "^.$", "Ω", true},
      {"dot takes a whole character", "^.$", "カ", true},
      {"\\s takes line ends", "a\\s+b", "a\r\n\tb", true},
      {"dot takes line ends", "a.b", "a\nb", true},
      {"dot takes line ends", "a..b", "a\r\nb", true},
      {"^ only at the start", "^b", "a\r\nb", false},
      {"$ only at the end", "a$", "a\r\nb", false},
      {"$ not before a final line end", "a$", "a\n", false},
      {"\\b at the text's ends", "\\bab\\b", "ab", true},
      {"a repeat takes whole characters", "^caf(é+)$", "caféé", true},
  };
  for (const Case& c : cases) {
    // EXPECT rather than ASSERT, so that one wrong row does not hide the rows after it.
    EXPECT_EQ(PatternMatches(c.pattern, c.text), c.matches)
        << c.why << ": '" << c.pattern << "' on '" << c.text << "'";
  }
}

// Search gets the whole text and an offset, not the tail of the text. The difference shows in the
// first row: "\\bb" on "ab" from 1 finds nothing, while the same pattern on the tail "b" would
// match. The look-behind row needs the character before the start for the same reason.
TEST(Pattern, SearchesFromAnOffsetJudgingBoundariesByTheCharacterBefore) {
  struct Case {
    std::string pattern, text;
    size_t start;
    bool found;
    // Both are compared only in rows with found set; the zeros in the other rows are fillers.
    size_t at, length;
  } cases[] = {
      {"\\bb", "ab", 1, false, 0, 0},  // 'a' before the start: no boundary
      {"\\bb", "a b", 2, true, 2, 1},
      {"^a", "aa", 1, false, 0, 0},    // the offset is not the text's beginning
      {"a+", "baaab", 0, true, 1, 3},  // leftmost, greedy
      {"x*", "abc", 2, true, 2, 0},    // an empty match where the search starts
      {"a", "abc", 4, false, 0, 0},    // past the end
      // Offsets count bytes of the UTF-8 text; a start inside a character takes the next one.
      {"\\bb", "жb", 2, false, 0, 0},  // 'ж' before the start: no boundary
      {"\\bb", "«b", 2, true, 2, 1},   // '«' is no word character
      {".", "жя", 1, true, 2, 2},      // inside 'ж': 'я' is the next character
      {".", "カx", 1, true, 3, 1},     // inside 'カ', a character of three bytes
      {".", "カx", 2, true, 3, 1},
      {"x*", "жя", 1, true, 2, 0},       // no empty match inside a character
      {"(?<=ж)я", "жя", 2, true, 2, 2},  // a look-behind sees the character before
      {"я", "жя", 3, false, 0, 0},       // inside the last character: nothing after it
  };
  for (const Case& c : cases) {
    const auto match = TPattern(c.pattern).Search(c.text, c.start);
    // Whether there is a match must be settled first, because the checks below dereference it.
    ASSERT_EQ(match.has_value(), c.found) << c.pattern << " on " << c.text;
    if (!match) continue;
    EXPECT_EQ(match->Start, c.at) << c.pattern << " on " << c.text;
    EXPECT_EQ(match->Length, c.length) << c.pattern << " on " << c.text;
  }
}

// "x*" matches emptily at 0, and a search repeated from the end of that match would return it
// again without end. SearchNext therefore has to move on by one whole character: past 'ж', two
// bytes long, the next match starts at 2 and not at 1.
TEST(Pattern, NextMatchStepsOverAnEmptyMatchByOneCharacter) {
  struct Case {
    std::string text;
    // Equals the byte length of the text's first character, from one to four bytes.
    size_t second;
  } cases[] = {{"ab", 1}, {"жb", 2}, {"カb", 3}, {"\U0001F600b", 4}};
  // None of the texts holds an 'x', so both matches are empty in each row.
  const TPattern pattern("x*");
  for (const Case& c : cases) {
    const auto first = pattern.Search(c.text, 0);
    ASSERT_TRUE(first);
    const auto second = pattern.SearchNext(c.text, *first);
    ASSERT_TRUE(second) << c.text;
    EXPECT_EQ(second->Start, c.second) << c.text;
    EXPECT_EQ(second->Length, 0u) << c.text;
  }
}

// The usual loop over matches: Search gives the first, SearchNext takes the previous match to find
// the next, and an empty optional ends it. Commas, semicolons and spaces are no word characters,
// so they separate the words and end up in none of them.
TEST(Pattern, StepsThroughEveryMatchOfANonLatinText) {
  const std::string text = "Ωμέγα, ωμέγα; ΩΜΈΓΑ";
  const TPattern pattern("\\b\\w+\\b");
  std::vector<std::string> words;
  for (auto match = pattern.Search(text, 0); match; match = pattern.SearchNext(text, *match))
    words.push_back(text.substr(match->Start, match->Length));
  EXPECT_EQ(words, (std::vector<std::string>{"Ωμέγα", "ωμέγα", "ΩΜΈΓΑ"}));
}

// A text is checked as a whole before a match in it counts. Each text here has an 'a' in front of
// its broken bytes, so a search without that check would return a match where an exception is
// expected.
TEST(Pattern, ATextThatIsNotUtf8FailsWithTheEnginesMessage) {
  const TPattern pattern("a");
  struct Case {
    const char* why;
    std::string text;
    size_t start;
  } cases[] = {
      {"a lone high byte", "caf\xE9", 0},
      {"a bad byte behind the match", "a\xFF", 0},  // checked to the end, not to the match
      {"a cut character at the end", "a\xD0", 0},
      {"a surrogate", "a\xED\xA0\x80", 0},
  };
  for (const Case& c : cases) {
    try {
      pattern.Search(c.text, c.start);
      // ADD_FAILURE records the failure without throwing, so the handler below cannot swallow it,
      // and the loop goes on to the next row.
      ADD_FAILURE() << c.why << ": no error";
    } catch (const EPatternError& error) {
      EXPECT_NE(std::string(error.what()).find("UTF-8 error"), std::string::npos)
          << c.why << ": " << error.what();
    }
  }
  // The next match in another text is checked all the same: only the text that was checked
  // is trusted.
  const std::string good = "a a";
  // Starts with the same three bytes as the good text, so the first match is in range here and a
  // second 'a' waits at 2, before the bad byte. Only a fresh check of this text can make
  // SearchNext throw.
  const std::string bad = "a a\xFF";
  const auto first = pattern.Search(good, 0);
  ASSERT_TRUE(first);
  EXPECT_THROW(pattern.SearchNext(bad, *first), EPatternError);
}

// Errors in a pattern come from the constructor, before there is a text to search. The messages
// are compared in part, by the piece that tells what failed.
TEST(Pattern, ReportsTheEnginesErrors) {
  struct Case {
    std::string pattern;
    std::string message;  // a part of it
  } cases[] = {
      {"(", "missing closing parenthesis at offset 1"},
      {"", ""},  // compiles: an empty pattern matches the empty string
      {"a{2,1}", "at offset"},
      {"\xE9", "UTF-8 error"},  // a pattern that is not UTF-8
      {"a\\C", "at offset"},    // one byte, which could be half a character
      {"(*UTF)a", ""},          // UTF-8 already
  };
  for (const Case& c : cases) {
    // An empty message marks a pattern that has to compile; it cannot serve as an expected part,
    // since it is found in any string.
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

// The closing "!" keeps the pattern from matching, so the engine tries the ways to divide the run
// of 'a's between the inner and the outer repeat. For 40 letters there are 2^39 divisions of the
// full run alone. The engine's limit has to turn this into an exception instead of a search that
// seems to hang.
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
  // A candidate is a hyphen with word characters on both sides, and the skip pattern is tried on
  // the word after it. In "je-li to-fi foo-line" the words "li" and "fi" are skipped, while "line"
  // does not match the anchored pattern, which leaves the hyphen at 15.
  struct Case {
    const char* why;
    std::string text;
    // A byte offset. From 1 in "a-b-c" the search stands on the first hyphen, the next word begins
    // at 2, and so the hyphen at 3 is found. From 1 in "ab-c" it stands inside the word, where no
    // word can begin.
    int from;
    std::string skip;
    // Start and length in bytes, or nothing. In "полу-тень" the four letters before the hyphen
    // take two bytes each, hence 8.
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
      {"letter with diacritic before it", "café-au", 0, "", TTextRange{5, 1}},
      // Any script; positions are bytes of the UTF-8 text.
      {"Cyrillic", "полу-тень", 0, "", TTextRange{8, 1}},
      {"Polish", "Zielona Góra, biało-czerwony", 0, "", TTextRange{21, 1}},
      {"Greek", "το ελληνο-αμερικανικό", 0, "", TTextRange{17, 1}},
      {"after a line end", "строка\r\nполу-тень", 0, "", TTextRange{22, 1}},
      {"a word split at a line end is no candidate", "полу-\r\nтень", 0, "", std::nullopt},
      {"a skip list in the script", "был-ли полу-тень", 0, "^ли$", TTextRange{20, 1}},
      {"from inside a character", "жж ab-cd", 1, "", TTextRange{7, 1}},
      {"from inside a word's last character", "ж-я", 1, "", std::nullopt},
      {"punctuation is no word", "«-»", 0, "", std::nullopt},
      {"behind the start only", "well-known x", 5, "", std::nullopt},
      {"over line ends", "one\r\ntwo-three", 0, "", TTextRange{8, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindHyphen(c.text, c.from, c.skip), c.found) << c.why;
  }
}

TEST(FindHyphen, StepsThroughSkippedCandidatesInOneText) {
  // Every candidate but the last skipped: the text is searched once, end to end.
  std::string text;
  for (int i = 0; i < 200; ++i) text += "был-ли ";
  // Taken before the last word is added, so the size is where that word begins. One "был-ли " is
  // 12 bytes, 200 of them are 2400, and the four letters of "полу" add 8: the hyphen is at 2408.
  const int last = static_cast<int>(text.size()) + 8;
  text += "полу-тень";
  EXPECT_EQ(FindHyphen(text, 0, "^ли$"), (TTextRange{last, 1}));
}

// A skip pattern that does not compile goes unnoticed as long as the text offers no candidate to
// test; the first candidate brings the error out.
TEST(FindHyphen, ABadSkipPatternFailsOnlyWhenACandidateIsTested) {
  EXPECT_EQ(FindHyphen("no hyphen here", 0, "("), std::nullopt);
  EXPECT_THROW(FindHyphen("well-known", 0, "("), EPatternError);
}

// Plays one round of correcting. Without the hyphen the text reads "a return and a come-back", and
// the caret at 4 is now inside "return". The search finds no word start there, goes on, and stops
// at the hyphen at 19.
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
  // The words end at 14. Two line ends, the two digits and two more line ends make 4 + 2 + 4 = 10
  // bytes, so the range takes in the blank lines around the number as well.
  const std::string text = "end of chapter\r\n\r\n12\r\n\r\nNext";
  const auto found = FindExpression(text, 0, kExpressionPresets[0]);
  ASSERT_EQ(found, (TTextRange{14, 10}));
  struct Case {
    bool with_space;
    std::string result;
  } cases[] = {{true, "end of chapter Next"}, {false, "end of chapter\r\nNext"}};
  for (const Case& c : cases) {
    std::string replaced = text;
    // The replacement is a single space, or a single line end of two characters, for the whole
    // range. Neither leaves a trace of the blank lines.
    replaced.replace(14, 10, ExpressionReplacement(c.with_space));
    EXPECT_EQ(replaced, c.result);
  }
}

// The first preset takes a bare number, the second one between hyphens that touch it, the third
// one with spaces inside the hyphens; "- 7 -" is therefore nothing to the second. In the first row
// the range starts at 4, on the hyphen that ends "word-", so replacing the range also removes that
// hyphen: 1 + 2 + 3 + 2 = 8 bytes.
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
      // After and before words of any script; positions are bytes of the UTF-8 text.
      {kExpressionPresets[0], "конец главы\r\n\r\n12\r\n\r\nДалее", TTextRange{21, 10}},
      {kExpressionPresets[0], "τέλος-\r\n 7 \r\nαρχή", TTextRange{10, 8}},
      {kExpressionPresets[1], "słowo\r\n-7-\r\nżółw", TTextRange{6, 7}},
      {kExpressionPresets[2], "章\r\n- 7 -\r\n節", TTextRange{3, 9}},
  };
  for (const Case& c : cases) EXPECT_EQ(FindExpression(c.text, 0, c.pattern), c.found) << c.text;
}

TEST(FindExpression, SearchesBehindTheStartAndMayFindNothingOrAnEmptyMatch) {
  // The number 1 lies before the start, so the 2 is found together with the space on each side of
  // it.
  EXPECT_EQ(FindExpression("a 1 b 2 c", 4, kExpressionPresets[0]), (TTextRange{5, 3}));
  // From 2 the search begins on the digit itself. The space before it is out of reach, and the
  // preset finds nothing without it.
  EXPECT_EQ(FindExpression("a 1 b", 2, kExpressionPresets[0]), std::nullopt);
  // An empty match is a result with length 0, not the same as no result.
  EXPECT_EQ(FindExpression("abc", 1, "x*"), (TTextRange{1, 0}));
  EXPECT_THROW(FindExpression("abc", 0, "("), EPatternError);
}

}  // namespace
