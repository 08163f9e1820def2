#include "ebook/TextConvert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qm::text {
namespace {

using TPositions = std::vector<int32_t>;

struct TLineBreakCase {
  std::string in;
  std::string out;
  TPositions at;
};

TEST(ExpandLineBreaksTest, GivesEveryBreakItsCR) {
  const std::vector<TLineBreakCase> cases = {
      {"", "", {}},
      {"no breaks", "no breaks", {}},
      {"a\nb", "a\r\nb", {1}},
      {"a\rb", "a\r\nb", {1}},
      {"a\r\nb", "a\r\nb", {}},
      {"\n\n", "\r\n\r\n", {0, 1}},
      {"a\r", "a\r\n", {1}},
      {"\r", "\r\n", {0}},
      {"a\r\r\nb", "a\r\n\r\nb", {1}},
      {"\n\r", "\r\n\r\n", {0, 1}},
      {"\r\n\n\r\r\n", "\r\n\r\n\r\n\r\n", {2, 3}},
      {"ab\ncd\n\nef\n", "ab\r\ncd\r\n\r\nef\r\n", {2, 5, 6, 9}},
  };
  for (const auto& c : cases) {
    TPositions at;
    EXPECT_EQ(ExpandLineBreaks(c.in, &at), c.out) << testing::PrintToString(c.in);
    EXPECT_EQ(at, c.at) << testing::PrintToString(c.in);
    // In place, positions are appended after any already there.
    std::string text = c.in;
    TPositions in_place = {-1};
    ExpandLineBreaksInPlace(text, &in_place);
    EXPECT_EQ(text, c.out) << testing::PrintToString(c.in);
    in_place.erase(in_place.begin());
    EXPECT_EQ(in_place, c.at) << testing::PrintToString(c.in);
  }
}

TEST(ExpandLineBreaksTest, KeepsUpWithTextMadeOfLineBreaks) {
  // Far more breaks than ordinary prose has, with and without a CR among them.
  for (const std::string tail : {"", "\r"}) {
    const std::string text = std::string(1000, '\n') + tail;
    std::string expected;
    TPositions at;
    for (int i = 0; i < 1000; ++i) {
      expected += "\r\n";
      at.push_back(i);
    }
    if (!tail.empty()) {
      expected += "\r\n";
      at.push_back(1000);
    }
    TPositions actual;
    EXPECT_EQ(ExpandLineBreaks(text, &actual), expected);
    EXPECT_EQ(actual, at);
    std::string in_place = text;
    ExpandLineBreaksInPlace(in_place);
    EXPECT_EQ(in_place, expected);
  }
}

TEST(MakeLineBreaksLFTest, TurnsEveryKindOfBreakIntoOneLF) {
  const std::vector<std::string> texts = {
      "",       "plain", "a\nb",     "a\rb",     "a\r\nb",     "\r",
      "\r\r\n", "\n\r",  "a\r\r\rb", "\r\n\r\n", "x\r\n\ny\r", "\xE9\r\xFF\n\r\n\x81",
  };
  for (const std::string& text : texts) {
    std::string stored = text;
    MakeLineBreaksLF(stored);
    EXPECT_EQ(stored, CollapseLineBreaks(ExpandLineBreaks(text))) << testing::PrintToString(text);
  }
}

TEST(ExpandLineBreaksTest, NeverSplitsADoubleByteCharacter) {
  TLeadByteTable lead{};
  lead[0x81] = true;
  const std::vector<TLineBreakCase> cases = {
      {"\x81\n", "\x81\n", {}},         // LF as a trail byte
      {"\x81\r\n", "\x81\r\r\n", {2}},  // CR as a trail byte, then a lone LF
      {"\x81\x81\n", "\x81\x81\r\n", {2}},
      {"a\x81", "a\x81", {}},  // a lead byte at the end stands alone
      {"\n\x81\rz\r", "\r\n\x81\rz\r\n", {0, 4}},
  };
  for (const auto& c : cases) {
    TPositions at;
    const std::string out = ExpandLineBreaks(c.in, &at, &lead);
    EXPECT_EQ(out, c.out) << testing::PrintToString(c.in);
    EXPECT_EQ(at, c.at) << testing::PrintToString(c.in);
  }
  // A single-byte code page treats the same bytes as plain line breaks.
  EXPECT_EQ(ExpandLineBreaks("\x81\n"), "\x81\r\n");
}

TEST(ExpandLineBreaksTest, TakesTheLeadBytesOfCodePage932) {
  const TLeadByteTable* lead = TCodePage::Get(932).LeadBytes();
  // "日\n", a line end after a lead byte, and half-width katakana, which is one byte.
  EXPECT_EQ(ExpandLineBreaks("\x93\xfa\n\x81\n\xb1\n", nullptr, lead),
            "\x93\xfa\r\n\x81\n\xb1\r\n");
}

TEST(CollapseLineBreaksTest, DropsEveryCRAndCopiesTheNextByteUnexamined) {
  const std::vector<TLineBreakCase> cases = {
      {"", "", {}},
      {"a\r\nb", "a\nb", {1}},
      {"a\r\r\nb", "a\r\nb", {1}},
      {"a\rb", "ab", {1}},
      {"a\r", "a", {1}},
      {"\r\r\r\r", "\r\r", {0, 2}},
      {"a\nb", "a\nb", {}},
      {"\r\n\r\n", "\n\n", {0, 2}},
  };
  for (const auto& c : cases) {
    TPositions at;
    EXPECT_EQ(CollapseLineBreaks(c.in, &at), c.out) << testing::PrintToString(c.in);
    EXPECT_EQ(at, c.at) << testing::PrintToString(c.in);
  }
}

TEST(LineBreaksTest, StoredTextSurvivesTheRoundTrip) {
  const std::string stored = "In the beginning\nGod created\n\nthe heaven\nand the earth.\n";
  EXPECT_EQ(CollapseLineBreaks(ExpandLineBreaks(stored)), stored);
}

TEST(RemovePeanutCodesTest, DropsFormattingCodes) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\\bHello\\b \\iworld\\i", "Hello world"},
      {"caf\\a233", "caf\xE9"},
      {"\\a9x9", "?"},
      {"\\a065BC", "ABC"},
      {"\\a321", "A"},  // the low 8 bits of 321
      {"\\a-01", "\xFF"},
      {"\\a 65", "A"},
      {"\\a+65", "A"},
      {"\\a+6x", "?"},
      {"\\a+-5", "?"},
      {"\\a$41", "A"},  // hexadecimal, as the readers' integer conversion takes it
      {"\\a$e9", "\xE9"},
      {"\\a0x4", "\x04"},
      {"\\a-$1", "\xFF"},
      {"\\a$4G", "?"},
      {"\\a $ ", "?"},
      {"\\a$-1", "?"},
      {"\\a\\b1", "?"},  // the three characters are taken whole, backslash or not
      {"\\\\x", ""},
      {"\\\\d", "d"},
      {"\\Xtitle", "Xtitle"},
      {"\\d\\e\\z\\1", "dez1"},
      {"end\\", "end"},
      {"\\c\\l\\n\\o\\p\\r\\s\\t\\u\\v\\xtext", "text"},
      {"no codes at all", "no codes at all"},
      // A code cut short by the end converts what is left of it.
      {"\\a65", "A"},
      {"\\a6", "\x06"},
      {"x\\a", "x?"},
      {"\\ax", "?"},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(RemovePeanutCodes(in), out) << testing::PrintToString(in);
}

