/*
 * Checks how Doc and Peanut Press e-books are opened, read and saved, working on real files in a
 * temporary folder. Small builders assemble a book as a list of byte strings, with the header
 * record first and the text records after it, and tests then patch single fields by offset before
 * writing the file out. Reading is tested whole, in pieces and in blocks, with ReadText as the
 * yardstick for the other two. Saving is tested by reopening the written file or looking at its
 * bytes. Records are numbered from 1 by the book classes but from 0 in the builders' vectors.
 */
#include "ebook/DocFile.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>

#include "fixtures/PdbBytes.h"
#include "util/SafeFile.h"

using namespace qm;
using qm::testing::BookmarkRecord;
using qm::testing::DocHeaderRecord;
using qm::testing::PeekU16;
using qm::testing::PeekU32;
using qm::testing::Poke;
using qm::testing::TPdbFile;
using qm::testing::TTempDir;
using qm::testing::WriteFixture;

namespace {

// Exclusive-or undoes itself, so the same call masks and unmasks. The text is taken by value,
// which leaves the caller's string as it was.
std::string Xor(std::string bytes, uint8_t mask) {
  for (char& c : bytes) c = static_cast<char>(c ^ mask);
  return bytes;
}

// A Doc e-book with plain text records.
TPdbFile PlainDoc(const std::vector<std::string>& texts) {
  // The header record lands at index 0, so text k of the list, counted from 0, is records[k + 1]
  // here and record k + 2 for ReadRecord. The count is cut to 16 bits, the width of its field.
  TPdbFile file;
  file.records.push_back(DocHeaderRecord(1, static_cast<uint16_t>(texts.size())));
  for (const std::string& t : texts) file.records.push_back(t);
  return file;
}

// A Peanut Press e-book: the header counts one more than its text records, and every text
// record is masked with 0xA5.
TPdbFile PeanutBook(const std::vector<std::string>& texts, bool compressed = false) {
  // Compression comes before masking, so a reader has to unmask a record before it can decompress
  // it. The header record is left unmasked. Two texts give a stored count of 3.
  TPdbFile file{.type = "PNRD", .creator = "PPRS"};
  file.records.push_back(
      DocHeaderRecord(compressed ? 2 : 1, static_cast<uint16_t>(texts.size() + 1)));
  for (const std::string& t : texts)
    file.records.push_back(Xor(compressed ? CompressRecord(t) : t, 0xA5));
  return file;
}

// Turns the outcome into a string that one EXPECT_EQ can compare: the exception's message, or a
// fixed text when nothing was thrown. Something thrown that is not a std::exception passes
// through. Where the exception's type matters, tests use EXPECT_THROW or their own catch.
std::string Expect(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

// The display text of a stored text of `length` bytes, with every byte but zero and CR.
std::string VariedText(size_t length) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated and two calls
  // with one length return equal texts.
  std::mt19937 random(42);
  std::string stored;
  // About four draws in ten add a phrase that compresses well, two add a line break and the rest
  // add one arbitrary byte. A drawn CR adds nothing and the loop simply draws again.
  while (stored.size() < length) {
    const int kind = random() % 10;
    if (kind < 4) {
      stored += "the quick brown fox ";
    } else if (kind < 6) {
      stored += '\n';
    } else if (const char c = static_cast<char>(1 + random() % 255); c != '\r') {
      stored += c;
    }
  }
  // The last phrase can overshoot by up to 19 bytes, hence the cut. The expansion afterwards makes
  // the result longer than `length`, by one byte for each LF in the stored text.
  stored.resize(length);
  return text::ExpandLineBreaks(stored);
}

// ---- Kinds and the header record ---------------------------------------------------------------

TEST(DocKind, TypeAndCreatorCompareWithoutLetterCase) {
  // For the type TEXt the creator does not matter, so even PPRS gives a Doc book, while the other
  // known types need their own creator beside them. A type of three letters, or one with a byte
  // above 0x7F, matches nothing.
  struct Case {
    const char* type;
    const char* creator;
    TDocKind kind;
  } cases[] = {
      {"TEXt", "REAd", TDocKind::Doc},     {"text", "read", TDocKind::Doc},
      {"TEXT", "READ", TDocKind::Doc},     {"TEXt", "TlDc", TDocKind::Doc},
      {"TEXt", "PPRS", TDocKind::Doc},     {"pnrd", "pprs", TDocKind::Peanut},
      {"PNRd", "PPrs", TDocKind::Peanut},  {"PNRD", "REAd", TDocKind::None},
      {"zTXT", "GPlm", TDocKind::ZText},   {"ztxt", "gplm", TDocKind::ZText},
      {"zTXT", "REAd", TDocKind::None},    {"BOOK", "MOBI", TDocKind::Mobi},
      {"BOOK", "REAd", TDocKind::None},    {"TEX", "REAd", TDocKind::None},
      {"T\xc9Xt", "REAd", TDocKind::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DocKindOf(c.type, c.creator), c.kind) << c.type << "/" << c.creator;
}

TEST(DocHeaderRecord, HoldsTheSixFields) {
  // Numbers are stored high byte first: compression 2, two zero bytes, the text length, the record
  // count, the record size 0x1000 (4096) and four zero bytes. The explicit length 16 is needed
  // because the literal contains zero bytes, at which a plain C string would end.
  EXPECT_EQ(EncodeDocHeaderRecord(true, 0x01020304, 0x0506),
            std::string("\0\2\0\0\1\2\3\4\5\6\x10\0\0\0\0\0", 16));
  EXPECT_EQ(EncodeDocHeaderRecord(false, 1, 1).substr(0, 2), std::string("\0\1", 2));
}

// ---- Opening -----------------------------------------------------------------------------------

TEST(DocOpen, FailuresComeInTheirOrder) {
  // Three checks run in a fixed order: the database's structure, then its kind, then the header
  // record. A file failing several of them reports the first, which the case that is both cut
  // short and of another kind pins down.
  const std::string kNotPalm = "Not a Palm database or database corrupt";
  const std::string kNotDoc = "Not a valid Doc file";
  const std::string kErrorReading = "Error reading Doc file";
  // The bytes come from a function so that each case can build a book and then spoil it in its own
  // way.
  struct Case {
    const char* what;
    std::function<std::string()> bytes;
    std::string message;
  } cases[] = {
      {"empty file", [] { return std::string(); }, kNotPalm},
      {"short header", [] { return PlainDoc({"abc"}).Bytes().substr(0, 60); }, kNotPalm},
      {"list past the end", [] { return PlainDoc({"abc"}).Bytes().substr(0, 90); }, kNotPalm},
      {"negative offset",
       [] {
         // The record list starts at byte 78 with eight bytes per record, and an entry's first
         // four bytes are the offset. Read as a signed 32-bit number, 0xFFFFFFF0 is -16.
         std::string f = PlainDoc({"abc"}).Bytes();
         Poke(f, 78, 0xFFFFFFF0u, 4);
         return f;
       },
       kNotPalm},
      {"no records", [] { return TPdbFile{}.Bytes(); }, kNotPalm},
      {"corrupt and of another kind",
       [] {
         // Two records need a list that ends at byte 78 + 2 * 8 = 94, so a file of 85 bytes breaks
         // off inside it. The wrong type must not be reported first.
         TPdbFile f = PlainDoc({"abc"});
         f.type = "BOOK";
         return f.Bytes().substr(0, 85);
       },
       kNotPalm},
      {"another kind",
       [] {
         TPdbFile f = PlainDoc({"abc"});
         f.type = "DATA";
         return f.Bytes();
       },
       kNotDoc},
      {"Doc header record of 11 bytes",
       [] {
         // The record size occupies bytes 10 and 11, so a length of 11 cuts that field in half.
         TPdbFile f = PlainDoc({"abc"});
         f.records[0].resize(11);
         return f.Bytes();
       },
       kErrorReading},
      {"Peanut header record of 9 bytes",
       [] {
         // The text record count occupies bytes 8 and 9, so a length of 9 cuts it. The limit
         // differs from the Doc case because a Peanut Press book does not take its record size
         // from the header.
         TPdbFile f = PeanutBook({"abc"});
         f.records[0].resize(9);
         return f.Bytes();
       },
       kErrorReading},
  };
  TTempDir dir;
  for (const Case& c : cases) {
    const std::string path = WriteFixture(dir, "book.pdb", c.bytes());
    EXPECT_EQ(Expect([&] { TDocFile::CreateFromFile(path); }), c.message) << c.what;
  }
}

TEST(DocOpen, APathThatIsNoReadableFileGivesTheSystemsReason) {
  TTempDir dir;
  std::filesystem::create_directory(dir / "folder");
  // Nothing ever opens the pipe for writing, so an ordinary blocking open for reading would hang
  // the test here instead of failing it.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  // The link points to itself, so following it never reaches a file and the system gives up with
  // its own error.
  std::filesystem::create_symlink(dir / "loop", dir / "loop");
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir / "absent.pdb", "No such file or directory"},
      {dir / "folder", "Is a directory"},
      {dir / "pipe", "Is a named pipe, not a file"},  // and opening it did not block
      {dir / "loop", "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Expect([&] { TDocFile::CreateFromFile(c.path); }),
              "Cannot open file \"" + c.path + "\": " + c.reason);
  }
}

