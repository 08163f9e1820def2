/*
 * Checks the Palm database layer from single fields up to whole files: recognising a database by
 * its bytes, converting dates, coding the header, laying out records and saving. Input is mostly
 * built by TPdbFile and then changed at fixed offsets with Poke; output is read back as raw bytes
 * or through a second TPalmPDB. Throughout, a file is a 78-byte header, an 8-byte list entry per
 * record, and then the data, with numbers stored high byte first. Record numbers start at 1. The
 * later tests damage files or make saving fail, and check which exception comes and what is left
 * on disk.
 */
#include "palm/PalmDatabase.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <ctime>
#include <functional>

#include "fixtures/PdbBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/OrdinaryUser.h"
#include "util/SafeFile.h"

using namespace qm;
using qm::testing::PeekU16;
using qm::testing::PeekU32;
using qm::testing::Poke;
using qm::testing::TPdbFile;
using qm::testing::TTempDir;
using qm::testing::WriteFixture;

namespace {

// A database in memory with records of the given sizes, each filled with its own letter.
TPalmPDB FilledDatabase(const std::string& path, const std::vector<size_t>& sizes) {
  // The second argument is false, so nothing is read from the path, which need not exist yet.
  TPalmPDB db(path, false);
  // Number 0 appends. The records are 'a', 'b', 'c' and so on, which lets a test tell by the
  // letter whose data it got.
  for (size_t i = 0; i < sizes.size(); ++i)
    db.SetRecord(0, std::string(sizes[i], static_cast<char>('a' + i)));
  return db;
}

// Rounds down, not toward zero, so that the day and the seconds below also fit together for dates
// before day 0.
int64_t WholeDays(TDateTime t) {
  return static_cast<int64_t>(std::floor(t));
}
int64_t SecondsOfDay(TDateTime t) {
  // A second is 1/86400 of a day, which a double cannot hold exactly; rounding removes the small
  // error that cutting off would turn into a second too few.
  return std::llround((t - std::floor(t)) * 86400.0);
}

// ---- Telling a Palm database by its bytes -------------------------------------------------------

TEST(PalmContent, ASaneHeaderAndRecordListMakeAPalmDatabaseWhateverItHolds) {
  // 78 bytes of header, 16 of list and 6 + 4 of data make 104, the size named in the messages
  // below. The data starts at 94.
  const std::string book = TPdbFile{.records = {"header", "text"}}.Bytes();
  const size_t list_end = 78 + 2 * 8;
  // Works on a copy of the good book, so one case's damage does not reach the next.
  const auto poked = [&](size_t at, uint32_t value, int width) {
    std::string bytes = book;
    Poke(bytes, at, value, width);
    return bytes;
  };
  // Must be longer than the list its own bytes announce. Bytes 76 and 77 are "E ", which reads as
  // 17696 records, a list ending at 78 + 8 * 17696 = 141646. The check then gets as far as the
  // first offset, where "hold" reads as 1752132708.
  std::string ascii;
  while (ascii.size() < 300000) ascii += "A line of plain text, as a README holds it.\n";
  // An offset may equal the file size, as with an empty last record, but not exceed it: 105 fails
  // in a file of 104 bytes. It may not point into the list either, so 93 fails where the data
  // begins at 94.
  const struct {
    const char* what;
    std::string bytes;
    std::string problem;  // empty: a Palm database
  } cases[] = {
      {"a book", book, ""},
      {"any type and creator",
       TPdbFile{.type = "DATA", .creator = "a b~", .records = {"x"}}.Bytes(), ""},
      {"no records", TPdbFile{}.Bytes(), ""},
      {"an empty last record", TPdbFile{.records = {"x", ""}}.Bytes(), ""},
      {"records after a gap", TPdbFile{.records = {"x"}, .filler = 2}.Bytes(), ""},
      {"nothing", "", "shorter than the 78 bytes of a Palm database header"},
      {"a header cut short", book.substr(0, 77),
       "shorter than the 78 bytes of a Palm database header"},
      {"a type with a zero byte", TPdbFile{.type = "TEX", .records = {"x"}}.Bytes(),
       "its type and creator are not printable text"},
      {"a creator byte above 0x7E", poked(64, 0xE9, 1),
       "its type and creator are not printable text"},
      {"a count past the file", poked(76, 40, 2),
       "its header counts 40 records, whose list needs more bytes than the file's 104"},
      {"a record list cut short", book.substr(0, 90),
       "its header counts 2 records, whose list needs more bytes than the file's 90"},
      {"an offset past the end", poked(86, 105, 4),
       "record 2 starts at offset 105, outside the records of a file of 104 bytes"},
      {"an offset inside the list", poked(78, list_end - 1, 4),
       "record 1 starts at offset 93, outside the records of a file of 104 bytes"},
      {"short text", ascii.substr(0, 1000),
       "its header counts 17696 records, whose list needs more bytes than the file's 1000"},
      {"text longer than the list its bytes would count", ascii,
       "record 1 starts at offset 1752132708, outside the records of a file of 300036 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first argument is the start of the file and the second the size of the whole; here the
    // two agree.
    EXPECT_EQ(PalmDatabaseProblem(c.bytes, c.bytes.size()), c.problem);
    // What the caller reads first: the header, then as far as its list reaches.
    EXPECT_EQ(PalmDatabaseStartLength(c.bytes),
              c.bytes.size() < 78 ? 78 : 78 + 8 * PeekU16(c.bytes, 76));
  }
  // Only the start of a long file is read: the rest counts by the size alone.
  std::string longer = book;
  // Offset 5000 lies far outside the 104 bytes at hand, but inside the 6000 claimed for the file.
  Poke(longer, 86, 5000, 4);
  EXPECT_EQ(PalmDatabaseProblem(longer.substr(0, list_end), 6000), "");
  // The list ends at byte 94, so 93 bytes do not hold it. The message still names the full size,
  // not the number of bytes passed in.
  EXPECT_EQ(PalmDatabaseProblem(longer.substr(0, list_end - 1), 6000),
            "its header counts 2 records, whose list needs more bytes than the file's 6000");
}

// ---- Dates -------------------------------------------------------------------------------------

// Values from 2085805696 on are seconds from 1904, as handhelds and txt2pdbdoc count: read from
// 1970 they would wrap around and put a book made today in 1956.
TEST(PalmDates, StoredSecondsReadAsLocalDateTimeFrom1970OrFrom1904) {
  struct Case {
    uint32_t stored;
    int64_t days;  // since 1899-12-30
    int64_t seconds;
  } cases[] = {
      {0, 25569, 0},                // 1970-01-01 00:00:00
      {86399, 25569, 86399},        // 1970-01-01 23:59:59
      {1000000000, 37143, 6400},    // 2001-09-09 01:46:40
      {2085805695, 49710, 23295},   // 2036-02-05 06:28:15, the last counted from 1970
      {2085805696, 25603, 23296},   // 1970-02-04 06:28:16, the first counted from 1904
      {3124137600u, 37621, 0},      // 2002-12-31 00:00:00
      {4294967295u, 51172, 23295},  // 2040-02-06 06:28:15
  };
  // At the switch, 2085805696 less the 2082844800 seconds from 1904 to 1970 leaves 2960896, which
  // is 34 days and 23296 seconds; 25569 + 34 is day 25603.
  for (const Case& c : cases) {
    const TDateTime t = PalmDateToDateTime(c.stored);
    EXPECT_EQ(WholeDays(t), c.days) << c.stored;
    EXPECT_EQ(SecondsOfDay(t), c.seconds) << c.stored;
  }
}

TEST(PalmDates, WrittenValuesReadBackToTheSecondInTheCountTheyCameIn) {
  // The count has to be passed along, because the date alone does not tell it: 1970-02-04 06:28:16
  // is 2085805696 counted from 1904, but 2960896 counted from 1970.
  for (uint32_t stored : {0u, 1u, 59u, 86399u, 86400u, 1000000000u, 1234567891u, 2085805695u,
                          2085805696u, 3124137600u, 4294967295u})
    EXPECT_EQ(DateTimeToPalmDate(PalmDateToDateTime(stored), DateCountOf(stored)), stored)
        << stored;
  // Dates before 1970 are written modulo 2^32.
  EXPECT_EQ(DateTimeToPalmDate(12017 + 63104 / 86400.0), 3124137600u);
  // The time of day rounds to the nearest second, not down.
  EXPECT_EQ(DateTimeToPalmDate(25569 + 0.4 / 86400), 0u);
  // 0.6 seconds after midnight counts as 1.
  EXPECT_EQ(DateTimeToPalmDate(25569 + 0.6 / 86400), 1u);
  // 0.2 seconds before midnight rounds up into the next day, giving 86400 and not 86399.
  EXPECT_EQ(DateTimeToPalmDate(25570 - 0.2 / 86400), 86400u);
}

TEST(PalmDates, NowIsTheLocalClockWithoutTimeZoneConversion) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // Adding the zone's offset from UTC gives the number a local clock would show, with 25569 being
  // the day of 1970-01-01.
  const double expected = 25569 + static_cast<double>(now + local.tm_gmtoff) / 86400.0;
  // Two seconds of room, since the clock is read twice and one of the readings is cut to whole
  // seconds.
  EXPECT_NEAR(NowAsDateTime(), expected, 2.0 / 86400);
}

// ---- Header ------------------------------------------------------------------------------------

TEST(PalmHeader, AttributeWordsReadAndWriteOnlyTheSixFlags) {
  // The flags are bits 1 to 6, together 0x007E. Other bits are dropped on reading and so cannot
  // come back on writing: 0xFF81 has none of the six and is written as 0.
  struct Case {
    uint16_t on_disk;
    uint16_t written;
    bool read_only, backup, no_beam;
  } cases[] = {
      {0x0048, 0x0048, false, true, true},   {0x0001, 0x0000, false, false, false},
      {0xFF81, 0x0000, false, false, false}, {0x0002, 0x0002, true, false, false},
      {0xFFFF, 0x007E, true, true, true},
  };
  for (const Case& c : cases) {
    // A fresh header for each case, so no flag is left over from the one before.
    TPDBHeader h;
    SetHeaderAttributes(h, c.on_disk);
    EXPECT_EQ(h.ReadOnly, c.read_only) << c.on_disk;
    EXPECT_EQ(h.Backup, c.backup) << c.on_disk;
    EXPECT_EQ(h.NoBeam, c.no_beam) << c.on_disk;
    EXPECT_EQ(HeaderAttributes(h), c.written) << c.on_disk;
  }
}

TEST(PalmHeader, DecodesEveryFieldOfTheReadingColumn) {
  // The offsets poked below are the fixed places of the header's fields. Most get a value of their
  // own, so a field decoded from the wrong place shows.
  std::string block = TPdbFile{.name = "My Book", .type = "PNRD", .creator = "PPRS"}.Bytes();
  Poke(block, 32, 0x0048, 2);
  Poke(block, 34, 3, 2);
  Poke(block, 36, 1000000000, 4);
  Poke(block, 44, 86399, 4);
  Poke(block, 48, 0xFFFFFFFF, 4);  // unsigned on disk, signed in memory
  Poke(block, 52, 7, 4);
  Poke(block, 56, 8, 4);
  Poke(block, 68, 9, 4);
  Poke(block, 72, 10, 4);
  // The largest count the 16-bit field can hold. No records follow it here: decoding takes the
  // number as it stands and does not compare it with the file.
  Poke(block, 76, 65535, 2);
  const TPDBHeader h = DecodeHeader(block);
  EXPECT_EQ(h.Name, "My Book");
  EXPECT_TRUE(h.Backup && h.NoBeam && !h.Dirty);
  EXPECT_EQ(h.Version, 3);
  EXPECT_EQ(WholeDays(h.CreationDate), 37143);
  EXPECT_EQ(SecondsOfDay(h.BackupDate), 86399);
  EXPECT_EQ(h.ModificationNumber, -1);
  EXPECT_EQ(h.AppInfoID, 7);
  EXPECT_EQ(h.SortInfoID, 8);
  EXPECT_EQ(h.Type, "PNRD");
  EXPECT_EQ(h.Creator, "PPRS");
  EXPECT_EQ(h.UniqueIDSeed, 9);
  EXPECT_EQ(h.NextRecordListID, 10);
  EXPECT_EQ(h.NumRecords, 65535);
}

TEST(PalmHeader, FullWidthTextFieldsHaveNoTerminator) {
  // Exactly as long as the field, so there is no zero byte to stop at and the reader must stop at
  // the width.
  const std::string name32(32, 'N');
  const TPDBHeader h =
      DecodeHeader(TPdbFile{.name = name32, .type = "ABCD", .creator = "WXYZ"}.Bytes());
  EXPECT_EQ(h.Name, name32);
  EXPECT_EQ(h.Type, "ABCD");
  EXPECT_EQ(h.Creator, "WXYZ");
  EXPECT_THROW(DecodeHeader(std::string(77, '\0')), EInvalidPalmDatabase);
}

TEST(PalmHeader, WriterComposesAFreshHeader) {
  // The header is filled with values that the writer is expected to leave out, so that a zero or a
  // fixed text in the output proves something.
  TPDBHeader h;
  h.Name = std::string(32, 'N');
  h.Type = "PNRD";
  h.Creator = "PPRS";
  h.Version = 3;
  h.ModificationNumber = 12;
  h.BackupDate = PalmDateToDateTime(1000000000);
  h.AppInfoID = h.SortInfoID = h.UniqueIDSeed = h.NextRecordListID = 5;
  h.Backup = h.NoBeam = true;
  // Taken before and after encoding. The writer reads the clock itself, so its dates can be
  // checked only as lying between the two.
  const uint32_t before = DateTimeToPalmDate(NowAsDateTime());
  const std::string out = EncodeHeader(h, 3);
  const uint32_t after = DateTimeToPalmDate(NowAsDateTime());

  ASSERT_EQ(out.size(), 78u);
  // Readers stop at the zero byte, which is always written: a 32-byte name keeps 31.
  EXPECT_EQ(out.substr(0, 32), h.Name.substr(0, 31) + std::string(1, '\0'));
  // The attributes are carried over from the header: 0x08 for Backup and 0x40 for NoBeam.
  EXPECT_EQ(PeekU16(out, 32), 0x0048);
  EXPECT_EQ(PeekU16(out, 34), 0);  // version
  for (size_t at : {36u, 40u}) {
    EXPECT_GE(PeekU32(out, at), before);
    EXPECT_LE(PeekU32(out, at), after);
  }
  // Offsets 44 to 59 hold the backup date, the modification number and the two info block fields.
  // They were set above and still come out as zero.
  for (size_t at = 44; at < 60; at += 4) EXPECT_EQ(PeekU32(out, at), 0u) << at;
  // Type and creator are those of a Doc book, whatever the header in memory says.
  EXPECT_EQ(out.substr(60, 8), "TEXtREAd");
  EXPECT_EQ(PeekU32(out, 68), 0u);
  EXPECT_EQ(PeekU32(out, 72), 0u);
  // The record count comes from the second argument, not from the header's NumRecords.
  EXPECT_EQ(PeekU16(out, 76), 3);

  // A book whose dates counted from 1904 gets its new dates in that count.
  h.CreationDateCount = h.ModificationDateCount = TDateCount::From1904;
  const std::string from_1904 = EncodeHeader(h, 3);
  // 66 years of 365 days and 17 leap days are 24107 days, times 86400 seconds.
  const uint32_t seconds_1904_to_1970 = 2082844800u;
  for (size_t at : {36u, 40u}) {
    EXPECT_GE(PeekU32(from_1904, at), before + seconds_1904_to_1970);
    // One second more is allowed because this header was encoded after the second clock reading.
    EXPECT_LE(PeekU32(from_1904, at), after + 1 + seconds_1904_to_1970);
  }

  h.Name = "Short";
  // The name is shorter than the one before; the rest of the field must be zeros.
  EXPECT_EQ(EncodeHeader(h, 0).substr(0, 32), "Short" + std::string(27, '\0'));
}

TEST(PalmHeader, SwapLongReversesTheFourBytes) {
  EXPECT_EQ(TPalmDatabase::SwapLong(0x12345678u), 0x78563412u);
  // The top bit is set here, so a shift that carried the sign along would spoil the result.
  EXPECT_EQ(TPalmDatabase::SwapLong(0xFF000001u), 0x010000FFu);
}

// ---- Record layout in memory -------------------------------------------------------------------

TEST(PalmRecords, SetRecordLaysOutOffsetsAfterTheList) {
  TTempDir dir;
  {
    TPalmPDB db(dir / "x.pdb", false);
    db.SetRecord(0, std::string(16, 'a'));
    ASSERT_EQ(db.RecordCount(), 1);
    // One list entry follows the header: 78 + 8.
    EXPECT_EQ(db.Records[0].Offset, 86);
    EXPECT_EQ(db.Records[0].Size, 16);
  }
  {
    TPalmPDB db(dir / "x.pdb", false);
    // Setting record 3 of an empty database creates records 1 and 2 as well, with no data. They
    // take up no room, so all three start right after the list, at 78 + 24 = 102.
    db.SetRecord(3, "abc");
    ASSERT_EQ(db.RecordCount(), 3);
    for (const TPDBRecordHeader& r : db.Records) EXPECT_EQ(r.Offset, 102);
    EXPECT_FALSE(db.Records[0].Data.has_value());
    EXPECT_EQ(db.Records[2].Data, "abc");
  }
  {
    TPalmPDB db = FilledDatabase(dir / "x.pdb", {16, 100, 20});
    // Offsets add up the sizes before them: 102, then 102 + 16, then 118 + 100.
    EXPECT_EQ(db.Records[0].Offset, 102);
    EXPECT_EQ(db.Records[1].Offset, 118);
    EXPECT_EQ(db.Records[2].Offset, 218);
    db.SetRecord(2, "xy");  // replacing a record moves the ones after it
    EXPECT_EQ(db.Records[2].Offset, 120);
    db.WriteToFile();
    // FileSize is that of the written file: record 3 now starts at 120 and has 20 bytes.
    EXPECT_EQ(db.FileSize, 140);
  }
}

TEST(PalmRecords, SetRecordAttributesIgnoresNumbersPastTheList) {
  TTempDir dir;
  TPalmPDB db = FilledDatabase(dir / "x.pdb", {1, 1, 1});
  // One past the last record and, below, number 0. Neither throws, and the loop shows that no
  // record was touched. With SetRecord 0 means append; here it means nothing.
  db.SetRecordAttributes(4, 0x04, {1, 2, 3});
  db.SetRecordAttributes(0, 0x04, {1, 2, 3});
  for (const TPDBRecordHeader& r : db.Records) {
    EXPECT_EQ(r.Attributes, 0);
    EXPECT_EQ(r.UniqueID, (std::array<uint8_t, 3>{0, 0, 0}));
  }
}

TEST(PalmRecords, ARecordHeaderRefusesNegativeOffsetOrSize) {
  // Both are signed in memory, so a damaged 32-bit value from a file can arrive here as a negative
  // number.
  EXPECT_THROW(TPDBRecordHeader(-1, 0), EInvalidPalmDatabase);
  EXPECT_THROW(TPDBRecordHeader(0, -1), EInvalidPalmDatabase);
  EXPECT_NO_THROW(TPDBRecordHeader(0, 0));
}

// ---- Writing and reading files -----------------------------------------------------------------

TEST(PalmFile, WritesThreeRecordsBackToBack) {
  TTempDir dir;
  TPalmPDB db = FilledDatabase(dir / "x.pdb", {16, 100, 20});
  db.SetRecordAttributes(2, 0x04, {0x6F, 0xA0, 0x02});
  db.SetRecordAttributes(3, 0x0F, {0x01, 0x02, 0x03});
  db.WriteToFile();
  const std::string bytes = ReadFileBytes(dir / "x.pdb");
  // 78 + 24 bytes of header and list, then 16 + 100 + 20 of data with no gap.
  ASSERT_EQ(bytes.size(), 238u);
  EXPECT_EQ(db.FileSize, 238);
  EXPECT_EQ(PeekU32(bytes, 78), 102u);
  EXPECT_EQ(PeekU32(bytes, 82), 0u);
  EXPECT_EQ(PeekU32(bytes, 86), 118u);
  // An entry's fifth byte holds the attributes in its upper half, so 4 is stored as 0x40 and 0x0F
  // as 0xF0. The three bytes after it are the unique ID.
  EXPECT_EQ(bytes.substr(90, 4), std::string("\x40\x6F\xA0\x02", 4));
  EXPECT_EQ(PeekU32(bytes, 94), 218u);
  EXPECT_EQ(bytes.substr(98, 4), std::string("\xF0\x01\x02\x03", 4));
  EXPECT_EQ(bytes.substr(102, 16), std::string(16, 'a'));
  EXPECT_EQ(bytes.substr(218), std::string(20, 'c'));
}

TEST(PalmFile, AfterWritingRecordsAreReadBackFromTheFile) {
  TTempDir dir;
  TPalmPDB db = FilledDatabase(dir / "x.pdb", {16, 4096});
  db.Header.Version = 7;
  db.WriteToFile();
  EXPECT_EQ(db.FileSize, 4206);
  // Writing releases the data held in memory. From here on the records know only where they lie in
  // the file.
  for (const TPDBRecordHeader& r : db.Records) EXPECT_FALSE(r.Data.has_value());
  EXPECT_EQ(db.ReadRecord(2), std::string(4096, 'b'));
  EXPECT_EQ(db.Header.Version, 7);  // the file holds 0
  EXPECT_EQ(PeekU16(ReadFileBytes(dir / "x.pdb"), 34), 0);

  // New data waits in memory; ReadRecord still reads what the file holds.
  db.SetRecord(1, std::string(16, 'z'));
  EXPECT_EQ(db.ReadRecord(1), std::string(16, 'a'));
}

TEST(PalmFile, ReadsHeaderAndDerivesSizesFromOffsets) {
  TTempDir dir;
  TPdbFile file{.name = "Reader", .version = 3, .records = {"first", "second!", "3"}};
  // Two bytes between the list and the first record, so the data starts at 104 instead of 102.
  file.filler = 2;
  const std::string path = WriteFixture(dir, "x.pdb", file.Bytes() + "tail");
  TPalmPDB db(path, true);
  EXPECT_EQ(db.Header.Name, "Reader");
  EXPECT_EQ(db.Header.Version, 3);
  EXPECT_EQ(db.Header.NumRecords, 3);
  // Header, list, filler, the 5 + 7 + 1 bytes of the records, and "tail".
  EXPECT_EQ(db.FileSize, 78 + 24 + 2 + 13 + 4);
  ASSERT_EQ(db.RecordCount(), 3);
  EXPECT_EQ(db.Records[0].Offset, 104);  // the filler belongs to no record
  EXPECT_EQ(db.ReadRecord(1), "first");
  // A record has no stored length: it ends where the next one starts.
  EXPECT_EQ(db.ReadRecord(2), "second!");
  EXPECT_EQ(db.ReadRecord(3), "3tail");  // the last record runs to the end of the file
  for (const TPDBRecordHeader& r : db.Records) EXPECT_EQ(r.Attributes, 0);
}

TEST(PalmFile, ARunOfRecordsReadsAsEachRecordAlone) {
  TTempDir dir;
  TPdbFile file{.records = {"first", "", "second!", "3"}};
  file.filler = 2;
  TPalmPDB db(WriteFixture(dir, "x.pdb", file.Bytes() + "tail"), true);
  // The whole list, a run that starts with... the empty record, the last record alone, and a run
  // of no records, which is allowed and comes back empty.
  const struct { int first, count; } runs[] = {{1, 4}, {2, 2}, {4, 1}, {3, 0}};
  for (const auto& [first, count] : runs) {
    // Records within the run are numbered from 0, those of the database from 1, so entry i belongs
    // to record first + i.
    const TRecordRun run = db.ReadRecords(first, count);
    ASSERT_EQ(run.Count(), static_cast<size_t>(count)) << first;
    for (int i = 0; i < count; ++i)
      EXPECT_EQ(run.Record(static_cast<size_t>(i)), db.ReadRecord(first + i)) << first + i;
  }
}

TEST(PalmFile, ARunOfLargeRecordsReadsWhole) {
  // Larger than one read, and together larger than several.
  TTempDir dir;
  // Written by one object and read by another, so nothing can come from memory. The sizes put an
  // empty record between large ones.
  FilledDatabase(dir / "x.pdb", {70000, 10, 60000, 5000, 0, 65536}).WriteToFile();
  TPalmPDB db(dir / "x.pdb", true);
  const TRecordRun run = db.ReadRecords(1, 6);
  ASSERT_EQ(run.Count(), 6u);
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(run.Record(static_cast<size_t>(i)) == db.ReadRecord(i + 1)) << i + 1;
}

TEST(PalmFile, AWrittenDatabaseReadsBack) {
  TTempDir dir;
  TPalmPDB db = FilledDatabase(dir / "x.pdb", {3, 0, 5000});
  db.Header.Name = std::string(32, 'q');
  db.Header.Type = "PNRD";
  db.Header.Creator = "PPRS";
  // These two flags are 0x04 and 0x20, together the 0x0024 expected below.
  db.Header.Dirty = db.Header.ForceReset = true;
  db.WriteToFile();

  TPalmPDB again(dir / "x.pdb", true);
  EXPECT_EQ(again.Header.Name, std::string(31, 'q'));
  // The type and creator set above are replaced on writing by those of a Doc book.
  EXPECT_EQ(again.Header.Type, "TEXt");
  EXPECT_EQ(again.Header.Creator, "REAd");
  EXPECT_EQ(HeaderAttributes(again.Header), 0x0024);
  ASSERT_EQ(again.RecordCount(), 3);
  EXPECT_EQ(again.ReadRecord(1), "aaa");
  // An empty record keeps its place in the list, so the one after it is still number 3.
  EXPECT_EQ(again.ReadRecord(2), "");
  EXPECT_EQ(again.ReadRecord(3), std::string(5000, 'c'));
}

// ---- Damaged files -----------------------------------------------------------------------------

// A good three-record file, poked into each kind of damage.
struct TDamage {
  const char* what;
  // Changes the file's bytes in place and may also change their number.
  std::function<void(std::string&)> poke;
};

std::string GoodFile() {
  // The list ends at 102, so the records start at 102, 105 and 108 and the file has 113 bytes. The
  // damage cases below are worked out from these numbers.
  return TPdbFile{.records = {"one", "two", "three"}}.Bytes();
}

TEST(PalmDamage, AHeaderThatCannotBeReadGivesErrorReadingFile) {
  const TDamage cases[] = {
      {"empty file", [](std::string& f) { f.clear(); }},
      {"77 bytes", [](std::string& f) { f.resize(77); }},
  };
  TTempDir dir;
  for (const TDamage& c : cases) {
    std::string bytes = GoodFile();
    c.poke(bytes);
    const std::string path = WriteFixture(dir, "x.pdb", bytes);
    try {
      // With true the constructor reads the file at once, so the exception comes from here.
      TPalmDatabase db(path, true);
      ADD_FAILURE() << c.what;
    } catch (const EInvalidPalmDatabase& e) {
      EXPECT_STREQ(e.what(), "Error reading file") << c.what;
    }
  }
  // A file that is not there gives the same exception type as one that is too short.
  EXPECT_THROW(TPalmDatabase(dir / "absent.pdb", true), EInvalidPalmDatabase);
}

TEST(PalmDamage, ARecordListThatCannotBeReadFails) {
  TTempDir dir;
  struct Case {
    const char* what;
    std::function<void(std::string&)> poke;
    std::function<void(TPalmPDB&)> expect_failure;
  } cases[] = {
      {"count 5, file ends after the third entry",
       [](std::string& f) {
         // Five entries are announced but the file ends after three, so the list breaks off while
         // it is being read.
         Poke(f, 76, 5, 2);
         f.resize(78 + 3 * 8);
       },
       [](TPalmPDB& db) { EXPECT_THROW(db.ReadRecordList(), EInOutError); }},
      {"no records",
       [](std::string& f) {
         Poke(f, 76, 0, 2);
         f.resize(78);
       },
       [](TPalmPDB& db) { EXPECT_ANY_THROW(db.ReadRecordList()); }},
      {"an offset of 2^31 or more", [](std::string& f) { Poke(f, 78 + 8, 0x80000000u, 4); },
       [](TPalmPDB& db) {
         // 0x80000000 is too large for a signed 32-bit offset, and the whole list is refused.
         try {
           db.ReadRecordList();
           ADD_FAILURE();
         } catch (const EInvalidPalmDatabase& e) {
           EXPECT_STREQ(e.what(), "Invalid Palm database: record headers corrupt");
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = GoodFile();
    c.poke(bytes);
    const std::string path = WriteFixture(dir, "x.pdb", bytes);
    // Opened without reading, so that the header and the list can be read as separate steps and
    // the failure pinned to the second.
    TPalmPDB db(path, false);
    db.ReadHeader();  // the header itself stays readable
    c.expect_failure(db);
    // A failed list leaves no records at all, not the ones read before the bad entry.
    EXPECT_EQ(db.RecordCount(), 0);
  }
}

TEST(PalmDamage, ARecordThatCannotBeReadGivesNoBuffer) {
  TTempDir dir;
  struct Case {
    const char* what;
    std::function<void(std::string&)> poke;
    // The record that must fail. Offsets 200 and 108 give record 2 a size of -92. A last record at
    // 500 starts past the 113 bytes. With record 2 at 500, record 1 would be 398 bytes long and
    // run off the end.
    int number;
  } cases[] = {
      // Record 2 starts after record 3: record 2 gets a negative size.
      {"offsets that do not ascend", [](std::string& f) { Poke(f, 78 + 8, 200, 4); }, 2},
      {"the last record starts past the end", [](std::string& f) { Poke(f, 78 + 16, 500, 4); }, 3},
      {"a record reaching past the end", [](std::string& f) { Poke(f, 78 + 8, 500, 4); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = GoodFile();
    c.poke(bytes);
    // Opening succeeds in all three cases; the damage comes out when a record is read.
    TPalmPDB db(WriteFixture(dir, "x.pdb", bytes), true);
    std::string alone;
    try {
      db.ReadRecord(c.number);
    } catch (const EInOutError& e) {
      alone = e.what();
    }
    EXPECT_FALSE(alone.empty());
    // In a run the damaged record fails with the same words; the whole run fails too.
    try {
      db.ReadRecords(c.number, 1);
      ADD_FAILURE();
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.what(), alone);
    }
    // The sound records in the run are not handed out in part.
    EXPECT_THROW(db.ReadRecords(1, 3), EInOutError);
  }
  TPalmPDB db(WriteFixture(dir, "x.pdb", GoodFile()), true);
  // A number outside 1 to 3 is the caller's mistake, not damage, and has its own exception type.
  EXPECT_THROW(db.ReadRecord(0), EListError);
  EXPECT_THROW(db.ReadRecord(4), EListError);
  EXPECT_THROW(db.ReadRecords(0, 1), EListError);
  // Starts at a valid record, but two records from 3 would include number 4.
  EXPECT_THROW(db.ReadRecords(3, 2), EListError);
  EXPECT_EQ(db.ReadRecord(3), "three");
}

TEST(PalmDamage, AFileThatVanishedFailsOnReadingARecord) {
  TTempDir dir;
  TPalmPDB db(WriteFixture(dir, "x.pdb", GoodFile()), true);
  // The header and list were read before the file went. Reading a record goes to the path again,
  // and so fails.
  std::filesystem::remove(dir / "x.pdb");
  EXPECT_THROW(db.ReadRecord(1), EInOutError);
  EXPECT_THROW(db.ReadRecords(1, 3), EInOutError);
}

// ---- A failed save leaves the old file ---------------------------------------------------------

class FailedSave : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = WriteFixture(dir_, "book.pdb", GoodFile());
    // Kept to compare byte for byte after the failed save.
    old_ = ReadFileBytes(path_);
  }
  void ExpectOldFileIntact() {
    EXPECT_EQ(ReadFileBytes(path_), old_);
    int entries = 0;
    // Counts whatever lies in the folder beside the book, such as a half-written copy.
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
      entries += e.path().filename() != "book.pdb";
    EXPECT_EQ(entries, 0) << "a temporary file was left behind";
  }
  TTempDir dir_;
  std::string path_;
  std::string old_;
};

TEST_F(FailedSave, WhenTheFileSystemRefusesTheWriteHalfWay) {
  // Over the same path as the good book, with far more data than the limit below lets through.
  TPalmPDB db = FilledDatabase(path_, {100000});
  {
    // The first bytes go through and the rest is refused, as on a full disk.
    const qm::testing::TFileSizeLimit limit(1000);
    EXPECT_THROW(db.WriteToFile(), EInOutError);
  }
  ExpectOldFileIntact();
  // Records drop their data only once a write has succeeded.
  EXPECT_TRUE(db.Records[0].Data.has_value()) << "the data stays for another try";
}

// Not a failure: a writable book in a folder its user cannot write to (a shared folder, a
// mounted card) is written in place, after a copy of it was put aside.
TEST(SaveInPlace, AWritableBookInAReadOnlyFolderIsSaved) {
  TTempDir dir;
  const std::string path = WriteFixture(dir, "book.pdb", GoodFile());
  // Anyone may write the book, but with 0555 on the folder no new file can be created beside it.
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  TPalmPDB db = FilledDatabase(path, {10});
  // Run as an ordinary user because permission bits do not hold back root, for whom the folder
  // would be writable after all.
  EXPECT_TRUE(qm::testing::AnswerAsOrdinaryUser([&] {
    db.WriteToFile();
    return true;
  }));
  ::chmod(dir.path().c_str(), 0755);
  // 96 bytes, fewer than the 113 of the old book: writing in place must also cut off the old end.
  EXPECT_EQ(ReadFileBytes(path).size(), 78u + 8 + 10);
}

TEST_F(FailedSave, WhenTheTargetIsAFolder) {
  TPalmPDB db = FilledDatabase(dir_ / "sub", {10});
  // A folder now stands where the file should go, so the new file cannot take its name.
  std::filesystem::create_directory(dir_ / "sub");
  EXPECT_THROW(db.WriteToFile(), EInOutError);
  // Removed first, since the check below counts every entry other than the book.
  std::filesystem::remove(dir_ / "sub");
  ExpectOldFileIntact();
}

TEST_F(FailedSave, ADatabaseTheFormatCannotHoldIsRefusedBeforeWriting) {
  TPalmPDB db(path_, false);
  // A 16-bit count would wrap to 0: refused as the record is set, the database unchanged.
  db.SetRecord(65535, "x");
  EXPECT_THROW(db.SetRecord(65536, "x"), EInvalidPalmDatabase);
  // Appending to a full list is refused in the same way as naming number 65536.
  EXPECT_THROW(db.SetRecord(0, "x"), EInvalidPalmDatabase);
  EXPECT_EQ(db.RecordCount(), 65535);
  db.WriteToFile();
  // Of the 65535 records only the last has data, a single byte; the others add just their list
  // entries.
  EXPECT_EQ(ReadFileBytes(path_).size(), 78u + 8 * 65535 + 1);
  const std::string written = ReadFileBytes(path_);
  TPalmPDB unfilled(path_, true);  // records read from the file hold no data to write
  // Refused rather than written as empty records, which would wipe the text of the book at that
  // path.
  EXPECT_THROW(unfilled.WriteToFile(), EInvalidPalmDatabase);
  EXPECT_EQ(ReadFileBytes(path_), written);
}

}  // namespace