// eReader's markup goes further than Peanut Press's: what its fuller codes stand for.
TEST(RemovePmlCodesTest, DropsTheCodesPeanutPressDoesNotKnow) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\\\\x", "\\x"},  // a backslash of the text, not a code
      {"\\Xtitle", "Xtitle"},
      {"\\X0Part\\X0", "Part"},
      {"\\C1=\"Part One\"Part", "Part"},
      {"\\Q=\"anchor\"text", "text"},
      {"\\q=\"#anchor\"link\\q", "link"},
      {"\\m=\"cover.png\"", ""},
      {"\\T=\"50%\"indented", "indented"},
      {"\\Fn=\"note1\"1\\Fn \\Sd=\"side\"2\\Sd", "1 2"},
      {"\\Spup\\Sp \\Sbdown\\Sb", "up down"},
      {"\\Bbold\\B \\kcaps\\k hy\\-phen", "bold caps hyphen"},
      {"\\U00e9\\U2014\\U4e2d", "\xE9\x97?"},
      {"\\U00g9", "U00g9"},
      {"\\Q=\"never closed", ""},
      {"caf\\a233 \\bbold\\b", "caf\xE9 bold"},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(RemovePmlCodes(in), out) << testing::PrintToString(in);
}

// A position moves with the text before it, and one inside a code goes to where the code stood.
TEST(RemoveCodesTest, PositionsMoveWithTheTextTheyPointInto) {
  const std::string text = "\\x\\bGen\\b\\x is\\a233 \\C0=\"c\"end";
  const std::string clean = RemovePmlCodes(text);
  ASSERT_EQ(clean, "Gen is\xE9 end");
  // On: a code, a code, 'G', 'n', 's', inside "\\a233" twice, inside the quoted argument,
  // 'n', and two past the end (30 bytes).
  std::vector<int32_t> positions = {0, 1, 4, 6, 13, 16, 18, 24, 28, 31, 40};
  RemovePmlCodes(text, positions);
  EXPECT_EQ(positions, (std::vector<int32_t>{0, 0, 0, 2, 5, 6, 6, 8, 9, 12, 21}));
  // In place, the result and the buffer's room are kept.
  std::string buffer = text;
  buffer.reserve(4 * text.size());
  const size_t room = buffer.capacity();
  RemoveCodesInPlace(buffer, {}, true);
  EXPECT_EQ(buffer, clean);
  EXPECT_EQ(buffer.capacity(), room);
}