TEST(DocOpen, AHeaderRecordPastTheEndOfTheFileIsAnInputOutputError) {
  TTempDir dir;
  std::string bytes = PlainDoc({"abc"}).Bytes();
  // A record's size follows from the distance to the next offset: 6000 - 5000 = 1000. Both offsets
  // are positive and rising, so the list itself is accepted and the failure comes when the header
  // record is read.
  Poke(bytes, 78, 5000, 4);  // record 1 of 1000 bytes, far past the end
  Poke(bytes, 86, 6000, 4);
  const std::string path = WriteFixture(dir, "book.pdb", bytes);
  // The type is checked, not the message: a header record that cannot be read from the file is a
  // different error from one that is read but too short.
  EXPECT_THROW(TDocFile::CreateFromFile(path), EInOutError);
}

TEST(DocOpen, ReadsTheFieldsOfTheHeaderRecord) {
  // The results fit a test of the bit worth 2, not of the whole number: 0x0102 and 0x0003 have it
  // and count as compressed, while 1 and 0x0200 do not.
  struct Case {
    uint16_t compression;
    bool compressed;
  } cases[] = {{1, false}, {2, true}, {0x0102, true}, {0x0003, true}, {0x0200, false}};
  TTempDir dir;
  for (const Case& c : cases) {
    TPdbFile file = PlainDoc({"abc"});
    Poke(file.records[0], 0, c.compression, 2);
    // An unusual record size is kept as the file gives it, and bytes added after the header's 16
    // do no harm.
    Poke(file.records[0], 10, 1234, 2);
    file.records[0] += "ignored";
    auto doc = TDocFile::CreateFromFile(WriteFixture(dir, "book.pdb", file.Bytes()));
    EXPECT_EQ(doc->Compressed, c.compressed) << c.compression;
    EXPECT_EQ(doc->TextRecordCount, 1);
    EXPECT_EQ(doc->RecordSize, 1234);
    EXPECT_FALSE(doc->Peanut);
  }
}

TEST(DocOpen, APeanutPressBookCountsOneRecordLessAndUsesRecordSize4096) {
  TTempDir dir;
  // Four texts give a stored count of 5, from which opening subtracts one. The record size of 100
  // poked in below must be ignored in favour of 4096, and the lower-case type and creator must
  // still be recognised.
  TPdbFile file = PeanutBook({"a", "b", "c", "d"});
  Poke(file.records[0], 10, 100, 2);
  file.type = "pnrd";
  file.creator = "pprs";
  auto doc = TDocFile::CreateFromFile(WriteFixture(dir, "book.pdb", file.Bytes()));
  EXPECT_TRUE(doc->Peanut);
  EXPECT_EQ(doc->TextRecordCount, 4);
  EXPECT_EQ(doc->RecordSize, 4096);
  EXPECT_EQ(doc->ReadText(), "abcd");
}

// ---- Reading the text --------------------------------------------------------------------------

