// The tolerant check of e-books: a good book poked byte by byte, each damage graded as the
// reader takes it. An error is exactly what makes TDocFile refuse the book; a warning is read.
#include "ebook/BookCheck.h"

#include <gtest/gtest.h>

#include <functional>

#include "ebook/DocFile.h"
#include "fixtures/PdbBytes.h"

using namespace qm;
using qm::testing::BookmarkRecord;
using qm::testing::DocHeaderRecord;
using qm::testing::PeekU32;
using qm::testing::Poke;
using qm::testing::TPdbFile;
using qm::testing::TTempDir;
using qm::testing::WriteFixture;

namespace {

// The two texts are 140 and 54 bytes long, 194 together. The damage tables lean on that: a reading
// position of 5000, a bookmark at 7777 and a stated length of 99999 all have to lie beyond it.
const std::string kFirst =
    "In the beginning God created the heaven and the earth. And the earth was "
    "without form, and void; and darkness was upon the face of the deep.";
// Kept shorter than one text record needs, so the good book has two text records by choice and
// each can be damaged on its own.
const std::string kSecond = "And God said, Let there be light: and there was light.";

// Where the fields of the good book lie: header record, two text records, one bookmark.
constexpr size_t kEntry1 = 78, kEntry2 = 86, kEntry3 = 94, kEntry4 = 102;
// The 78-byte Palm header is followed by four 8-byte list entries, so the first record starts at
// 78 + 32 = 110 and the first text record 16 bytes later, at 126. This holds only while the
// fixture leaves no gap after the list and the book has four records; a fifth would shift both by
// 8.
constexpr size_t kHeaderRecord = 78 + 4 * 8;
constexpr size_t kText1 = kHeaderRecord + 16;

// Builds the same bytes on each call, so the tables can use GoodBook().size() for the undamaged
// length even where the poke shortens its own copy.
std::string GoodBook(const std::string& type = "TEXt", const std::string& creator = "REAd") {
  TPdbFile file{.name = "Genesis", .type = type, .creator = creator};
  const auto length = static_cast<uint32_t>(kFirst.size() + kSecond.size());
  // The header states compression 2, two text records and the uncompressed length, 194. The
  // bookmark points at 140, the first byte of the second text, so it lies inside the text and
  // raises nothing.
  file.records = {DocHeaderRecord(2, 2, length), CompressRecord(kFirst), CompressRecord(kSecond),
                  BookmarkRecord("Light", static_cast<uint32_t>(kFirst.size()))};
  return file.Bytes();
}

// File offset of the second text record, which is also one past the end of the first. It has to be
// worked out from the compressed size, since that differs from the 140 bytes of plain text.
size_t Text2() {
  return kText1 + CompressRecord(kFirst).size();
}

// Whether this program opens the book and reads its text.
bool OpensAndReads(const std::string& bytes) {
  TTempDir dir;
  // Opening is not enough for a yes: ReadText has to return as well, so damage met while decoding
  // counts as a refusal. Only the program's own Exception means refused; anything else escapes and
  // fails the test.
  try {
    TDocFile::CreateFromFile(WriteFixture(dir, "book.pdb", bytes))->ReadText();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Puts the findings into one text, in the order the check gives them, so that two checks compare
// in a single step and a failure shows the whole list. A book without findings gives no text.
std::string Lines(const TBookCheck& check) {
  std::string out;
  for (const TFinding& f : check.Findings) out += FindingLine(f) + "\n";
  return out;
}

// One way to damage the good book and the finding it must cause. The offset is counted from the
// start of the file; records are numbered from 1, the header record being 1, and 0 stands for a
// finding about the file header or the record list as a whole.
struct TDamage {
  const char* what;
  std::function<void(std::string&)> poke;
  TSeverity severity;
  int64_t offset;
  int record;
  const char* message;  // a part of a finding of that severity
};

// Asks only that the expected finding is among those given, since one poke may cause several:
// moving a list entry changes the size of two records. The poke member is never called here; the
// bytes arrive already damaged.
void ExpectFinding(const std::string& bytes, const TDamage& d) {
  const TBookCheck check = CheckBookBytes(bytes);
  SCOPED_TRACE(Lines(check));
  {
    // A file is read in pieces, not whole: the findings must be the same.
    TTempDir dir;
    EXPECT_EQ(Lines(CheckBookFile(WriteFixture(dir, "book.pdb", bytes))), Lines(check));
  }
  // The first finding with both the severity and the message part is taken, so the message part
  // must be distinct enough not to match an earlier one.
  const auto found =
      std::find_if(check.Findings.begin(), check.Findings.end(), [&](const TFinding& f) {
        return f.Severity == d.severity && f.Message.find(d.message) != std::string::npos;
      });
  // Has to be an ASSERT: it leaves this helper before the end iterator is dereferenced below. The
  // caller's loop still goes on to its next case.
  ASSERT_NE(found, check.Findings.end());
  EXPECT_EQ(found->Offset, d.offset);
  EXPECT_EQ(found->Record, d.record);
  EXPECT_NE(found->Message.find(d.message), std::string::npos) << found->Message;
  // Holds in both directions: a book with an error must be refused, and a book with warnings alone
  // must still open and give its text.
  EXPECT_EQ(check.Errors() == 0, OpensAndReads(bytes)) << "graded otherwise than the reader";
}

}  // namespace

TEST(BookCheck, BooksOfOurConverterAndOfPeersHaveNoFindings) {
  EXPECT_EQ(Lines(CheckBookBytes(GoodBook())), "");
  EXPECT_EQ(Lines(CheckBookFile(std::string(QM_SOURCE_DIR) +
                                "/tests/fixtures/genesis-start-calibre.pdb")),
            "");
  // Sample books from the fuzzing corpus, which must therefore stay sound; putting a damaged one
  // under these names breaks this test.
  for (const char* seed : {"txt2pdbdoc-two.pdb", "txt2pdbdoc-plain-two.pdb", "quillmere-two.pdb",
                           "peanut.pdb", "bookmarks.pdb"})
    EXPECT_EQ(Lines(CheckBookFile(std::string(QM_SOURCE_DIR) + "/fuzz/corpus/doc_file/" + seed)),
              "")
        << seed;
}

TEST(BookCheck, DamageThatStopsTheReaderIsAnError) {
  // The numbers in the messages follow from the pokes. 60000 entries end at 78 + 60000 * 8 =
  // 480078. Moving entry 2 to 120 leaves the header record 120 - 110 = 10 bytes. A record ends
  // where the next one starts, so sending entry 4 to 100000 is reported against record 3, at entry
  // 3. 0x80000000 is one more than 2147483647. The copy 0x8018 keeps 0x18 below its top two bits,
  // and 0x18 >> 3 is 3 bytes back, where nothing is decoded yet.
  const TDamage cases[] = {
      {"cut inside the header", [](std::string& b) { b.resize(50); }, TSeverity::Error, 0, 0,
       "too few for the 78-byte Palm database header"},
      {"not an e-book", [](std::string& b) { b.replace(60, 8, "DATAREAd"); }, TSeverity::Error, 60,
       0, "name no e-book read here"},
      {"no records", [](std::string& b) { Poke(b, 76, 0, 2); }, TSeverity::Error, 76, 0,
       "counts no records"},
      {"record list longer than the file", [](std::string& b) { Poke(b, 76, 60000, 2); },
       TSeverity::Error, 78, 0, "the record list of 60000 entries ends at 480078"},
      {"records out of order",
       [](std::string& b) { Poke(b, kEntry3, static_cast<uint32_t>(kText1 - 4), 4); },
       TSeverity::Error, kEntry3, 2, "out of order: record 3 starts at"},
      {"last record past the end", [](std::string& b) { Poke(b, kEntry4, 100000, 4); },
       TSeverity::Error, kEntry3, 3, "record 3 runs past the end of the file"},
      {"offset no reader can hold", [](std::string& b) { Poke(b, kEntry4, 0x80000000u, 4); },
       TSeverity::Error, kEntry4, 4, "beyond the 2147483647"},
      {"header record too short", [](std::string& b) { Poke(b, kEntry2, kHeaderRecord + 10, 4); },
       TSeverity::Error, kHeaderRecord, 1, "has 10 bytes, fewer than the 12"},
      {"more text records counted than there are",
       [](std::string& b) { Poke(b, kHeaderRecord + 8, 4, 2); }, TSeverity::Error,
       kHeaderRecord + 8, 1, "counts 4 text records, but only 3 records follow"},
      {"copy before the start of the text", [](std::string& b) { Poke(b, kText1, 0x8018, 2); },
       TSeverity::Error, static_cast<int64_t>(kText1), 2,
       "a copy from 3 bytes back points before the start"},
      {"record ends inside a copy",
       [](std::string& b) {
         // The last byte of the first text record is the full stop, stored as a literal of its
         // own, so changing it does not disturb the code before it.
         const size_t end = Text2() - 1;
         // A byte from 0x80 to 0xBF opens a two-byte copy, and the record ends before the second
         // byte.
         b[end] = static_cast<char>(0x85);
       },
       TSeverity::Error, static_cast<int64_t>(Text2() - 1), 2, "ends inside a copy"},
      {"literal run cut short", [](std::string& b) { b[Text2() - 1] = static_cast<char>(0x03); },
       TSeverity::Error, static_cast<int64_t>(Text2() - 1), 2,
       "a run of 3 literal bytes is cut short"},
  };
  for (const TDamage& d : cases) {
    SCOPED_TRACE(d.what);
    // Each case starts from a fresh book, so damages do not add up.
    std::string bytes = GoodBook();
    d.poke(bytes);
    ExpectFinding(bytes, d);
  }
}

TEST(BookCheck, WhatOnlyOtherReadersMayTripOnIsAWarning) {
  // Offsets near the end are taken from the undamaged size. A bookmark record is 20 bytes, 16 of
  // name and 4 of position, so cutting 8 leaves 12 and the finding points at its start, 20 before
  // the old end. Giving entry 4 the offset of entry 3 leaves record 3 with no bytes.
  const TDamage cases[] = {
      {"name without its closing zero", [](std::string& b) { b.replace(0, 32, 32, 'N'); },
       TSeverity::Warning, 0, 0, "without a closing zero byte"},
      {"unknown compression value", [](std::string& b) { Poke(b, kHeaderRecord, 17480, 2); },
       TSeverity::Warning, kHeaderRecord, 1, "compression value 17480 is neither"},
      {"record size other than 4096", [](std::string& b) { Poke(b, kHeaderRecord + 10, 2048, 2); },
       TSeverity::Warning, kHeaderRecord + 10, 1, "the record size is 2048, not 4096"},
      {"text length that disagrees", [](std::string& b) { Poke(b, kHeaderRecord + 4, 99999, 4); },
       TSeverity::Warning, kHeaderRecord + 4, 1, "text length of 99999 bytes, but the text"},
      {"reading position past the text",
       [](std::string& b) { Poke(b, kHeaderRecord + 12, 5000, 4); }, TSeverity::Warning,
       kHeaderRecord + 12, 1, "the reading position 5000 lies past the end of the text"},
      {"bookmark past the text", [](std::string& b) { Poke(b, b.size() - 4, 7777, 4); },
       TSeverity::Warning, static_cast<int64_t>(GoodBook().size() - 4), 4,
       "bookmark \"Light\" points at 7777"},
      {"bookmark record cut short", [](std::string& b) { b.resize(b.size() - 8); },
       TSeverity::Warning, static_cast<int64_t>(GoodBook().size() - 20), 4,
       "too few for a bookmark"},
      {"empty last text record", [](std::string& b) { Poke(b, kEntry4, PeekU32(b, kEntry3), 4); },
       TSeverity::Warning, static_cast<int64_t>(Text2()), 3, "the last text record is empty"},
      {"record inside the record list", [](std::string& b) { Poke(b, kEntry1, 90, 4); },
       TSeverity::Warning, kEntry1, 1, "inside the header and record list, which end at 110"},
  };
  for (const TDamage& d : cases) {
    SCOPED_TRACE(d.what);
    std::string bytes = GoodBook();
    d.poke(bytes);
    ExpectFinding(bytes, d);
  }
}

TEST(BookCheck, ARecordDecodingPastTheRecordSizeIsAWarning) {
  // 4096 bytes of text from a record whose copies add up to more: read here, not by all.
  std::string record = CompressRecord(std::string(4096, 'a'));
  // 0x804f without its top two bits is 79: 79 >> 3 gives the distance 9, and the low three bits,
  // 7, plus 3 give the length 10. The copy overlaps its own output, which is allowed.
  record += "\x80\x4f";  // ten more bytes copied from 9 back
  TPdbFile file;
  // The stated length is 4096 + 10 = 4106, so the text length agrees and does not add a warning of
  // its own.
  file.records = {DocHeaderRecord(2, 1, 4106), record};
  // The text record starts after the header, two list entries of 8 bytes and the 16-byte header
  // record: 110.
  ExpectFinding(file.Bytes(), {"", nullptr, TSeverity::Warning, 78 + 16 + 16, 2,
                               "holds 4106 bytes of text, more than 4096"});
}

TEST(BookCheck, PeanutPressRecordsAreUnmaskedAndOnlyTheirTextIsRead) {
  std::string masked = CompressRecord(kFirst);
  // Must be written before the masking loop, so that unmasking gives back 0x80 0x18, a copy from 3
  // bytes back; in the file the first byte is 0x80 ^ 0xA5 = 0x25.
  masked[0] = static_cast<char>(0x80);  // a copy at the very start
  masked[1] = static_cast<char>(0x18);
  for (char& c : masked) c = static_cast<char>(c ^ 0xA5);
  TPdbFile file{.type = "PNRD", .creator = "PPRS"};
  // Ten bytes reach just past the record count at offset 8. A plain book needs 12, but this kind
  // must not be faulted for it, or the error count below would be 2.
  file.records = {DocHeaderRecord(2, 2, 0).substr(0, 10), masked, "trailing", "more"};
  std::string bytes = file.Bytes();
  // Entry 4 lies at 78 + 3 * 8 = 102. Moving it makes record 3 run past the end and record 4 start
  // there, which accounts for the two warnings.
  Poke(bytes, 78 + 24, 100000, 4);  // the records after the text run past the end
  const TBookCheck check = CheckBookBytes(bytes);
  SCOPED_TRACE(Lines(check));
  EXPECT_EQ(check.Errors(), 1);
  EXPECT_EQ(check.Warnings(), 2);
  EXPECT_NE(Lines(check).find("warning: record 4 starts at 100000, past the end of the file (" +
                              std::to_string(bytes.size()) + " bytes) (not read here)"),
            std::string::npos);
  EXPECT_NE(Lines(check).find("error: text record 2 is damaged: a copy from 3 bytes back"),
            std::string::npos);
  // The refusal comes from the damaged copy; the misplaced trailing records are graded as warnings
  // because they are not read.
  EXPECT_FALSE(OpensAndReads(bytes));
}

TEST(BookCheck, TheFirstFindingLineExplainsAFailedOpen) {
  TTempDir dir;
  std::string bytes = GoodBook();
  Poke(bytes, kHeaderRecord, 17480, 2);  // a warning first,
  Poke(bytes, kEntry4, 100000, 4);       // then the error the line must give
  EXPECT_EQ(FirstFindingLine(WriteFixture(dir, "damaged.pdb", bytes)),
            "offset 94, record 3: error: record 3 runs past the end of the file (" +
                std::to_string(bytes.size()) + " bytes) into record 4, which starts at 100000");
  EXPECT_EQ(FirstFindingLine(WriteFixture(dir, "good.pdb", GoodBook())), "");
  // A file that cannot be opened gives a line with the system's reason instead of an exception.
  EXPECT_NE(FirstFindingLine(dir / "missing.pdb").find("No such file or directory"),
            std::string::npos);
}

TEST(BookCheck, FindingsComeInTheOrderOfTheirOffsets) {
  std::string bytes = GoodBook();
  Poke(bytes, bytes.size() - 4, 7777, 4);        // bookmark past the text, near the end
  Poke(bytes, kHeaderRecord + 12, 5000, 4);      // reading position, in the header record
  bytes.replace(0, 32, 32, 'N');                 // name without its zero, at the start
  const TBookCheck check = CheckBookBytes(bytes);
  // Stops here unless all three damages were found, since a shorter list could be in order by
  // chance.
  ASSERT_EQ(check.Warnings(), 3) << Lines(check);
  EXPECT_TRUE(std::is_sorted(check.Findings.begin(), check.Findings.end(),
                             [](const TFinding& a, const TFinding& b) { return a.Offset < b.Offset; }))
      << Lines(check);
}

TEST(BookCheck, PeanutPressBooksLeaveTheTextLengthUnread) {
  TPdbFile file{.type = "PNRd", .creator = "PPrs"};
  std::string masked = CompressRecord(kFirst);
  for (char& c : masked) c = static_cast<char>(c ^ 0xA5);
  // The stated length, 12345, is far from the 140 bytes of text and must pass without a warning.
  // The count of 2 with a single record after the header must pass too, while a plain book
  // counting more than follow gets an error.
  file.records = {DocHeaderRecord(2, 2, 12345), masked};
  EXPECT_EQ(Lines(CheckBookBytes(file.Bytes())), "");
}

// Each fixture of the other kinds, graded by its own kind's rules and as the reader takes it.
TEST(BookCheck, OtherKindsAreGradedByTheirOwnRules) {
  const struct {
    const char* file;
    const char* finding;  // a part of the first error, or of a note for a sound book
    bool error;
  } cases[] = {
      {"ereader-zlib.pdb", "note: an eReader book (132-byte header), its text zlib compressed", false},
      {"ereader-palmdoc.pdb", "its text PalmDOC compressed", false},
      {"ereader-drm.pdb", "error: compression value 260 marks an eReader book protected by DRM",
       true},
      {"ereader-truncated.pdb", "record 3: error: text record 3 is damaged: its zlib stream is cut",
       true},
      {"ereader-count-beyond.pdb", "error: the header counts 40 text records, but only 8", true},
      {"ereader-count-negative.pdb", "error: the header counts -1 text records", true},
      {"ztxt-random.pdb", "", false},
      {"ztxt-stream.pdb", "", false},
      {"ztxt-truncated.pdb", "record 5: error: text record 5 is damaged: the zlib stream across",
       true},
      {"ztxt-random-truncated.pdb", "the zlib stream is cut short in the last text record", true},
      {"ztxt-count-beyond.pdb", "error: the header counts 60 text records, but only 5", true},
      {"tealdoc.pdb", "offset 64: note: creator \"TlDc\" (TealDoc) is not \"REAd\"", false},
      {"mobi.mobi", "offset 60: note: a Mobipocket book", false},
      {"mobi-cp1252.mobi", "a Mobipocket book", false},
      {"mobi-drm.mobi", "error: The Mobipocket book is protected by DRM", true},
      {"mobi-truncated.mobi", "error: Not a readable Mobipocket book: its record list is corrupt", true},
  };
  // The books are used as they stand on disk, with no poking, so each row depends on its fixture
  // keeping its damage.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes =
        ReadFileBytes(std::string(QM_SOURCE_DIR) + "/tests/fixtures/books/" + c.file);
    const TBookCheck check = CheckBookBytes(bytes);
    const std::string lines = Lines(check);
    // Compares the presence of errors and not their number, as one damage may cause more than one.
    EXPECT_EQ(check.Errors() > 0, c.error) << lines;
    EXPECT_EQ(check.Warnings(), 0) << lines;
    EXPECT_NE(lines.find(c.finding), std::string::npos) << lines;
    // The comparison of stated and decoded text length must not be applied to these kinds, not
    // even as a note.
    EXPECT_EQ(lines.find("text length"), std::string::npos) << lines;
    EXPECT_EQ(check.Errors() == 0, OpensAndReads(bytes)) << "graded otherwise than the reader";
  }
}
