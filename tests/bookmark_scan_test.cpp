#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tools/BookmarkScan.h"

using namespace qm;

namespace {

const TCodePage& Cp(int number) {
  return TCodePage::Get(number);
}

// Bytes of the code page for UTF-8 test text that it holds whole.
std::string Encoded(int code_page, std::string_view utf8) {
  std::string out;
  TUnencodable unencodable;
  EXPECT_TRUE(Cp(code_page).FromUtf8(utf8, out, unencodable));
  EXPECT_EQ(unencodable.Count, 0u) << utf8;
  return out;
}

using Marks = std::vector<std::pair<std::string, int32_t>>;

Marks NamesAndPositions(const TBookmarkScan& scan) {
  Marks out;
  for (const TBookmark& b : scan.Bookmarks) out.emplace_back(b.Name, b.Position);
  return out;
}

std::string ToLF(std::string text) {
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
    text.erase(at, 1);
  return text;
}

int Count(std::string_view text, char c) {
  return static_cast<int>(std::count(text.begin(), text.end(), c));
}

int CountLineEnds(const std::string& text) {
  int n = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++n;
  return n;
}

TEST(ScanBookmarks, TakesMarkersOutAndBookmarksWhatFollowedThem) {
  struct Case {
    const char* what;
    std::string text;
    std::string result;
    Marks marks;
  } cases[] = {
      {"name cut to 16",
       "One\r\n#Chapter Two starts here\r\n<#>",
       "One\r\nChapter Two starts here\r\n",
       {{"Chapter Two star", 5}}},
      {"second position counts the first removal",
       "#A\r\nxx#B\r\n<#>",
       "A\r\nxxB\r\n",
       {{"A", 0}, {"B", 5}}},
      {"empty marker finds nothing", "a#b\r\n<>", "a#b\r\n", {}},
      {"blanks around the marker line", "#a\r\n  <#>\t", "a\r\n", {{"a", 0}}},
      {"one line end after the marker line", "#a\r\n<#>\r\n", "a\r\n", {{"a", 0}}},
      {"marker at a line's end", "ab#\r\ncd\r\n<#>", "ab\r\ncd\r\n", {{"", 2}}},
      {"only the first marker of a line", "#a#b\r\n<#>", "a#b\r\n", {{"a#b", 0}}},
      {"marker in no line", "abc\r\n<#>", "abc\r\n", {}},
      {"the marker line alone", "<#>", "", {}},
      {"a marker holding brackets", "a<x>b\r\n<<x>>", "ab\r\n", {{"b", 1}}},
      {"a longer marker",
       "xx[[Part I\r\n[[Part II\r\n<[[>",
       "xxPart I\r\nPart II\r\n",
       {{"Part I", 2}, {"Part II", 10}}},
      {"case-sensitive", "X\r\nx\r\n<x>", "X\r\n\r\n", {{"", 3}}},
      {"a marker may not reach over a line end",
       "xa\r\nya\rz\r\n<a\r>",
       "xa\r\nyz\r\n",
       {{"z", 5}}},
      {"high bytes are no blanks", "\xA0#\r\n<#>", "\xA0\r\n", {{"", 1}}},
  };
  for (const Case& c : cases) {
    const TBookmarkScan scan = ScanBookmarks(c.text, Cp(1252), TTextEncoding::CodePage);
    EXPECT_TRUE(scan.Found) << c.what;
    EXPECT_EQ(scan.Text, c.result) << c.what;
    EXPECT_EQ(NamesAndPositions(scan), c.marks) << c.what;
    // ASCII text is UTF-8 too, with the same result.
    if (IsAscii(c.text)) {
      const TBookmarkScan utf8 = ScanBookmarks(c.text, Cp(1252), TTextEncoding::Utf8);
      EXPECT_EQ(utf8.Text, c.result) << c.what;
      EXPECT_EQ(NamesAndPositions(utf8), c.marks) << c.what;
    }

    // The same text stored with LF line ends: the same display positions, and stored ones
    // short of one for each line end before them.
    if (Count(c.text, '\r') != CountLineEnds(c.text)) continue;  // a lone CR breaks a stored line
    const TBookmarkScan stored =
        ScanBookmarks(ToLF(c.text), Cp(1252), TTextEncoding::CodePage, TLineEnd::LF);
    EXPECT_TRUE(stored.Found) << c.what;
    EXPECT_EQ(stored.Text, ToLF(c.result)) << c.what;
    EXPECT_EQ(NamesAndPositions(stored), c.marks) << c.what;
    for (const TBookmark& b : stored.Bookmarks) {
      EXPECT_EQ(b.Position - b.StoredPosition,
                Count(stored.Text.substr(0, static_cast<size_t>(b.StoredPosition)), '\n'))
          << c.what;
    }
  }
}

TEST(ScanBookmarks, LeavesTextsWithoutAMarkerLineAlone) {
  const std::string cases[] = {
      "#a\r\n<",           "#a\r\n<#", "#a\r\n#>",
      "#a\r\n<#>\r\n\r\n",  // an empty last line
      "#a\r\n<#> x",       "",         "\r\n",     "<#>x\r\n#a",
  };
  for (const std::string& text : cases) {
    const TBookmarkScan scan = ScanBookmarks(text, Cp(1252), TTextEncoding::Utf8);
    EXPECT_FALSE(scan.Found) << text;
    EXPECT_TRUE(scan.Bookmarks.empty()) << text;
  }
}

// A name takes at most 16 bytes in the book's code page, cut between characters, whether the
// text is the window's UTF-8 or the book's own bytes; positions are bytes of the scanned text.
TEST(ScanBookmarks, MeasuresNamesInTheCodePageAndCutsThemBetweenCharacters) {
  struct Case {
    const char* what;
    int code_page;
    std::string line;  // UTF-8; the marker '#' is in front of it
    std::string name;  // UTF-8
  } cases[] = {
      {"1252: 16 characters", 1252, "Café au lait avec du sucre", "Café au lait ave"},
      {"1252: one '?' for a character it lacks", 1252, "Ωmega and the rest", "Ωmega and the re"},
      {"1250: 16 characters", 1250, "Łódź, Kraków i Gdańsk", "Łódź, Kraków i G"},
      {"1251: 16 characters", 1251, "Глава первая, в которой", "Глава первая, в "},
      {"1253: 16 characters", 1253, "Κεφάλαιο πρώτο και", "Κεφάλαιο πρώτο κ"},
      {"932: 2 bytes a katakana", 932, "アイウエオカキクケコ", "アイウエオカキク"},
      {"932: never half a character", 932, "aアイウエオカキクケ", "aアイウエオカキ"},
      {"932: one byte a half-width katakana", 932, "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂ", "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀ"},
      {"932: a short name whole", 932, "第一章", "第一章"},
  };
  for (const Case& c : cases) {
    const std::string utf8 = "Top\r\n#" + c.line + "\r\n<#>";
    const TBookmarkScan scan = ScanBookmarks(utf8, Cp(c.code_page), TTextEncoding::Utf8);
    EXPECT_EQ(scan.Text, "Top\r\n" + c.line + "\r\n") << c.what;
    EXPECT_EQ(NamesAndPositions(scan), (Marks{{c.name, 5}})) << c.what;
    EXPECT_LE(Cp(c.code_page).EncodedSizeOfUtf8(c.name), 16u) << c.what;

    // The converter: the book's stored bytes, LF line ends; the name in those bytes.
    if (!Cp(c.code_page).FindUnencodableUtf8(c.line).Count) {
      const std::string bytes = Encoded(c.code_page, "Top\n#" + c.line + "\n<#>");
      const TBookmarkScan stored =
          ScanBookmarks(bytes, Cp(c.code_page), TTextEncoding::CodePage, TLineEnd::LF);
      EXPECT_EQ(stored.Text, Encoded(c.code_page, "Top\n" + c.line + "\n")) << c.what;
      EXPECT_EQ(NamesAndPositions(stored), (Marks{{Encoded(c.code_page, c.name), 5}})) << c.what;
      ASSERT_EQ(stored.Bookmarks.size(), 1u);
      EXPECT_EQ(stored.Bookmarks[0].StoredPosition, 4) << c.what;
    }
  }
}

TEST(ScanBookmarks, PositionsAreBytesOfTheScannedText) {
  const TBookmarkScan scan =
      ScanBookmarks("Ωmega\r\n#Глава\r\nカ#ナ\r\n<#>", Cp(1251), TTextEncoding::Utf8);
  EXPECT_EQ(scan.Text, "Ωmega\r\nГлава\r\nカナ\r\n");
  EXPECT_EQ(NamesAndPositions(scan), (Marks{{"Глава", 8}, {"ナ", 23}}));
  EXPECT_EQ(PositionAfterScan(scan, 25), 23);  // the caret behind the second marker

  // In 932 bytes with LF: stored positions count bytes, display ones an LF as two.
  const std::string bytes = Encoded(932, "アイ\n#ウ\nエ#オ\n<#>");
  const TBookmarkScan stored = ScanBookmarks(bytes, Cp(932), TTextEncoding::CodePage, TLineEnd::LF);
  EXPECT_EQ(stored.Text, Encoded(932, "アイ\nウ\nエオ\n"));
  ASSERT_EQ(stored.Bookmarks.size(), 2u);
  EXPECT_EQ(stored.Bookmarks[0].StoredPosition, 5);
  EXPECT_EQ(stored.Bookmarks[0].Position, 6);
  EXPECT_EQ(stored.Bookmarks[1].StoredPosition, 10);
  EXPECT_EQ(stored.Bookmarks[1].Position, 12);
}

// In a double-byte code page an ASCII byte may be the second half of a character ("ア" is
// 0x83 0x41, "A" its trail): a marker found there is no marker.
TEST(ScanBookmarks, FindsNoMarkerInsideADoubleByteCharacter) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string result;
    Marks marks;
  } cases[] = {
      {"the trail byte of a character", "\x83\x41x\nAy\n<A>", "\x83\x41x\ny\n", {{"y", 5}}},
      {"the trail byte, then the marker", "\x83\x41\x41x\n<A>", "\x83\x41x\n", {{"x", 2}}},
      {"a backslash as trail byte ('ソ')",
       "\x83\x5C"
       "1\n\x83\x5C\\2\n<\\>",
       "\x83\x5C"
       "1\n\x83\x5C"
       "2\n",
       {{"2", 7}}},
      {"a marker of two characters",
       "\x83\x41\x83\x41!\nA\x83\x41"
       "2\n<A\x83\x41>",
       "\x83\x41\x83\x41!\n2\n",
       {{"2", 7}}},
      {"a marker that would end inside a character", "x\x83\x41y\n<x\x83>", "x\x83\x41y\n", {}},
  };
  for (const Case& c : cases) {
    const TBookmarkScan scan =
        ScanBookmarks(c.bytes, Cp(932), TTextEncoding::CodePage, TLineEnd::LF);
    EXPECT_TRUE(scan.Found) << c.what;
    EXPECT_EQ(scan.Text, c.result) << c.what;
    EXPECT_EQ(NamesAndPositions(scan), c.marks) << c.what;

    // The same text as the window's UTF-8: a whole character never matches inside another.
    const std::string utf8 = Cp(932).ToUtf8(c.bytes);
    ASSERT_TRUE(IsValidUtf8(utf8)) << c.what;
    const TBookmarkScan display = ScanBookmarks(utf8, Cp(932), TTextEncoding::Utf8, TLineEnd::LF);
    EXPECT_EQ(display.Text, Cp(932).ToUtf8(c.result)) << c.what;
    EXPECT_EQ(display.Bookmarks.size(), c.marks.size()) << c.what;
  }
}