TEST(DocReadText, JoinsRecordsAndTurnsLineBreaksIntoCrLf) {
  // The records are joined first and line breaks converted afterwards. Converting each record
  // alone would turn the CR ending one record and the LF starting the next into two breaks instead
  // of one.
  struct Case {
    std::vector<std::string> records;
    std::string display;
  } cases[] = {
      {{"a\nb"}, "a\r\nb"},
      {{"a\rb"}, "a\r\nb"},
      {{"a\r\nb"}, "a\r\nb"},
      {{"ab\r", "\ncd"}, "ab\r\ncd"},  // records join with nothing between them
      {{std::string("a\0", 2), "b"}, std::string("a\0b", 3)},  // nothing is trimmed
      {{}, ""},
  };
  TTempDir dir;
  for (const Case& c : cases) {
    auto doc = TDocFile::CreateFromFile(WriteFixture(dir, "b.pdb", PlainDoc(c.records).Bytes()));
    EXPECT_EQ(doc->ReadText(), c.display);
  }
}

TEST(DocReadText, DecompressesCompressedRecords) {
  TTempDir dir;
  TPdbFile file =
      PlainDoc({CompressRecord("the cat sat on the mat\n"), CompressRecord("abcabcabc")});
  // PlainDoc writes compression 1 whatever its texts are, so the field is set to 2 here to match
  // the compressed records.
  Poke(file.records[0], 0, 2, 2);
  auto doc = TDocFile::CreateFromFile(WriteFixture(dir, "b.pdb", file.Bytes()));
  // Record 1 is the header, so record 3 is the second text.
  EXPECT_EQ(doc->DecompressRecord(3), "abcabcabc");
  EXPECT_EQ(doc->ReadText(), "the cat sat on the mat\r\nabcabcabc");
}

TEST(DocReadText, ADamagedTextRecordGivesErrorReadingDocFile) {
  // In the first case the pair 0x80 0x18 asks for a copy from 0x18 >> 3 = 3 bytes back when only
  // two bytes have been produced. In the third, the byte 5 announces five literal bytes but two
  // follow.
  struct Case {
    const char* what;
    std::vector<std::string> records;
    uint16_t compression;
    uint16_t announced;  // text records the header record announces
  } cases[] = {
      {"back-reference before the start", {std::string("ab\x80\x18", 4)}, 2, 1},
      {"back-reference without its second byte", {std::string("abc\x80", 4)}, 2, 1},
      {"literal run past the end", {std::string("ab\x05xy", 5)}, 2, 1},
      {"more text records than exist", {"abc", "def"}, 1, 3},
  };
  TTempDir dir;
  for (const Case& c : cases) {
    TPdbFile file = PlainDoc(c.records);
    Poke(file.records[0], 0, c.compression, 2);
    // An excessive count does not stop the book from opening. It is taken over as it stands, and
    // reading fails once a record that does not exist is wanted.
    Poke(file.records[0], 8, c.announced, 2);
    auto doc = TDocFile::CreateFromFile(WriteFixture(dir, "b.pdb", file.Bytes()));
    EXPECT_EQ(Expect([&] { doc->ReadText(); }), "Error reading Doc file") << c.what;
    EXPECT_EQ(doc->TextRecordCount, c.announced) << "the object stays open";
  }
  // A text record the list places past the end of the file.
  TPdbFile file = PlainDoc({"abc", "def", "ghi"});
  std::string bytes = file.Bytes();
  // List entry 2 is the second text record, since entry 0 is the header. Opening still succeeds
  // because text records are not read then, and the later failure carries the same message as bad
  // compressed data.
  Poke(bytes, 78 + 2 * 8, 100000, 4);
  auto doc = TDocFile::CreateFromFile(WriteFixture(dir, "b.pdb", bytes));
  EXPECT_EQ(Expect([&] { doc->ReadText(); }), "Error reading Doc file");
}

TEST(DocReadText, PeanutPressTextIsUnmaskedAndItsCodesRemoved) {
  // The code \a takes three decimal digits and stands for the byte of that value, so \a233 becomes
  // 0xE9. In \a9x9 the three characters are no number, and the whole code becomes a question mark.
  struct Case {
    std::string stored;
    bool show_codes;
    std::string display;
  } cases[] = {
      {"\\bHello\\b \\iworld\\i", false, "Hello world"},
      {"\\bHello\\b \\iworld\\i", true, "\\bHello\\b \\iworld\\i"},
      {"caf\\a233", false, "caf\xe9"},
      {"\\a9x9", false, "?"},
      {"one\ntwo", false, "one\r\ntwo"},
  };
  TTempDir dir;
  // Both storage forms must give the same display text, since the codes are removed after
  // unmasking and decompressing.
  for (bool compressed : {false, true}) {
    for (const Case& c : cases) {
      const std::string path =
          WriteFixture(dir, "p.pdb", PeanutBook({c.stored}, compressed).Bytes());
      auto doc = TDocFile::CreateFromFile(path);
      doc->ShowPeanutCodes = c.show_codes;
      EXPECT_EQ(doc->ReadText(), c.display) << c.stored << " compressed " << compressed;
    }
  }
}

// ---- Reading the text in pieces ----------------------------------------------------------------

struct TPieces {
  // Holds the joined text for comparing with ReadText and the number of calls the sink received,
  // which shows whether a book was really split.
  std::string text;
  size_t count = 0;
};

// Takes the book as const: reading in pieces leaves the object unchanged, whereas ReadText moves
// its bookmarks.
TPieces ReadPieces(const TDocFile& doc) {
  TPieces pieces;
  doc.ReadTextChunks([&](std::string_view piece) {
    pieces.text += piece;
    ++pieces.count;
  });
  return pieces;
}

TPdbFile CompressedDoc(const std::vector<std::string>& texts) {
  TPdbFile file;
  file.records.push_back(DocHeaderRecord(2, static_cast<uint16_t>(texts.size())));
  for (const std::string& t : texts) file.records.push_back(CompressRecord(t));
  return file;
}

