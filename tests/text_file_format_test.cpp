#include <gtest/gtest.h>

#include <string>

#include "util/TextFileFormat.h"

using namespace qm;

namespace {

TEST(TextFileFormat, TellsTheEncodingAndLineEndOfAFile) {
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
    const TTextFileFormat format = DetectTextFileFormat(c.bytes);
    const std::u16string text = DecodeTextFile(c.bytes, format, cp1252);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(EncodeTextFile(text, format, cp1252), c.bytes);
  }
}

TEST(TextFileFormat, MixedLineEndsAreWrittenAsTheFirstOne) {
  const TCodePage& cp1252 = TCodePage::Get(1252);
  const std::string bytes = "a\nb\r\nc\rd";
  const TTextFileFormat format = DetectTextFileFormat(bytes);
  EXPECT_EQ(EncodeTextFile(DecodeTextFile(bytes, format, cp1252), format, cp1252), "a\nb\nc\nd");
}

TEST(TextFileFormat, TheTextAreasParagraphBreaksAreLineEnds) {
  const TCodePage& cp1251 = TCodePage::Get(1251);
  const TTextFileFormat crlf_1251{TTextEncoding::CodePage, false, TFileLineEnd::CRLF};
  EXPECT_EQ(EncodeTextFile(u"Жук\u2029é", crlf_1251, cp1251), "\xc6\xf3\xea\r\n?");
  EXPECT_EQ(EncodeTextFile(u"Жук\u2029é", TTextFileFormat{}, cp1251),
            "\xd0\x96\xd1\x83\xd0\xba\n\xc3\xa9");
}

}  // namespace
