/*
 * Checks the handling of text files from raw bytes to text and back. A file's bytes first give a
 * format (encoding, byte order mark, line end); the same format and a code page then drive both
 * decoding to UTF-16 with LF breaks and encoding back to bytes. A separate check decides from the
 * first bytes whether the content is text at all, and gives the reason when it is not.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/TextFileFormat.h"

using namespace qm;

namespace {

TEST(TextFileFormat, TellsTheEncodingAndLineEndOfAFile) {
  // The first break decides the line end, so "caf\xc3\xa9\nx\r\n" counts as LF, and LF is also the
  // result when there is no break. A byte order mark counts only if the rest is valid UTF-8: with
  // a lone \xe9 after it, the file is taken as code page bytes and the flag stays false.
  const struct {
    std::string bytes;
    TTextFileFormat format;
  } cases[] = {
      {"caf\xc3\xa9\nx\r\n", {TTextEncoding::Utf8, false, TFileLineEnd::LF}},
      {"\xef\xbb\xbf"
       "caf\xc3\xa9\r\nx\n",
       {TTextEncoding::Utf8, true, TFileLineEnd::CRLF}},
      {"caf\xe9\rna\xefve", {TTextEncoding::CodePage, false, TFileLineEnd::CR}},
      {"\xef\xbb\xbf"
       "caf\xe9",
       {TTextEncoding::CodePage, false, TFileLineEnd::LF}},
      {"", {TTextEncoding::Utf8, false, TFileLineEnd::LF}},
      {"no line end", {TTextEncoding::Utf8, false, TFileLineEnd::LF}},
      {"ends in CR\r", {TTextEncoding::Utf8, false, TFileLineEnd::CR}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(DetectTextFileFormat(c.bytes), c.format);
  }
}

// Read, then written back unchanged: the file comes back byte for byte.
TEST(TextFileFormat, AFileComesBackInItsOwnEncodingAndLineEnds) {
  const TCodePage& cp1252 = TCodePage::Get(1252);
  const struct {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"caf\xc3\xa9 na\xc3\xafve \xc3\x86r\xc3\xb8\n", u"café naïve Ærø\n"},
      {"\xef\xbb\xbf"
       "caf\xc3\xa9\r\n\xe6\x97\xa5\r\n",
       u"café\n日\n"},
      {"\xef\xbb\xbf", u""},
      {"caf\xe9\r\n\x81\r\n", u"café\n\u0081\n"},  // not UTF-8: the code page
      {"Mac\rlines\r", u"Mac\nlines\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    // The format has to be taken from the original bytes, because the decoded text keeps neither
    // the mark nor the kind of break. That is how a file holding just the mark decodes to empty
    // text and still gets its three bytes back.
    const TTextFileFormat format = DetectTextFileFormat(c.bytes);
    const std::u16string text = DecodeTextFile(c.bytes, format, cp1252);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(EncodeTextFile(text, format, cp1252), c.bytes);
  }
}

TEST(TextFileFormat, MixedLineEndsAreWrittenAsTheFirstOne) {
  const TCodePage& cp1252 = TCodePage::Get(1252);
  // The LF after 'a' comes first, so the CRLF and the lone CR are also written as LF. A file with
  // mixed breaks therefore does not come back byte for byte.
  const std::string bytes = "a\nb\r\nc\rd";
  const TTextFileFormat format = DetectTextFileFormat(bytes);
  EXPECT_EQ(EncodeTextFile(DecodeTextFile(bytes, format, cp1252), format, cp1252), "a\nb\nc\nd");
}

TEST(TextFileFormat, TheTextAreasParagraphBreaksAreLineEnds) {
  const TCodePage& cp1251 = TCodePage::Get(1251);
  const TTextFileFormat crlf_1251{TTextEncoding::CodePage, false, TFileLineEnd::CRLF};
  // U+2029 becomes whatever line end the format asks for. Code page 1251 has no é, so it turns
  // into '?', while the default format below writes UTF-8 and keeps it.
  EXPECT_EQ(EncodeTextFile(u"Жук\u2029é", crlf_1251, cp1251), "\xc6\xf3\xea\r\n?");
  EXPECT_EQ(EncodeTextFile(u"Жук\u2029é", TTextFileFormat{}, cp1251),
            "\xd0\x96\xd1\x83\xd0\xba\n\xc3\xa9");
}

TEST(TextFileFormat, BinaryBytesAreNoTextAndSayWhy) {
  // The limit is strict: 60 control bytes of 120 still pass as text, 60 of 119 do not. Cases with
  // a zero byte inside a literal pass an explicit length, since the string would otherwise end at
  // that zero.
  const std::string controls(60, '\x01');
  const struct {
    const char* what;
    std::string bytes;
    std::string reason;  // empty: text
  } cases[] = {
      {"nothing", "", ""},
      {"UTF-8 with every kind of line break", "caf\xc3\xa9\r\nx\ry\n\tz\f\v", ""},
      {"code page bytes", "caf\xe9 \x81\x9d", ""},
      {"escape sequences", "\x1b[1mbold\x1b[0m\x1b[1m\x1b[0m", ""},
      {"a zero byte", std::string("\xff\xd8\xff\xe0\0\x10JFIF", 10), "a zero byte at offset 4"},
      {"UTF-16", std::string("h\0i\0", 4), "a zero byte at offset 1"},
      {"half control bytes", controls + std::string(60, 'a'), ""},
      {"more than half", controls + std::string(59, 'a'),
       "60 of its first 119 bytes are control characters"},
      {"DEL and bell", std::string(3, '\x7f') + "\a\a" + "ab",
       "5 of its first 7 bytes are control characters"},
      // Only the start is looked at.
      {"a zero byte late", std::string(kTextSniffLength, 'a') + '\0', ""},
      {"control bytes late", std::string(kTextSniffLength, 'a') + std::string(9000, '\x02'), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NotTextReason(c.bytes), c.reason);
  }
}

}  // namespace