TEST(DocReadTextChunks, GivesReadTextsTextForEveryBook) {
  // Enough records for one and a half pieces. Expansion makes VariedText longer than asked, so it
  // is cut back to exactly one record. The CR and LF set below then form one break split over
  // records 5 and 6.
  std::vector<std::string> long_book;  // more than one piece of display text
  for (size_t at = 0; at < 3 * TDocFile::kTextPieceSize / 2; at += kDocRecordSize)
    long_book.push_back(VariedText(kDocRecordSize).substr(0, kDocRecordSize));
  long_book[5].back() = '\r';
  long_book[6].front() = '\n';
  // TPieces are made apart from each other, so a break may straddle two of them.
  constexpr size_t kPiece = TDocFile::kTextPieceSize / kDocRecordSize;  // records per piece
  // Fills a book with short records and replaces those at the given indexes, counted from 0
  // without the header. Index kPiece - 1 is the last record of the first piece and kPiece the
  // first of the second.
  const auto book_of = [](size_t records, std::vector<std::pair<size_t, std::string>> texts) {
    std::vector<std::string> book(records, "text");
    for (auto& [at, text] : texts) book[at] = text;
    return PlainDoc(book);
  };
  struct Case {
    const char* what;
    TPdbFile file;
    bool show_codes;
  } cases[] = {
      {"empty", PlainDoc({}), false},
      {"one record", PlainDoc({"one\ntwo"}), false},
      {"records ending in CR", PlainDoc({"a\r", "b\r"}), false},
      {"CR LF split across records", PlainDoc({"a\r", "\nb"}), false},
      {"CR LF split by an empty record", PlainDoc({"a\r", "", "\nb"}), false},
      {"lone CR", PlainDoc({"a\rb\r\r\nc"}), false},
      {"compressed, many pieces", CompressedDoc(long_book), false},
      {"CR LF split across pieces", book_of(2 * kPiece, {{kPiece - 1, "a\r"}, {kPiece, "\nb"}}),
       false},
      {"CR ending a piece", book_of(2 * kPiece, {{kPiece - 1, "a\r"}, {kPiece, "b"}}), false},
      {"CR LF split by an empty piece",
       [&] {
         // The second piece holds no bytes at all, so the CR from the first must stay pending
         // across it until the LF in the third completes the break. Forgetting it would give two
         // breaks or lose one.
         std::vector<std::pair<size_t, std::string>> texts{{kPiece - 1, "a\r"}, {2 * kPiece, "\n"}};
         for (size_t r = kPiece; r < 2 * kPiece; ++r) texts.emplace_back(r, "");
         return book_of(3 * kPiece, texts);
       }(),
       false},
      {"a lone CR as a whole piece",
       [&] {
         // The stored text here is CR, CR, LF over three pieces. The first CR is a break by itself
         // and the second joins the LF, so the display text has two breaks, not three.
         std::vector<std::pair<size_t, std::string>> texts{
             {kPiece - 1, "a\r"}, {kPiece, "\r"}, {2 * kPiece, "\nb"}};
         for (size_t r = kPiece + 1; r < 2 * kPiece; ++r) texts.emplace_back(r, "");
         return book_of(3 * kPiece, texts);
       }(),
       false},
      {"CR ending the book on a piece's end", book_of(kPiece, {{kPiece - 1, "a\r"}}), false},
      {"Peanut Press, codes shown", PeanutBook({"\\bbold\\b\r", "\nx\\"}, true), true},
      {"Peanut Press, codes removed", PeanutBook({"caf\\a2", "33 \\", "bold\r", "\n"}), false},
  };
  TTempDir dir;
  for (Case& c : cases) {
    auto doc = TDocFile::CreateFromFile(WriteFixture(dir, "b.pdb", c.file.Bytes()));
    doc->ShowPeanutCodes = c.show_codes;
    const TPieces pieces = ReadPieces(*doc);
    // Comparing inside EXPECT_TRUE keeps a failure's report to the case's name instead of printing
    // two very long texts.
    EXPECT_TRUE(pieces.text == doc->ReadText()) << c.what;
  }
  auto doc = TDocFile::CreateFromFile(WriteFixture(dir, "b.pdb", CompressedDoc(long_book).Bytes()));
  // Guards the test itself: with a single piece, the long book above would say nothing about
  // breaks between pieces. An empty book, by contrast, must not call the sink even once.
  EXPECT_GT(ReadPieces(*doc).count, 1u);
  EXPECT_EQ(
      ReadPieces(*TDocFile::CreateFromFile(WriteFixture(dir, "e.pdb", PlainDoc({}).Bytes()))).count,
      0u);
}

TEST(DocReadTextChunks, LeavesTheBookmarksAsTheyAre) {
  TTempDir dir;
  TPdbFile file = PlainDoc({"one\ntwo\nthree"});
  // "three" starts at stored offset 8, after two lines of four bytes. Each of the two LFs before
  // it gains a CR on display, which makes the display position 10. The piecewise read has to run
  // first, because ReadText moves the position.
  file.records.push_back(BookmarkRecord("three", 8));
  auto doc = TDocFile::CreateFromFile(WriteFixture(dir, "b.pdb", file.Bytes()));
  EXPECT_EQ(ReadPieces(*doc).text, "one\r\ntwo\r\nthree");
  ASSERT_EQ(doc->Bookmarks.size(), 1u);
  EXPECT_EQ(doc->Bookmarks[0].Position, 8);
  doc->ReadText();
  EXPECT_EQ(doc->Bookmarks[0].Position, 10);
}

// The window's read: the stored line breaks, with the bookmarks where ReadText puts them.
TEST(DocReadTextAnyLineBreaks, KeepsTheLineBreaksAndMovesTheBookmarksAsReadTextDoes) {
  TTempDir dir;
  // The LF and the lone CR each grow by one byte and the CR LF does not. So "two" moves from 4 to
  // 5 and "four" from 15 to 17, although the returned text keeps its stored breaks. Positions
  // therefore refer to the display text, not to the string this read returns.
  TPdbFile file = PlainDoc({"one\ntwo\r\nthree\rfour"});
  file.records.push_back(BookmarkRecord("two", 4));
  file.records.push_back(BookmarkRecord("four", 15));
  const std::string path = WriteFixture(dir, "b.pdb", file.Bytes());
  auto any = TDocFile::CreateFromFile(path);
  EXPECT_EQ(any->ReadTextAnyLineBreaks(), "one\ntwo\r\nthree\rfour");
  auto display = TDocFile::CreateFromFile(path);
  EXPECT_EQ(display->ReadText(), "one\r\ntwo\r\nthree\r\nfour");
  ASSERT_EQ(any->Bookmarks.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(any->Bookmarks[i].Position, display->Bookmarks[i].Position);
    EXPECT_EQ(any->Bookmarks[i].StoredPosition, display->Bookmarks[i].StoredPosition);
  }
  EXPECT_EQ(any->Bookmarks[1].Position, 17);
}