// Every way of cutting a text into three pieces, empty ones included, gives the text's own
// expansion: a CR held back at a cut pairs with an LF after it, even past an empty piece.
TEST(LineBreakExpanderTest, PiecesExpandAsTheWholeTextDoes) {
  const std::string texts[] = {
      "",
      "plain",
      "a\nb",
      "a\rb",
      "a\r\nb",
      "\r",
      "\r\r\n",
      "\n\r",
      "ab\r",
      "\r\n\r\n",
      "x\ny\rz\r\n",
      "\r\rq\r",
      "one\ntwo\r\nthree\rfour\n",
      // Longer than the sixteen bytes taken at once, with breaks on either side of each step.
      "In the beginning\nGod created the heaven\nand the earth.\n\nAnd the earth was",
      "fifteen bytes..\r\nsixteen bytes...\rseventeen bytes...\n\r\n\rthirty-one bytes of text, no "
      "bre\r",
      // Bytes above 0x7F, in the sixteen-byte steps and after them, before and after a CR.
      "caf\xe9\r\nna\xefve\r",
      "sixteen bytes...\r\xe9 after a CR in the wide steps, and more text to follow it",
      "a long line of plain text, then one late byte in its last few: \x80",
  };
  // The pieces' ASCII test agrees with the text's, counted afresh after ClearAscii.
  const auto ascii = [](std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
  };
  for (const std::string& text : texts) {
    for (size_t i = 0; i <= text.size(); ++i) {
      for (size_t j = i; j <= text.size(); ++j) {
        SCOPED_TRACE(testing::PrintToString(text) + " cut at " + std::to_string(i) + " and " +
                     std::to_string(j));
        TLineBreakExpander expander;
        std::string out = "kept:";
        expander.Append(std::string_view(text).substr(0, i), out);
        EXPECT_EQ(expander.Ascii(), ascii(text.substr(0, i)));
        expander.ClearAscii();
        expander.Append(std::string_view(text).substr(i, j - i), out);
        expander.Append(std::string_view(text).substr(j), out);
        EXPECT_EQ(expander.Ascii(), ascii(text.substr(i)));
        expander.Finish(out);
        EXPECT_EQ(out, "kept:" + ExpandLineBreaks(text));
      }
    }
  }
}

}  // namespace
}  // namespace qm::text
