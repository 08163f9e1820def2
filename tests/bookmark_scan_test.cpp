#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tools/BookmarkScan.h"

using namespace qm;

namespace {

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
    const TBookmarkScan scan = ScanBookmarks(c.text);
    EXPECT_TRUE(scan.Found) << c.what;
    EXPECT_EQ(scan.Text, c.result) << c.what;
    EXPECT_EQ(NamesAndPositions(scan), c.marks) << c.what;

    // The same text stored with LF line ends: the same display positions, and stored ones
    // short of one for each line end before them.
    if (Count(c.text, '\r') != CountLineEnds(c.text)) continue;  // a lone CR breaks a stored line
    const TBookmarkScan stored = ScanBookmarks(ToLF(c.text), TLineEnd::LF);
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
    const TBookmarkScan scan = ScanBookmarks(text);
    EXPECT_FALSE(scan.Found) << text;
    EXPECT_TRUE(scan.Bookmarks.empty()) << text;
  }
}

TEST(ScanBookmarks, MovesOtherPositionsWithTheRemovals) {
  // Old text: "#ab\r\ncd#e\r\n<#>"; removed: 0 (1), 7 (1), 11 (3).
  const TBookmarkScan scan = ScanBookmarks("#ab\r\ncd#e\r\n<#>");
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
  ASSERT_TRUE(ApplyBookmarkScan(text, *doc, position));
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
  ASSERT_TRUE(ApplyBookmarkScan(again, *doc, start, TLineEnd::LF));
  EXPECT_EQ(doc->Bookmarks.size(), 4u);

  std::string plain = "no marker line";
  int32_t unmoved = 5;
  EXPECT_FALSE(ApplyBookmarkScan(plain, *doc, unmoved));
  EXPECT_EQ(plain, "no marker line");
  EXPECT_EQ(unmoved, 5);
  EXPECT_EQ(doc->Bookmarks.size(), 4u);
}

}  // namespace