TEST(DocReadTextChunks, FailsAsReadTextDoesButPassesTheSinksOwnError) {
  TTempDir dir;
  std::vector<std::string> records(80, std::string(kDocRecordSize, 'w'));
  TPdbFile file = CompressedDoc(records);
  // The last of 80 text records is the bad one, leaving 79 sound ones. They hold no line breaks,
  // so display and stored sizes agree, and the integer division further down gives the number of
  // complete pieces that precede the failure.
  file.records.back() = std::string("ab\x80\x18", 4);  // a copy from before the start
  auto damaged = TDocFile::CreateFromFile(WriteFixture(dir, "d.pdb", file.Bytes()));
  size_t delivered = 0;
  EXPECT_EQ(Expect([&] { damaged->ReadTextChunks([&](std::string_view) { ++delivered; }); }),
            "Error reading Doc file");
  EXPECT_EQ(Expect([&] { damaged->ReadText(); }), "Error reading Doc file");
  EXPECT_EQ(delivered, 79 * kDocRecordSize / TDocFile::kTextPieceSize)
      << "the pieces before the damaged record went out";

  TPdbFile short_book = PlainDoc({"abc"});
  Poke(short_book.records[0], 8, 2, 2);  // announces a text record that does not exist
  auto missing = TDocFile::CreateFromFile(WriteFixture(dir, "m.pdb", short_book.Bytes()));
  delivered = 0;
  EXPECT_EQ(Expect([&] { missing->ReadTextChunks([&](std::string_view) { ++delivered; }); }),
            "Error reading Doc file");
  // The text before the absent record fills no whole piece, so nothing reaches the sink.
  EXPECT_EQ(delivered, 0u);

  auto good = TDocFile::CreateFromFile(WriteFixture(dir, "g.pdb", PlainDoc({"abc"}).Bytes()));
  // An error thrown by the sink keeps its type and is not turned into "Error reading Doc file", so
  // a caller can tell a failed write from a bad book.
  EXPECT_THROW(good->ReadTextChunks([](std::string_view) { throw EInOutError("disk full"); }),
               EInOutError);
}

// ---- Reading the text in blocks ----------------------------------------------------------------

// Runs `body` with this thread allowed one core, as `taskset -c N` runs a program: the text
// is then made without workers, straight into blocks.
void OnOneCore(const std::function<void()>& body) {
  // The whole mask is saved, because the thread may already be limited to some cores. The core
  // chosen below is the first one in that mask, since core 0 need not be allowed.
  cpu_set_t saved;
  ASSERT_EQ(::sched_getaffinity(0, sizeof saved, &saved), 0);
  int core = 0;
  while (!CPU_ISSET(core, &saved)) ++core;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(core, &one);
  ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
  // Restoring in a destructor also covers a body that throws. Otherwise later tests on this thread
  // would stay on one core and no longer cover the path with workers.
  struct TRestore {
    cpu_set_t& mask;
    ~TRestore() { ::sched_setaffinity(0, sizeof mask, &mask); }
  } restore{saved};
  body();
}

struct TBlocks {
  std::string text;
  std::vector<std::string> pieces;
  std::string failure = "(no error)";
};

// Every piece is checked against its own ASCII flag as it comes.
TBlocks ReadBlocks(const TDocFile& doc, size_t block_size) {
  // Lives outside the lambda, so pieces delivered before a failure remain available next to its
  // message.
  TBlocks blocks;
  blocks.failure = Expect([&] {
    doc.ReadTextBlocks(
        [&](std::string_view piece, bool ascii) {
          EXPECT_FALSE(piece.empty());
          // The flag must be exact in both directions: true for a piece without bytes above 0x7F,
          // false as soon as there is one. It describes this piece alone, not the book so far.
          EXPECT_EQ(ascii,
                    std::all_of(piece.begin(), piece.end(), [](char c) { return (c & 0x80) == 0; }))
              << "piece " << blocks.pieces.size();
          blocks.text += piece;
          blocks.pieces.emplace_back(piece);
        },
        block_size);
  });
  return blocks;
}

// Text is made in groups of this many records, so index kGroup - 1 ends the first group and kGroup
// begins the second.
constexpr size_t kGroup = TDocFile::kTextPieceSize / kDocRecordSize;  // records per group

// A book of `records` records of "text", some of them given other texts.
TPdbFile BookOf(size_t records, const std::vector<std::pair<size_t, std::string>>& texts,
                bool compressed = false) {
  // Indexes in `texts` count text records from 0, without the header record.
  std::vector<std::string> book(records, "text");
  for (const auto& [at, text] : texts) book[at] = text;
  if (!compressed) return PlainDoc(book);
  TPdbFile file;
  file.records.push_back(DocHeaderRecord(2, static_cast<uint16_t>(records)));
  for (const std::string& t : book) file.records.push_back(CompressRecord(t));
  return file;
}

