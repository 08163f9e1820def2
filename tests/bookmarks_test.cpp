/*
 * Pins how bookmarks live in a Doc e-book: as 20-byte records after the text records, read on
 * opening and written back on saving. A bookmark has two positions, one in the stored text with
 * its short line breaks and one in the display text with CR LF, and the tests follow both through
 * expanding and collapsing. Fixture files are built byte by byte and opened with TDocFile, while
 * saved ones are read back raw through TPalmPDB. After opening, Position still holds the stored
 * value, so a test that wants display positions has to call ReadText first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "ebook/DocFile.h"
#include "fixtures/PdbBytes.h"
#include "util/SafeFile.h"

using namespace qm;
using qm::testing::BookmarkRecord;
using qm::testing::DocHeaderRecord;
using qm::testing::PeekU32;
using qm::testing::TPdbFile;
using qm::testing::TTempDir;
using qm::testing::WriteFixture;

namespace {

// A plain Doc e-book whose records after the text records are `extra`.
TPdbFile DocWith(const std::vector<std::string>& texts, const std::vector<std::string>& extra) {
  // The header record counts just `texts`, so whatever comes from `extra` lies past the counted
  // text. That is the one thing that makes a reader take those records for bookmarks.
  TPdbFile file;
  file.records.push_back(DocHeaderRecord(1, static_cast<uint16_t>(texts.size())));
  for (const std::string& t : texts) file.records.push_back(t);
  for (const std::string& e : extra) file.records.push_back(e);
  return file;
}

// Leaves StoredPosition out, so lists compared through this show Position: the stored value right
// after opening, the display value once the text has been read.
std::vector<std::pair<std::string, int32_t>> NamesAndPositions(const TDocFile& doc) {
  std::vector<std::pair<std::string, int32_t>> out;
  for (const TBookmark& b : doc.Bookmarks) out.emplace_back(b.Name, b.Position);
  return out;
}

using TMarks = std::vector<std::pair<std::string, int32_t>>;

// ---- The record --------------------------------------------------------------------------------

TEST(BookmarkRecord, NameFillsSixteenBytesAndPositionIsBigEndian) {
  // The 16-letter name fills its field with no zero byte to end it, so a reader has to stop at the
  // field's end as well as at a zero.
  struct Case {
    std::string name;
    std::string field;  // the 16 name bytes written
    std::string read_back;
  } cases[] = {
      {"Chapter 1", std::string("Chapter 1\0\0\0\0\0\0\0", 16), "Chapter 1"},
      {"Sixteen letters!", "Sixteen letters!", "Sixteen letters!"},
      {"Twenty letters long!", "Twenty letters l", "Twenty letters l"},
      {"", std::string(16, '\0'), ""},
  };
  for (const Case& c : cases) {
    TBookmark b(c.name, 0);
    // Position stays 0 while StoredPosition is set, which shows that the encoder writes the stored
    // one. The four bytes all differ, so a swapped order would be noticed.
    b.StoredPosition = 0x01020304;
    const std::string record = EncodeBookmarkRecord(b);
    ASSERT_EQ(record.size(), 20u);
    EXPECT_EQ(record.substr(0, 16), c.field);
    EXPECT_EQ(PeekU32(record, 16), 0x01020304u);
    const TBookmark decoded = DecodeBookmarkRecord(record);
    EXPECT_EQ(decoded.Name, c.read_back);
    EXPECT_EQ(decoded.Position, 0x01020304);  // the stored position, until the text is read
  }
  // One byte under the 20 of a whole record throws here, whereas opening a book passes over such a
  // record, as the reading test below expects.
  EXPECT_THROW(DecodeBookmarkRecord(std::string(19, 'x')), EInvalidDocFile);
}

// ---- Reading on opening ------------------------------------------------------------------------

TEST(BookmarkReading, RecordsAfterTheTextRecordsAreBookmarksInFileOrder) {
  struct Case {
    const char* what;
    TPdbFile file;
    TMarks expected;
  } cases[] = {
      {"three after two text records",
       DocWith({"text", "more"},
               {BookmarkRecord("c", 3), BookmarkRecord("a", 1), BookmarkRecord("b", 2)}),
       {{"c", 3}, {"a", 1}, {"b", 2}}},
      {"all records are text records", DocWith({"text", "more"}, {}), {}},
      // A record too short to hold a bookmark is passed over, the rest still read.
      {"a record shorter than 20 bytes",
       DocWith({"text"},
               {BookmarkRecord("a", 1), std::string(19, 'z'), "", BookmarkRecord("b", 2)}),
       {{"a", 1}, {"b", 2}}},
      {"longer records read their first 20 bytes",
       DocWith({"text"}, {BookmarkRecord("a", 1) + "junk"}),
       {{"a", 1}}},
  };
  TTempDir dir;
  for (const Case& c : cases) {
    auto doc = TDocFile::CreateFromFile(WriteFixture(dir, "b.pdb", c.file.Bytes()));
    // No text has been read at this point, so the expected positions are the numbers in the
    // records.
    EXPECT_EQ(NamesAndPositions(*doc), c.expected) << c.what;
  }
}

TEST(BookmarkReading, APeanutPressBookOpensWithoutBookmarks) {
  TTempDir dir;
  TPdbFile file{.type = "PNRD", .creator = "PPRS"};
  // The count of 2 takes in the header record for this kind of book, leaving one text record. The
  // third record is a well-formed bookmark, so an empty list shows it was ignored, not that it was
  // unreadable.
  file.records = {DocHeaderRecord(1, 2), "\xc4", BookmarkRecord("not read", 1)};
  auto doc = TDocFile::CreateFromFile(WriteFixture(dir, "p.pdb", file.Bytes()));
  EXPECT_TRUE(doc->Bookmarks.empty());
}

TEST(BookmarkReading, ABookmarkRecordPastTheEndOfTheFileFailsTheOpen) {
  TTempDir dir;
  std::string bytes = DocWith({"text"}, {BookmarkRecord("a", 1)}).Bytes();
  // The record list starts at byte 78 with 8 bytes an entry, so 78 + 16 is the third entry, whose
  // first four bytes are the record's offset. The whole file is 142 bytes long, far short of 4000.
  qm::testing::Poke(bytes, 78 + 16, 4000, 4);  // record 3 starts past the end
  EXPECT_THROW(TDocFile::CreateFromFile(WriteFixture(dir, "b.pdb", bytes)), EInOutError);
}

// ---- Positions across the conversions ----------------------------------------------------------

TEST(BookmarkPositions, ExpandingMovesBookmarksPastEachInsertedCr) {
  // A bookmark moves by the bytes inserted strictly before it. In the first case the breaks at 3
  // and 7 both lie before 10, giving 12. One standing on the LF stays at 3 and so points at the CR
  // that now begins the pair.
  struct Case {
    std::string stored;
    int32_t stored_position;
    int32_t display_position;
  } cases[] = {
      {"abc\nefg\nijklmn", 10, 12},  // LF bytes at 3 and 7
      {"abc\ndef", 3, 3},            // on the line break itself: does not move
      {"abc\ndef", 4, 5},
      {"a\r\nb\nc", 5, 6},  // a CR LF pair gets nothing inserted
      {"a\rb", 2, 3},       // a lone CR receives its LF
      {"\n\n\n", 3, 6},
      {"abc", 100, 100},  // beyond the text
      // A damaged record's position far past the text stays past it instead of wrapping.
      {"a\nb", INT32_MAX, INT32_MAX},
  };
  for (const Case& c : cases) {
    auto doc = TDocFile::CreateNew("", "t", true);
    doc->AddBookmark("m", c.stored_position);
    doc->ExpandLineBreaks(c.stored);
    EXPECT_EQ(doc->Bookmarks[0].StoredPosition, c.stored_position) << c.stored;
    EXPECT_EQ(doc->Bookmarks[0].Position, c.display_position) << c.stored;
  }
}

TEST(BookmarkPositions, CollapsingGivesStoredPositionsAndKeepsDisplayPositions) {
  // The reverse count: a bookmark moves back by the CRs removed before it. In "ab\r\ncd" the CR at
  // 2 goes, so 5 becomes 4, and 3, between CR and LF, becomes 2, where the LF now stands. A single
  // CR at the very end counts as removed too, so 2 becomes 1.
  struct Case {
    std::string display;
    int32_t display_position;
    int32_t stored_position;
  } cases[] = {
      {"ab\r\ncd", 5, 4},
      {"ab\r\ncd", 2, 2},  // on the CR: does not move
      {"ab\r\ncd", 3, 2},  // between CR and LF
      {"abc\r\nefg\r\nijklmn", 12, 10},
      {"a\r\r\nb", 4, 3},  // only the first CR of CR CR LF goes
      {"a\r", 2, 1},
  };
  for (const Case& c : cases) {
    auto doc = TDocFile::CreateNew("", "t", true);
    doc->AddBookmark("m", c.display_position);
    doc->CollapseLineBreaks(c.display);
    EXPECT_EQ(doc->Bookmarks[0].StoredPosition, c.stored_position) << c.display;
    EXPECT_EQ(doc->Bookmarks[0].Position, c.display_position) << c.display;
  }
}

TEST(BookmarkPositions, ManyBookmarksEachMoveByTheBreaksBeforeThem) {
  std::string stored;
  for (int line = 0; line < 1000; ++line) stored += "0123456789\n";  // LF at 11k + 10
  auto doc = TDocFile::CreateNew("", "t", true);
  // Steps of 7 against lines of 11 bytes put bookmarks at all offsets within a line, on the breaks
  // included. Position 14, for example, has one LF before it and must be shown at 15.
  for (int32_t p = 0; p < 11000; p += 7) doc->AddBookmark("m", p);
  const std::string display = doc->ExpandLineBreaks(stored);
  for (const TBookmark& b : doc->Bookmarks) {
    const int32_t breaks_before = b.StoredPosition / 11;  // LFs before it, at 10, 21, ...
    ASSERT_EQ(b.Position, b.StoredPosition + breaks_before) << b.StoredPosition;
  }
  // Wipes the stored positions so that the loop below can pass only on values the collapse has
  // worked out anew from the display positions.
  for (TBookmark& b : doc->Bookmarks) b.StoredPosition = -1;
  doc->CollapseLineBreaks(display);
  for (size_t i = 0; i < doc->Bookmarks.size(); ++i)
    ASSERT_EQ(doc->Bookmarks[i].StoredPosition, static_cast<int32_t>(i * 7));
}

// ---- The list operations -----------------------------------------------------------------------

TEST(BookmarkList, OperationsChangeOnlyTheBookmarkAtTheIndex) {
  auto doc = TDocFile::CreateNew("", "t", true);
  doc->AddBookmark(std::string("cut\0here", 8), 1);
  doc->AddBookmark("two", 2);
  doc->AddBookmark("three", 3);
  EXPECT_EQ(doc->Bookmarks[0].Name, "cut");
  // Deleting moves the rest down by one: "two" is index 0 and "three" index 1 for the calls that
  // follow.
  doc->DeleteBookmark(0);
  EXPECT_EQ(NamesAndPositions(*doc), (TMarks{{"two", 2}, {"three", 3}}));
  doc->RenameBookmark(1, "third");
  doc->SetBookmarkPosition(0, 20);
  EXPECT_EQ(NamesAndPositions(*doc), (TMarks{{"two", 20}, {"third", 3}}));
}

TEST(BookmarkList, AnIndexOutsideTheListIsAListIndexErrorAndChangesNothing) {
  const std::function<void(TDocFile&, int)> operations[] = {
      [](TDocFile& d, int i) { d.SetBookmarkPosition(i, 99); },
      [](TDocFile& d, int i) { d.DeleteBookmark(i); },
      [](TDocFile& d, int i) { d.RenameBookmark(i, "x"); },
  };
  for (const auto& operation : operations) {
    // The list holds two bookmarks, so these are the index just below the range, the first one
    // past it and one further on.
    for (int index : {-1, 2, 3}) {
      auto doc = TDocFile::CreateNew("", "t", true);
      doc->AddBookmark("a", 1);
      doc->AddBookmark("b", 2);
      EXPECT_THROW(operation(*doc, index), EListError) << index;
      EXPECT_EQ(NamesAndPositions(*doc), (TMarks{{"a", 1}, {"b", 2}})) << index;
    }
  }
}

// ---- Writing on saving -------------------------------------------------------------------------

TEST(BookmarkSaving, BookmarksFollowTheTextRecordsInListOrder) {
  TTempDir dir;
  auto doc = TDocFile::CreateNew(dir / "b.pdb", "Book", true);
  doc->AddBookmark("first", 5);
  doc->AddBookmark("second", 0);
  // The 5000 bytes fill one record of 4096 and part of a second, and 4100 falls in the second:
  // positions count through the whole text, not within a record. "second" at 0 comes after "first"
  // at 5, so sorting by position would show.
  doc->AddBookmark("a name of twenty chars", 4100);
  doc->SaveText(std::string(5000, 'x'));

  TPalmPDB db(dir / "b.pdb", true);
  ASSERT_EQ(db.RecordCount(), 6);  // header, 2 text records, 3 bookmarks
  EXPECT_EQ(db.ReadRecord(4), BookmarkRecord("first", 5));
  EXPECT_EQ(db.ReadRecord(5), BookmarkRecord("second", 0));
  // The name is cut to 16 bytes, and 4100 is 0x1004, high byte first.
  EXPECT_EQ(db.ReadRecord(6), "a name of twenty" + std::string("\0\0\x10\x04", 4));
  for (int number = 4; number <= 6; ++number) {
    EXPECT_EQ(db.Records[number - 1].Attributes, 0);
    // Bytes 4 to 7 of a record list entry are its attributes and unique id, both expected zero in
    // the file. ReadRecord counts from 1 while Records counts from 0, hence the `number - 1`.
    EXPECT_EQ(PeekU32(ReadFileBytes(dir / "b.pdb"), 78 + 8 * (number - 1) + 4), 0u);
  }
}

TEST(BookmarkSaving, PositionsSurviveASaveAndReopen) {
  TTempDir dir;
  // Stored text "abc\nefg\nijklmn" with a bookmark stored at 10.
  const std::string path =
      WriteFixture(dir, "b.pdb", DocWith({"abc\nefg\nijklmn"}, {BookmarkRecord("m", 10)}).Bytes());
  auto doc = TDocFile::CreateFromFile(path);
  // Reading comes before adding: it turns the loaded bookmark's 10 into display position 12, so
  // that both bookmarks are in display terms when SaveText collapses the text.
  const std::string display = doc->ReadText();
  EXPECT_EQ(doc->Bookmarks[0].Position, 12);
  doc->AddBookmark("added", 5);  // display 5 in "abc" CR LF "efg": stored 4
  doc->SaveText(display);

  TPalmPDB db(path, true);
  EXPECT_EQ(db.ReadRecord(3), BookmarkRecord("m", 10));
  EXPECT_EQ(db.ReadRecord(4), BookmarkRecord("added", 4));
  auto again = TDocFile::CreateFromFile(path);
  again->ReadText();
  EXPECT_EQ(NamesAndPositions(*again), (TMarks{{"m", 12}, {"added", 5}}));
}

TEST(BookmarkSaving, BookmarksAddedToAPeanutPressBookAreSavedAfterItsText) {
  TTempDir dir;
  TPdbFile file{.type = "PNRD", .creator = "PPRS"};
  // Text bytes are XORed with 0xA5 in this kind of book: 0xCD gives 0x68, "h", and 0xCC gives
  // 0x69, "i".
  file.records = {DocHeaderRecord(1, 2), std::string("\xcd\xcc", 2), BookmarkRecord("old", 1)};
  const std::string path = WriteFixture(dir, "p.pdb", file.Bytes());
  auto doc = TDocFile::CreateFromFile(path);
  const std::string text = doc->ReadText();
  EXPECT_EQ(text, "hi");
  doc->AddBookmark("new", 1);
  doc->SaveText(text);

  auto again = TDocFile::CreateFromFile(path);
  // Header, text and the new bookmark make three: the "old" record was not loaded and is not
  // carried over. A Peanut Press book opens with no bookmarks, so getting "new" back shows the
  // saved file no longer opens as one.
  EXPECT_EQ(again->RecordCount(), 3);
  EXPECT_EQ(NamesAndPositions(*again), (TMarks{{"new", 1}}));
}

}  // namespace
