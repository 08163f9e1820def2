/*
 * Exercises TCodePage and the UTF-8 helpers from both sides: bytes are read as text and written
 * back, and text is measured against the conversion that really writes it. The early tests pin
 * known bytes and characters in tables, while the later ones build random text and compare two
 * routes to one answer, with iconv as an outside judge of UTF-8. No test shares state with
 * another: code pages come from TCodePage::Get by number, and the random generators have fixed
 * seeds, so a failure repeats on the next run. Sizes and offsets are counted in different units
 * (code page bytes, UTF-16 units, UTF-8 bytes), and many of the expected numbers exist to keep
 * those apart.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "util/CodePage.h"

using namespace qm;

namespace {

std::string AllBytes() {
  std::string bytes;
  // The counter is an int because an eight-bit one would wrap before reaching 256 and the loop
  // would not end. Byte 0 goes in too, so the result must be handled by its size and not as a C
  // string.
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

// The conversion appends to its output argument, so it is given a fresh string here and the result
// holds nothing but the given text.
std::string Utf8(std::u16string_view text) {
  std::string out;
  AppendUtf8(text, out);
  return out;
}

// One row a code page, taken through four conversions: bytes to UTF-16 and back, and bytes to
// UTF-8 and back. A fault in one table or one direction therefore shows up under the number of its
// code page.
TEST(CodePage, EachReadsItsOwnLettersAndWritesThemBack) {
  const struct {
    int code_page;
    // A literal is broken in two where a letter that is also a hex digit follows an escape: "\x7b"
    // "a" is two characters, while "\x7ba" would be read as one over-long escape.
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {1250, "\x8a\xb9\xf8\xf5", u"Šąřő"},
      {1251, "\xc0\xff\x88", u"Ая€"},
      {1252, "caf\xe9 \x80\x85\x9f", u"café €…Ÿ"},
      {1253, "\xc1\xf9\xdc", u"Αωά"},
      {1254, "\xd0\xfd\xfe", u"Ğış"},
      {1257, "\xe0\xd0\xfe", u"ąŠž"},
      {932,
       "\x93\xfa\x96\x7b"
       "a\xb1",
       u"日本aｱ"},
      {936, "\xd6\xd0\xce\xc4", u"中文"},
      {949, "\xc7\xd1\xb1\xdb", u"한글"},
      {950, "\xa4\xa4\xa4\xe5", u"中文"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code_page);
    const TCodePage& code_page = TCodePage::Get(c.code_page);
    EXPECT_EQ(code_page.ToUtf16(c.bytes), c.text);
    EXPECT_EQ(code_page.FromUtf16(c.text), c.bytes);
    EXPECT_EQ(code_page.ToUtf8(c.bytes), Utf8(c.text));
    std::string back;
    TUnencodable unencodable;
    // A true result says that the input was valid UTF-8, not that all of it fitted; for that the
    // count in unencodable has to be zero as well.
    ASSERT_TRUE(code_page.FromUtf8(Utf8(c.text), back, unencodable));
    EXPECT_EQ(back, c.bytes);
    EXPECT_EQ(unencodable.Count, 0u);
    // The numbers themselves tell the two kinds apart in this table: 932, 936, 949 and 950 are the
    // double-byte ones, and the single-byte ones start at 1250.
    EXPECT_EQ(code_page.DoubleByte(), c.code_page < 1000);
  }
}

// Undefined bytes and lone lead bytes too: nothing a book holds is lost by reading it.
TEST(CodePage, EveryByteValueDecodesToADistinctCharacterAndComesBack) {
  for (const int number : SupportedCodePages()) {
    SCOPED_TRACE(number);
    const TCodePage& code_page = TCodePage::Get(number);
    // Two bytes that read as the same character could not both be written back, so distinct
    // readings are what makes the round trip possible. The set is made anew for each code page,
    // since different code pages may well share characters.
    std::set<char16_t> seen;
    for (int b = 0; b < 256; ++b) {
      const std::string byte(1, static_cast<char>(b));
      const std::u16string text = code_page.ToUtf16(byte);
      // Stops the test instead of going on, because the next check reads text[0]. A lone lead byte
      // must give one character as well, not none and not an error.
      ASSERT_EQ(text.size(), 1u) << b;
      EXPECT_TRUE(seen.insert(text[0]).second) << b;
      EXPECT_EQ(code_page.FromUtf16(text), byte) << b;
      std::string back;
      TUnencodable unencodable;
      ASSERT_TRUE(code_page.FromUtf8(code_page.ToUtf8(byte), back, unencodable)) << b;
      EXPECT_EQ(back, byte) << b;
    }
  }
}

TEST(CodePage, UndefinedBytesOf1252KeepTheirOwnNumberAsC1Controls) {
  const TCodePage& cp1252 = TCodePage::Get(1252);
  // An undefined byte from 0x80 to 0x9F reads as the control character with the same number, so
  // 0x81 becomes U+0081. Byte 0x80 is defined here as the euro sign, which is why U+0080 has no
  // byte to go to.
  EXPECT_EQ(cp1252.ToUtf16("\x81\x8d\x8f\x90\x9d"), u"\u0081\u008d\u008f\u0090\u009d");
  EXPECT_TRUE(cp1252.CanEncode(0x81));
  // The C1 control numbered like the euro sign's byte is no character of the code page.
  EXPECT_FALSE(cp1252.CanEncode(0x80));
  // Undefined bytes above 0x9F have characters of their own.
  EXPECT_EQ(TCodePage::Get(1253).ToUtf16("\xaa"), u"\uefaa");
  EXPECT_EQ(TCodePage::Get(1253).FromUtf16(u"\uefaa"), "\xaa");
}

TEST(CodePage, AnyDoubleByteTextComesBackAsItsReading) {
  // The seed is fixed, and the C++ standard lays down what mt19937 yields for a seed, so a failing
  // round can be run again.
  std::mt19937 random(14);
  for (const int number : {932, 936, 949, 950}) {
    SCOPED_TRACE(number);
    const TCodePage& code_page = TCodePage::Get(number);
    for (int round = 0; round < 200; ++round) {
      std::string bytes(1 + random() % 40, '\0');
      // About half the bytes are forced into 0x80 to 0xFF and the others may have any value. That
      // gives many pairs, but also lead bytes followed by something that cannot complete them.
      for (char& c : bytes) c = static_cast<char>(random() % 2 ? 0x80 + random() % 128 : random());
      const std::u16string text = code_page.ToUtf16(bytes);
      // Text is compared with text, not bytes with bytes, because the bytes may rightly change: in
      // 932 the pair 0x87 0x90 reads as ≒ and is written as 0x81 0xE0, which reads as ≒ again.
      EXPECT_EQ(code_page.ToUtf16(code_page.FromUtf16(text)), text);
    }
  }
  // Where two pairs stand for one character, the pair iconv writes is the one kept.
  const TCodePage& cp932 = TCodePage::Get(932);
  EXPECT_EQ(cp932.ToUtf16("\x87\x90"), u"≒");
  EXPECT_EQ(cp932.FromUtf16(u"≒"), "\x81\xe0");
}

TEST(CodePage, LeadBytesComeFromTheTables) {
  // A single-byte code page gives a null pointer and not a table full of false, so callers have to
  // test the pointer before they look up a byte.
  EXPECT_EQ(TCodePage::Get(1252).LeadBytes(), nullptr);
  const TLeadByteTable& lead = *TCodePage::Get(932).LeadBytes();
  EXPECT_TRUE(lead[0x81]);
  EXPECT_TRUE(lead[0xE0]);
  EXPECT_FALSE(lead[0x41]);
  EXPECT_FALSE(lead[0xB1]);  // half-width katakana is one byte
  // A lead byte before a line end or at the very end stands alone; the line end stays one.
  const TCodePage& cp932 = TCodePage::Get(932);
  // Five bytes give five characters. If 0x81 took the byte behind it as the second half of a pair,
  // the line end would vanish and two lines would run together.
  EXPECT_EQ(cp932.ToUtf16("\x81\n\x81\r\x81"), u"\u0081\n\u0081\r\u0081");
  EXPECT_EQ(cp932.FromUtf16(u"\u0081\n\u0081\r\u0081"), "\x81\n\x81\r\x81");
}

// WholeCharactersWithin gives the longest cut of at most max bytes that does not split a pair. In
// the text below the pairs fill bytes 1-2 and 3-4, so a limit of 2 falls inside the first pair and
// goes back to 1, and a limit of 4 goes back to 3. A limit beyond the end gives the length, 7.
TEST(CodePage, ACutKeepsDoubleByteCharactersWhole) {
  const TCodePage& cp932 = TCodePage::Get(932);
  const std::string text = "a\x93\xfa\x96\x7b\xb1\x81";  // a 日 本 ｱ and a lone lead byte
  const struct {
    size_t max;
    size_t cut;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 5}, {6, 6}, {7, 7}, {99, 7}};
  for (const auto& c : cases) EXPECT_EQ(cp932.WholeCharactersWithin(text, c.max), c.cut) << c.max;
  // The same bytes read in a single-byte code page have no pairs, so the limit itself is the cut.
  EXPECT_EQ(TCodePage::Get(1252).WholeCharactersWithin(text, 2), 2u);
}

// Pins how FindUnencodable and FromUtf16 treat the same text. An emoji takes two UTF-16 units but
// counts once and is written as one '?'. The paragraph separator U+2029 is written as '?' too but
// stays out of the count, so Count can be smaller than the number of question marks written.
TEST(CodePage, FindsTheCharactersItCannotHold) {
  const struct {
    int code_page;
    std::u16string text;
    size_t count;
    char32_t first;
    // Zero is a real position as well as the value for nothing found: the lone surrogate stands at
    // 0, and so does the result for "plain". Count is what tells the two apart.
    size_t first_at;
    std::string encoded;
  } cases[] = {
      {1252, u"ñ€Ω日", 2, U'Ω', 2, "\xf1\x80??"},
      {1252, u"a\U0001F600b\u2029c", 1, U'\U0001F600', 1, "a?b?c"},
      {1252, u"\xD83Dz", 1, 0xD83D, 0, "?z"},  // a lone surrogate
      {1251, u"Жé", 1, U'é', 1, "\xc6?"},
      {932, u"日本Ω€", 1, U'€', 3, "\x93\xfa\x96\x7b\x83\xb6?"},
      {1252, u"plain", 0, 0, 0, "plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    const TCodePage& code_page = TCodePage::Get(c.code_page);
    const TUnencodable found = code_page.FindUnencodable(c.text);
    EXPECT_EQ(found.Count, c.count);
    EXPECT_EQ(found.First, c.first);
    EXPECT_EQ(found.FirstAt, c.first_at);
    EXPECT_EQ(code_page.FromUtf16(c.text), c.encoded);
  }
}

TEST(CodePage, Utf8InputThatDoesNotFitIsCountedAndWhatIsNotUtf8IsRefused) {
  const TCodePage& cp1252 = TCodePage::Get(1252);
  std::string out;
  TUnencodable unencodable;
  // Characters that do not fit are replaced by '?' and the call still succeeds; it is invalid
  // UTF-8 that makes it fail.
  ASSERT_TRUE(cp1252.FromUtf8("caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80!", out, unencodable));
  EXPECT_EQ(out, "caf\xe9 ? ?!");
  EXPECT_EQ(unencodable.Count, 2u);
  EXPECT_EQ(unencodable.First, U'日');
  // The offset counts UTF-8 bytes: "caf" is 3, é brings it to 5 and the space to 6. Counted in
  // characters it would be 5.
  EXPECT_EQ(unencodable.FirstAt, 6u);
  TUnencodable emoji;
  ASSERT_TRUE(cp1252.FromUtf8("ab\xf0\x9f\x98\x80", out, emoji));
  EXPECT_EQ(emoji.First, U'\U0001F600');
  EXPECT_EQ(emoji.FirstAt, 2u);

  // One sample for each way to be wrong: single-byte text, an overlong form, an encoded surrogate,
  // a value above U+10FFFF, a sequence cut short, a byte that never starts a sequence, a
  // continuation byte with no start, and good text with a cut at its end.
  for (const std::string bad : {"\xe9t\xe9", "\xc0\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                                "\xe6\x97", "\xf5\x80\x80\x80", "\x80", "ok\xc3"}) {
    SCOPED_TRACE(testing::PrintToString(bad));
    EXPECT_FALSE(IsValidUtf8(bad));
    TUnencodable ignored;
    EXPECT_FALSE(cp1252.FromUtf8(bad, out, ignored));
  }
  EXPECT_TRUE(IsValidUtf8("plain ASCII and then \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"));
}

// The C library's own decoder is the judge of what is UTF-8.
bool IconvTakesAsUtf8(const std::string& bytes) {
  // The byte order is named in the target, so iconv writes no byte order mark and the output holds
  // the characters alone.
  const iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
  // A character takes at least one byte in UTF-8 and four in UTF-32, so four times the input is
  // always room enough. A failure below can then not come from a full buffer; the extra four bytes
  // keep the buffer from being empty for empty input.
  std::string out(bytes.size() * 4 + 4, '\0');
  // iconv asks for a pointer to non-const input although it does not write through it, hence the
  // cast.
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  char* to = out.data();
  size_t out_left = out.size();
  // iconv returns (size_t)-1 for a bad sequence and also for one that the end of the input cuts
  // short. Any other value is a count and means success.
  const bool ok = iconv(cd, &in, &in_left, &to, &out_left) != static_cast<size_t>(-1);
  iconv_close(cd);
  return ok && in_left == 0;
}

// Compares IsValidUtf8, TUtf8Check and FromUtf8InPlace with iconv on random mixtures of good
// sequences, stray bytes and cut ends.
TEST(CodePage, Utf8IsJudgedAsTheCLibraryJudgesIt) {
  std::mt19937 random(8);
  // Valid sequences of one to four bytes, with the values at the edges of what is allowed: U+D7FF
  // and U+E000 on both sides of the surrogates, and U+10FFFF, the last code point.
  const std::string pieces[] = {"a",
                                "\xc3\xa9",
                                "\xe2\x82\xac",
                                "\xf0\x9f\x98\x80",
                                "\xed\x9f\xbf",
                                "\xee\x80\x80",
                                "\xf4\x8f\xbf\xbf"};
  const TCodePage& cp1252 = TCodePage::Get(1252);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    for (int k = 0; k < 6; ++k) {
      if (random() % 4 == 0) {
        bytes += static_cast<char>(0x80 + random() % 128);  // most likely breaks a sequence
      } else {
        bytes += pieces[random() % std::size(pieces)];
      }
      // Takes off the last byte now and then, which may cut a sequence in the middle. Something
      // was appended just before, so the string is never empty here.
      if (random() % 8 == 0) bytes.pop_back();
    }
    SCOPED_TRACE(testing::PrintToString(bytes));
    const bool valid = IconvTakesAsUtf8(bytes);
    ASSERT_EQ(IsValidUtf8(bytes), valid);
    // Read in pieces, as a file is: cut twice anywhere, and a byte at a time.
    const size_t first = random() % (bytes.size() + 1);
    // The second cut lies anywhere from the first to the end. The divisor is at least 1 even when
    // the first cut is at the end, and equal cuts hand the check an empty piece.
    const size_t second = first + random() % (bytes.size() - first + 1);
    TUtf8Check pieces;
    pieces.Append(std::string_view(bytes).substr(0, first));
    pieces.Append(std::string_view(bytes).substr(first, second - first));
    pieces.Append(std::string_view(bytes).substr(second));
    TUtf8Check bytewise;
    for (const char c : bytes) bytewise.Append(std::string_view(&c, 1));
    ASSERT_EQ(pieces.Valid(), valid) << first << " " << second;
    ASSERT_EQ(bytewise.Valid(), valid);
    // Ascii is compared for valid text alone; what it says about broken text is not laid down
    // here.
    if (valid) {
      ASSERT_EQ(pieces.Ascii(), IsAscii(bytes));
      ASSERT_EQ(bytewise.Ascii(), IsAscii(bytes));
    }
    std::string in_place = bytes;
    TUnencodable unencodable;
    // Works on a copy, since a successful conversion overwrites its argument and the original is
    // needed for the comparison below.
    ASSERT_EQ(cp1252.FromUtf8InPlace(in_place, unencodable), valid);
    if (!valid) {
      ASSERT_EQ(in_place, bytes);  // left as it was
    }
  }
}

// TUtf8Writer must give the same output wherever its input is cut, including between the two bytes
// of a pair. ToUtf8 on the whole text is the yardstick.
TEST(CodePage, PiecesGiveTheUtf8OfTheWhole) {
  for (const int number : {1252, 932, 950}) {
    SCOPED_TRACE(number);
    const TCodePage& code_page = TCodePage::Get(number);
    // Holds pairs, a lone lead byte before a line end, every byte value, and a lead byte as the
    // very last byte, which no later piece can complete.
    const std::string whole =
        "ab\x93\xfa\x96\x7b\x81"
        "\n\xa4\xa4 " +
        AllBytes() + "end\x81";
    // Runs up to and including the size, so the first piece is empty once and the second piece is
    // empty once.
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
      TCodePage::TUtf8Writer writer(code_page);
      std::string out;
      writer.Append(std::string_view(whole).substr(0, cut), out);
      // An empty piece must not settle a lead byte that ended the piece before it: with the cut
      // between 0x93 and 0xFA the two still have to come out as one character.
      writer.Append("", out);
      writer.Append(std::string_view(whole).substr(cut), out);
      // Tells the writer that nothing more follows. The text ends in a lone 0x81, and without this
      // call the writer could not know that no second byte is coming.
      writer.Finish(out);
      ASSERT_EQ(out, code_page.ToUtf8(whole)) << cut;
    }
  }
}

// ---- UTF-8 text measured in a code page ----

TEST(CodePage, Utf8TextIsMeasuredInTheCodePagesBytes) {
  const struct {
    int code_page;
    std::string text;
    size_t size;   // a character the code page cannot hold counts as its one '?'
    size_t count;  // those characters
    char32_t first;
    size_t first_at;  // a byte offset in the UTF-8
  } cases[] = {
      {1252, "caf\xc3\xa9 \xe2\x82\xac", 6, 0, 0, 0},                     // café €
      {1252, "\xc3\xb1\xe2\x82\xac\xce\xa9\xe6\x97\xa5", 4, 2, U'Ω', 5},  // ñ€Ω日
      {1252,
       "a\xf0\x9f\x98\x80"
       "b",
       3, 1, U'😀', 1},
      {1251, "\xd0\x96\xd1\x83\xd0\xba \xc3\xa9", 5, 1, U'é', 7},  // Жук é
      {1251, "\xe2\x82\xac\xd0\x81", 2, 0, 0, 0},                  // €Ё
      {932,
       "\xe6\x97\xa5\xe6\x9c\xac"
       "a\xef\xbd\xb1",
       6, 0, 0, 0},                                              // 日本aｱ
      {932, "\xe6\x97\xa5\xce\xa9\xe2\x82\xac", 5, 1, U'€', 5},  // 日Ω€
      {932, "\xf0\x9f\x98\x80\r\n", 3, 1, U'😀', 0},
      {932, "", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    const TCodePage& code_page = TCodePage::Get(c.code_page);
    // For 日Ω€ in 932 the size is 2 + 2 + 1 = 5, the euro sign counting as its '?'. Its offset is
    // also 5, but for another reason: 3 and 2 bytes of UTF-8 stand before it.
    EXPECT_EQ(code_page.EncodedSizeOfUtf8(c.text), c.size);
    const TUnencodable found = code_page.FindUnencodableUtf8(c.text);
    EXPECT_EQ(found.Count, c.count);
    EXPECT_EQ(found.First, c.first);
    EXPECT_EQ(found.FirstAt, c.first_at);
  }
}

// A limit in bytes, as the names of a book have: the longest start of whole characters that
// fits, in 932 never half a pair.
TEST(CodePage, APrefixWithinALimitEndsAtACharacter) {
  // The limit counts code page bytes and the result counts UTF-8 bytes, so the result may be the
  // larger number. In 932 the characters take 1, 2, 1, 1 and 2 bytes: a limit of 3 holds a and 日,
  // which are 4 bytes of UTF-8, while a limit of 2 has no room for 日 and gives 1.
  const std::string text = "a\xe6\x97\xa5\xe2\x82\xac\xef\xbd\xb1\xe6\x9c\xac";  // a 日 € ｱ 本
  const struct {
    size_t max;
    size_t prefix;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 4}, {4, 7}, {5, 10}, {6, 10}, {7, 13}, {99, 13}};
  const TCodePage& cp932 = TCodePage::Get(932);
  for (const auto& c : cases) EXPECT_EQ(cp932.Utf8PrefixWithin(text, c.max), c.prefix) << c.max;
  // One byte a character in the single-byte ones, whether they hold it or not.
  EXPECT_EQ(TCodePage::Get(1252).Utf8PrefixWithin(text, 3), 7u);
  // Three letters of two UTF-8 bytes and one code page byte each: a limit of 2 keeps two letters,
  // which is 4 bytes.
  EXPECT_EQ(TCodePage::Get(1251).Utf8PrefixWithin("\xd0\x96\xd0\x96\xd0\x96", 2), 4u);
}

// FromUtf8 writes the bytes, so what it writes is what the measures must say, on any text.
TEST(CodePage, TheMeasuresOfUtf8TextAgreeWithItsConversion) {
  const std::string pieces[] = {"a",
                                "\n",
                                "\xc3\xa9",           // é
                                "\xd0\x96",           // Ж
                                "\xce\xa9",           // Ω
                                "\xe2\x82\xac",       // €
                                "\xe6\x97\xa5",       // 日
                                "\xef\xbd\xb1",       // ｱ
                                "\xf0\x9f\x98\x80"};  // 😀
  std::mt19937 random(21);
  for (const int number : {1252, 1251, 932}) {
    SCOPED_TRACE(number);
    const TCodePage& code_page = TCodePage::Get(number);
    for (int round = 0; round < 300; ++round) {
      std::string text;
      // Holds the offset at which each character starts and, after the loop, the end of the text.
      // These are the places where a prefix may end.
      std::vector<size_t> starts;
      // Takes 0 to 11 pieces, so the empty text comes up as well.
      for (int k = random() % 12; k > 0; --k) {
        starts.push_back(text.size());
        text += pieces[random() % std::size(pieces)];
      }
      starts.push_back(text.size());
      SCOPED_TRACE(testing::PrintToString(text));
      std::string bytes;
      TUnencodable converted;
      ASSERT_TRUE(code_page.FromUtf8(text, bytes, converted));
      ASSERT_EQ(code_page.EncodedSizeOfUtf8(text), bytes.size());
      const TUnencodable found = code_page.FindUnencodableUtf8(text);
      ASSERT_EQ(found.Count, converted.Count);
      ASSERT_EQ(found.First, converted.First);
      ASSERT_EQ(found.FirstAt, converted.FirstAt);
      // Goes one past the full size, so that a limit larger than the text is tried in each round.
      for (size_t max = 0; max <= bytes.size() + 1; ++max) {
        const size_t prefix = code_page.Utf8PrefixWithin(text, max);
        ASSERT_TRUE(std::find(starts.begin(), starts.end(), prefix) != starts.end()) << max;
        const std::string_view kept = std::string_view(text).substr(0, prefix);
        ASSERT_LE(code_page.EncodedSizeOfUtf8(kept), max);
        // Its bytes are a start of the whole text's bytes that cuts no pair.
        ASSERT_EQ(code_page.WholeCharactersWithin(bytes, code_page.EncodedSizeOfUtf8(kept)),
                  code_page.EncodedSizeOfUtf8(kept));
        if (prefix < text.size()) {
          // The end of the text is the last entry and prefix lies before it, so upper_bound always
          // finds an element to read.
          const size_t next = *std::upper_bound(starts.begin(), starts.end(), prefix);
          // The prefix must also be the longest one: with one more character the text no longer
          // fits the limit.
          ASSERT_GT(code_page.EncodedSizeOfUtf8(std::string_view(text).substr(0, next)), max);
        }
      }
    }
  }
}

// A number outside the supported ones throws and does not fall back to another code page. That
// includes 65001, the Windows number for UTF-8, which is handled by functions of its own here.
TEST(CodePage, UnknownNumbersAreRefused) {
  for (const int number : {0, 437, 1255, 65001, -1}) {
    EXPECT_FALSE(IsSupportedCodePage(number));
    EXPECT_THROW(TCodePage::Get(number), ECodePageError) << number;
  }
}

TEST(Utf8, InvalidSurrogatesBecomeReplacementCharacters) {
  // A surrogate without its partner has no UTF-8 form, so U+FFFD (EF BF BD) is written in its
  // place and the z behind it is kept. A proper pair becomes one sequence of four bytes.
  EXPECT_EQ(Utf8(u"a\xD800z\U0001F600"), "a\xef\xbf\xbdz\xf0\x9f\x98\x80");
  EXPECT_EQ(Utf16FromValidUtf8("a\xc3\xa9\xf0\x9f\x98\x80"), u"aé\U0001F600");
}

}  // namespace