TEST(DocReadTextBlocks, GiveReadTextsTextOnOneCoreAndOnAllWithEachPiecesAsciiTest) {
  // One byte short of a record, so that adding a line break fills it exactly and group boundaries
  // fall at known offsets.
  const std::string full(kDocRecordSize - 1, 'x');
  std::vector<std::pair<size_t, std::string>> filled;  // every record full, a break in each
  for (size_t r = 0; r < 3 * kGroup; ++r) filled.emplace_back(r, full + "\n");
  auto late = filled;
  // Dropping one x makes room for the byte 0xE9, so the record keeps its size. Here the pieces
  // before the last stay ASCII; in `early` the flag must turn true again after the first.
  late.back().second = full.substr(1) + "\xe9\n";
  auto early = filled;
  early.front().second = full.substr(1) + "\xe9\n";
  auto cr_lf_at_group_end = filled;
  // The CR is the last byte of the first group and the LF the first of the second, with both
  // records still exactly full.
  cr_lf_at_group_end[kGroup - 1].second = full + "\r";
  cr_lf_at_group_end[kGroup].second = "\n" + full;
  auto cr_at_book_end = filled;
  cr_at_book_end.back().second = full + "\r";
  struct Case {
    const char* what;
    TPdbFile file;
    size_t block_size;
  } cases[] = {
      {"empty", PlainDoc({}), 1},
      {"one record", PlainDoc({"one\ntwo\r"}), 1 << 20},
      {"a byte above 0x7F first in the last record", BookOf(3 * kGroup, late, true), 1 << 20},
      {"... and blocks of a group each", BookOf(3 * kGroup, late, true), 1},
      {"a byte above 0x7F in the first record only", BookOf(3 * kGroup, early, true), 1},
      {"CR LF across the end of a group, inside a block", BookOf(3 * kGroup, cr_lf_at_group_end),
       1 << 20},
      {"CR LF across the end of a block", BookOf(3 * kGroup, cr_lf_at_group_end),
       kGroup * kDocRecordSize},
      {"CR ending the book and a block", BookOf(3 * kGroup, cr_at_book_end, true), 1},
      {"CR LF split by empty records across a group's end",
       BookOf(2 * kGroup,
              {{kGroup - 2, "a\r"}, {kGroup - 1, ""}, {kGroup, ""}, {kGroup + 1, "\nb"}}),
       1},
      {"Peanut Press, codes shown", PeanutBook({"\\bbold\\b\r", "\nx\xe9\\"}, true), 1},
  };
  TTempDir dir;
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto doc = TDocFile::CreateFromFile(WriteFixture(dir, "b.pdb", c.file.Bytes()));
    // Has an effect for the Peanut Press case alone, and is set on both objects so that they show
    // the same text.
    doc->ShowPeanutCodes = true;
    // A second object supplies the expected text, so ReadText does not touch the one whose blocks
    // are tested.
    auto whole = TDocFile::CreateFromFile(dir / "b.pdb");
    whole->ShowPeanutCodes = true;
    const std::string display = whole->ReadText();
    EXPECT_EQ(ReadBlocks(*doc, c.block_size).text, display) << "on all cores";
    OnOneCore([&] {
      const TBlocks blocks = ReadBlocks(*doc, c.block_size);
      EXPECT_EQ(blocks.text, display) << "on one core";
      // The last piece may be shorter than the block size. Writing i + 1 < size() instead of i <
      // size() - 1 matters for the empty book, where the unsigned subtraction would wrap around.
      for (size_t i = 0; i + 1 < blocks.pieces.size(); ++i)
        EXPECT_GE(blocks.pieces[i].size(), c.block_size) << "piece " << i;
    });
  }
}

// On one core as on all, the text before a failure is that of the whole groups before it.
TEST(DocReadTextBlocks, AFailureComesAfterTheWholeGroupsBeforeIt) {
  TTempDir dir;
  std::vector<std::string> records(4 * kGroup, std::string(kDocRecordSize, 'w'));
  TPdbFile file = CompressedDoc(records);
  // The 1 skips the header record, so this is the sixth record of the third group. The five sound
  // records before it in that group must not be delivered either: exactly two groups come out.
  file.records[1 + 2 * kGroup + 5] = std::string("ab\x80\x18", 4);  // a copy from before the start
  auto damaged = TDocFile::CreateFromFile(WriteFixture(dir, "d.pdb", file.Bytes()));
  const std::string before(2 * kGroup * kDocRecordSize, 'w');
  std::string chunks;
  EXPECT_EQ(Expect([&] { damaged->ReadTextChunks([&](std::string_view p) { chunks += p; }); }),
            "Error reading Doc file");
  EXPECT_TRUE(chunks == before) << "on all cores";
  // With size 1 the two groups have gone out before the failure. With 1 << 30 the block is far
  // from full at that point, and its finished groups must still be handed over before the error is
  // thrown.
  for (const size_t block_size : {size_t{1}, size_t{1} << 30}) {
    SCOPED_TRACE(block_size);
    OnOneCore([&] {
      const TBlocks blocks = ReadBlocks(*damaged, block_size);
      EXPECT_EQ(blocks.failure, "Error reading Doc file");
      EXPECT_TRUE(blocks.text == before);
    });
  }
  auto good = TDocFile::CreateFromFile(WriteFixture(dir, "g.pdb", CompressedDoc(records).Bytes()));
  OnOneCore([&] {
    EXPECT_THROW(
        good->ReadTextBlocks([](std::string_view, bool) { throw EInOutError("disk full"); }, 1),
        EInOutError);
  });
}

// ---- Saving ------------------------------------------------------------------------------------

struct TSavedBook {
  // Record counts from 1, so 1 is the header and 2 the first text, while db.Records is a vector
  // counted from 0.
  TPalmPDB db;
  std::string Record(int number) const { return db.ReadRecord(number); }
};

// Saves a new book and reads it back from disk, so tests see what was written and not what the
// object remembers. Calls sharing a folder overwrite one file.
TSavedBook Save(const TTempDir& dir, std::string_view text, bool compressed,
                const TProgressProc& progress = nullptr) {
  auto doc = TDocFile::CreateNew(dir / "saved.pdb", "Saved", compressed);
  doc->SaveText(text, progress);
  return TSavedBook{TPalmPDB(dir / "saved.pdb", true)};
}

TEST(DocSaveText, CutsTheStoredTextIntoRecordsOf4096Bytes) {
  // An exact multiple of 4096 must not leave an empty record at the end: 8192 gives two records,
  // while 10000 leaves 10000 - 2 * 4096 = 1808 bytes for a third.
  struct Case {
    size_t length;
    std::vector<size_t> record_sizes;
  } cases[] = {
      {1, {1}},
      {4096, {4096}},
      {4097, {4096, 1}},
      {8192, {4096, 4096}},
      {10000, {4096, 4096, 1808}},
  };
  TTempDir dir;
  for (const Case& c : cases) {
    const TSavedBook book = Save(dir, std::string(c.length, 'x'), false);
    ASSERT_EQ(book.db.RecordCount(), static_cast<int>(c.record_sizes.size() + 1)) << c.length;
    const std::string header = book.Record(1);
    EXPECT_EQ(header, EncodeDocHeaderRecord(false, static_cast<uint32_t>(c.length),
                                            static_cast<uint16_t>(c.record_sizes.size())));
    for (size_t k = 0; k < c.record_sizes.size(); ++k)
      EXPECT_EQ(book.db.Records[k + 1].Size, static_cast<int32_t>(c.record_sizes[k])) << c.length;
  }
}