TEST(ScanBookmarks, MovesOtherPositionsWithTheRemovals) {
  // Old text: "#ab\r\ncd#e\r\n<#>"; removed: 0 (1), 7 (1), 11 (3).
  const TBookmarkScan scan = ScanBookmarks("#ab\r\ncd#e\r\n<#>", Cp(1252), TTextEncoding::Utf8);
  ASSERT_EQ(scan.Text, "ab\r\ncde\r\n");
  struct Case {
    int old_position, new_position;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {7, 6}, {8, 6}, {9, 7}, {11, 9}, {13, 9}, {14, 9}};
  for (const Case& c : cases) {
    EXPECT_EQ(PositionAfterScan(scan, c.old_position), c.new_position) << c.old_position;
  }
}

TEST(ApplyBookmarkScan, AppendsToTheDocumentsBookmarksAndMovesThePosition) {
  auto doc = TDocFile::CreateNew("", "Book", true);
  doc->AddBookmark("From the file", 3);
  std::string text = "#One\r\nand #Two\r\n<#>\r\n";
  int32_t position = 11;  // the 'T' of "Two"
  ASSERT_TRUE(ApplyBookmarkScan(text, *doc, position, Cp(1252), TTextEncoding::Utf8));
  EXPECT_EQ(text, "One\r\nand Two\r\n");
  EXPECT_EQ(position, 9);
  ASSERT_EQ(doc->Bookmarks.size(), 3u);
  EXPECT_EQ(doc->Bookmarks[0].Name, "From the file");
  EXPECT_EQ(doc->Bookmarks[1].Name, "One");
  EXPECT_EQ(doc->Bookmarks[2].Name, "Two");
  EXPECT_EQ(doc->Bookmarks[2].Position, 9);

  // A second load of the same text finds the markers again: nothing is checked against the
  // bookmarks already there.
  std::string again = "#One\n<#>";
  int32_t start = 0;
  ASSERT_TRUE(
      ApplyBookmarkScan(again, *doc, start, Cp(1252), TTextEncoding::CodePage, TLineEnd::LF));
  EXPECT_EQ(doc->Bookmarks.size(), 4u);

  std::string plain = "no marker line";
  int32_t unmoved = 5;
  EXPECT_FALSE(ApplyBookmarkScan(plain, *doc, unmoved, Cp(1252), TTextEncoding::Utf8));
  EXPECT_EQ(plain, "no marker line");
  EXPECT_EQ(unmoved, 5);
  EXPECT_EQ(doc->Bookmarks.size(), 4u);
}

// A load looks at a book's last line before it converts anything for the scan.
TEST(MayDeclareMarker, LooksAtTheLastLineWhateverEndsTheLines) {
  const struct {
    const char* text;
    bool declares;
  } cases[] = {
      {"a\r\nb\r\n<#>", true}, {"a\nb\n<#>\n", true}, {"a\rb\r  <#>  \r\r", true},
      {"<#>", true},           {"a\n<#> x", false},   {"a\n<>\n", true},
      {"a\n<\n", false},       {"", false},           {"\r\n\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(MayDeclareMarker(c.text), c.declares);
  }
}

}  // namespace