TEST(DocSaveText, StoresLineBreaksAsLf) {
  // Only the pair CR LF becomes LF, so in CR CR LF the first CR survives and stands before the new
  // LF. A CR at the very end is dropped.
  struct Case {
    std::string display;
    std::string stored;
  } cases[] = {
      {"a\r\nb", "a\nb"},
      {"a\r\r\nb", "a\r\nb"},
      {"a\r", "a"},
      {"", " "},  // an empty text is stored as one space
  };
  TTempDir dir;
  for (const Case& c : cases) {
    const TSavedBook book = Save(dir, c.display, false);
    EXPECT_EQ(book.Record(2), c.stored);
    // The header's length counts the text after conversion: "a\r\nb" has four bytes but is
    // recorded as 3.
    EXPECT_EQ(PeekU32(book.Record(1), 4), c.stored.size());
  }
}

TEST(DocSaveText, CompressesEachRecordByItself) {
  TTempDir dir;
  const TSavedBook empty = Save(dir, "", true);
  EXPECT_EQ(empty.Record(2), " ");
  EXPECT_EQ(PeekU16(empty.Record(1), 0), 2);

  const std::string text = std::string(4096, 'a') + "the cat sat on the mat";
  const TSavedBook book = Save(dir, text, true);
  // The second record is compressed with no view of the first. 0xE3 is a space and c in one byte,
  // 0x80 0x20 copies three bytes from 4 back ("at "), and 0x80 0x79 copies four bytes from 15 back
  // ("the "). That packs 22 bytes into 17.
  EXPECT_EQ(book.Record(2), CompressRecord(std::string(4096, 'a')));
  EXPECT_EQ(book.Record(3), std::string("\x74\x68\x65\xE3\x61\x74\xF3\x80\x20\x6F\x6E\x20\x80\x79"
                                        "\x6D\x61\x74",
                                        17));
}

TEST(DocSaveText, MarksHeaderAndTextRecordsWithAttributesAndUniqueIDs) {
  TTempDir dir;
  auto doc = TDocFile::CreateNew(dir / "b.pdb", "Book", true);
  doc->AddBookmark("mark", 0);
  doc->SaveText(std::string(5000, 'y'));
  const std::string bytes = ReadFileBytes(dir / "b.pdb");
  ASSERT_EQ(PeekU16(bytes, 76), 4);
  // The second half of a list entry holds one byte of attributes, here 0x40, and a 24-bit ID that
  // counts up. 5000 bytes make two text records, so three entries are marked, and the bookmark
  // record after them keeps zero.
  const uint32_t expected[] = {0x406FA001, 0x406FA002, 0x406FA003, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PeekU32(bytes, 78 + 8 * i + 4), expected[i]) << i;
}

TEST(DocSaveText, ReportsProgressOncePerTextRecordRoundingHalvesToEven) {
  // With eight records the steps are 12.5 percent: 12.5 gives 12 and 37.5 gives 38, each going to
  // the even neighbour. The header record does not count, so the last call reports 100.
  struct Case {
    int records;
    std::vector<int32_t> percents;
  } cases[] = {
      {1, {100}},
      {3, {33, 67, 100}},
      {4, {25, 50, 75, 100}},
      {8, {12, 25, 38, 50, 62, 75, 88, 100}},
  };
  TTempDir dir;
  for (const Case& c : cases) {
    std::vector<int32_t> seen;
    Save(dir, std::string(4096 * c.records, 'p'), true, [&](int32_t p) { seen.push_back(p); });
    EXPECT_EQ(seen, c.percents) << c.records;
  }
}

TEST(DocSaveText, RoundTripsThroughReadText) {
  TTempDir dir;
  for (bool compressed : {true, false}) {
    std::string text = VariedText(3 * 4096 + 77);
    // These offsets must not hit half of a CR LF pair, since ReadText would return the half left
    // over as a full break and the comparison would fail. The fixed seed keeps that settled; a new
    // seed or offset needs checking again.
    text[100] = text[5000] = '\0';  // a zero byte comes back as itself, not as a space
    auto doc = TDocFile::CreateNew(dir / "r.pdb", "Round", compressed);
    doc->SaveText(text);
    auto again = TDocFile::CreateFromFile(dir / "r.pdb");
    EXPECT_EQ(again->Compressed, compressed);
    EXPECT_EQ(again->TextRecordCount, 4);
    EXPECT_EQ(again->RecordSize, 4096);
    EXPECT_TRUE(again->ReadText() == text) << "compressed " << compressed;
  }
}

TEST(DocSaveText, StoredTextSavesAsItsDisplayTextDoes) {
  TTempDir dir;
  std::string stored = VariedText(2 * 4096 + 5);
  // Adds a pair, a lone CR and a CR before a pair, forms that VariedText does not produce. The
  // display text has to be made before MakeLineBreaksLF, which rewrites `stored` in place.
  stored.insert(0, "a\r\nb\rc\r\r\n");
  const std::string display = text::ExpandLineBreaks(stored);
  text::MakeLineBreaksLF(stored);
  for (bool compressed : {true, false}) {
    TDocFile::CreateNew(dir / "display.pdb", "Same", compressed)->SaveText(display);
    TDocFile::CreateNew(dir / "stored.pdb", "Same", compressed)->SaveStoredText(stored);
    auto expected = TDocFile::CreateFromFile(dir / "display.pdb");
    auto actual = TDocFile::CreateFromFile(dir / "stored.pdb");
    // Stops here when the counts differ, so the loop does not ask for a record that one of the
    // books lacks. Record 1 is compared too, which covers the length and count in the header.
    ASSERT_EQ(actual->RecordCount(), expected->RecordCount());
    for (int k = 1; k <= actual->RecordCount(); ++k)
      EXPECT_TRUE(actual->ReadRecord(k) == expected->ReadRecord(k)) << "record " << k;
  }
}

TEST(DocSaveText, KeepsTheDocFieldsAndHeaderInMemory) {
  TTempDir dir;
  const std::string path = WriteFixture(dir, "b.pdb", PlainDoc({"abc", "def"}).Bytes());
  auto doc = TDocFile::CreateFromFile(path);
  doc->Header.Version = 9;
  // 9000 bytes make three text records, so the file ends up with four records. The object still
  // reports the two texts and three records it was opened with, and only reopening the file shows
  // the new counts.
  doc->SaveText(std::string(9000, 'z'));
  EXPECT_EQ(doc->TextRecordCount, 2);
  EXPECT_EQ(doc->Header.Version, 9);
  EXPECT_EQ(doc->Header.NumRecords, 3);
  EXPECT_EQ(TDocFile::CreateFromFile(path)->TextRecordCount, 3);
}

TEST(DocSaveText, ASavedPeanutPressBookOpensAsADocBook) {
  TTempDir dir;
  const std::string path = WriteFixture(dir, "p.pdb", PeanutBook({"\\bbold\\b\nline"}).Bytes());
  auto peanut = TDocFile::CreateFromFile(path);
  // The codes are removed by ReadText, so they are lost in the saved book. Saving also changes
  // type and creator, without which the unmasked records would be unmasked again on opening.
  peanut->SaveText(peanut->ReadText());

  auto doc = TDocFile::CreateFromFile(path);
  EXPECT_FALSE(doc->Peanut);
  EXPECT_EQ(doc->Header.Type, "TEXt");
  EXPECT_EQ(doc->Header.Creator, "REAd");
  EXPECT_EQ(doc->ReadRecord(2), "bold\nline");  // no exclusive-or
  EXPECT_EQ(doc->ReadText(), "bold\r\nline");
}

// Handhelds and txt2pdbdoc count dates from 1904: such a book keeps that count when saved here,
// while a date of ours stays a count from 1970.
TEST(DocSaveText, EachDateIsWrittenInTheCountTheFileUsed) {
  TTempDir dir;
  std::string bytes = PlainDoc({"text"}).Bytes();
  // Bytes 36 and 40 hold the creation and modification dates, each here in a different count.
  // Opening has to recognise the count per field: both come out as day numbers, and the cast drops
  // the time of day.
  Poke(bytes, 36, 3124137600u, 4);  // created 2002-12-31, counted from 1904
  Poke(bytes, 40, 1000000000u, 4);  // modified 2001-09-09, counted from 1970
  const std::string path = WriteFixture(dir, "peer.pdb", bytes);
  auto doc = TDocFile::CreateFromFile(path);
  EXPECT_EQ(static_cast<int64_t>(doc->Header.CreationDate), 37621);
  EXPECT_EQ(static_cast<int64_t>(doc->Header.ModificationDate), 37143);
  const uint32_t now_1970 = DateTimeToPalmDate(NowAsDateTime());
  doc->SaveText("new text");
  const std::string saved = ReadFileBytes(path);
  // Saving sets both dates to the current time. 2082844800 is the number of seconds from 1904 to
  // 1970, and the tolerance of two seconds allows for the clock moving on between taking
  // `now_1970` and the save.
  EXPECT_NEAR(static_cast<double>(PeekU32(saved, 36)), now_1970 + 2082844800.0, 2);
  EXPECT_NEAR(static_cast<double>(PeekU32(saved, 40)), now_1970, 2);
}

TEST(DocSaveText, MoreRecordsThanADatabaseHoldsAreRefusedBeforeAnythingChanges) {
  TTempDir dir;
  const std::string path = dir / "b.pdb";
  auto doc = TDocFile::CreateNew(path, "Book", true);
  doc->SaveText("old text");
  const std::string old_file = ReadFileBytes(path);
  // One header record, one text record and 65534 bookmark records: one too many.
  for (int i = 0; i < 65534; ++i) doc->Bookmarks.emplace_back("b", 0);
  try {
    doc->SaveText("new text");
    ADD_FAILURE() << "saved";
  } catch (const EInvalidDocFile& e) {
    EXPECT_NE(std::string(e.what()).find("needs 65536 records"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("at most 65535"), std::string::npos) << e.what();
  }
  // The check has to come before the file or the record list is touched: the old book must remain
  // whole on disk, and the object keeps its header and one text record.
  EXPECT_EQ(ReadFileBytes(path), old_file);
  EXPECT_EQ(doc->RecordCount(), 2) << "the records of the last save stay";
}

TEST(DocSaveText, AFailedSaveIsAnInputOutputError) {
  TTempDir dir;
  // Creating the object succeeds although the folder does not exist, so the failure belongs to
  // SaveText.
  auto doc = TDocFile::CreateNew(dir / "no/such/folder/b.pdb", "Book", true);
  EXPECT_THROW(doc->SaveText("text"), EInOutError);
}

// ---- New documents -----------------------------------------------------------------------------

TEST(DocNew, StartsAsAnEmptyDocBookWithOnlyBackupSet) {
  TTempDir dir;
  // The name field has 32 bytes including a closing zero, so 40 letters are cut to 31. An empty
  // path is allowed for a new book, but it needs SetFileName before it can be saved.
  auto doc = TDocFile::CreateNew("", std::string(40, 'T'), false);
  EXPECT_EQ(doc->Header.Name, std::string(31, 'T'));
  EXPECT_EQ(doc->Header.Type, "TEXt");
  EXPECT_EQ(doc->Header.Creator, "REAd");
  EXPECT_FALSE(doc->Compressed);
  EXPECT_EQ(doc->TextRecordCount, 0);
  EXPECT_EQ(doc->RecordSize, 0);
  EXPECT_TRUE(doc->FileName.empty());
  EXPECT_TRUE(doc->Bookmarks.empty());

  doc->SetFileName(dir / "new.pdb");
  doc->SaveText("hello");
  const std::string bytes = ReadFileBytes(dir / "new.pdb");
  // Bytes 32 and 33 hold the database's attributes, in which 0x0008 is the backup bit.
  EXPECT_EQ(PeekU16(bytes, 32), 0x0008);
  EXPECT_EQ(bytes.substr(0, 32), std::string(31, 'T') + '\0');
}

}  // namespace
