/*
 * Reads and writes Palm database files, whose record list gives where records start but not how
 * long they are, so a size comes from the next offset or the end of the file. Opening decodes the
 * header, then the list; contents stay on disk, and later reads open the file again and check
 * entries against its present size. ReadRecords and VisitRecords go through TRecordReader, which
 * checks a whole range first and then joins neighbouring records into one read. New contents wait
 * in Data until WriteToFile lays out the offsets, checks the total, writes everything and drops
 * them. Record numbers start at 1, indexes into Records at 0.
 */
#include "palm/PalmDatabase.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <ctime>

#include "util/ByteReader.h"
#include "util/Calendar.h"
#include "util/ReadOnlyFile.h"
#include "util/SafeFile.h"

namespace qm {

namespace {

// Added to a 1970 count, this gives seconds since 1899-12-30, the zero day of TDateTime.
constexpr uint32_t kSecondsFrom1899To1970 = 2209161600u;  // 25569 days
constexpr double kSecondsPerDay = 86400.0;
// Exactly 2^32 - kSecondsFrom1899To1970: from this value on, the sum in PalmDateToDateTime would
// no longer fit 32 bits.
constexpr uint32_t kFirst1904Count = 2085805696u;
// Two days to 1900-01-01, then four years of 365 days, as 1900 was no leap year.
constexpr int32_t kDaysFrom1899To1904 = 1462;

const char kHeaderCorrupt[] = "Invalid Palm database: record headers corrupt";

// Ties a flag of the header to its bit, so that one table serves both directions and they cannot
// drift apart.
struct TAttributeBit {
  bool TPDBHeader::*flag;
  uint16_t bit;
};
constexpr TAttributeBit kAttributeBits[] = {
    {&TPDBHeader::ReadOnly, 0x0002},   {&TPDBHeader::Dirty, 0x0004},
    {&TPDBHeader::Backup, 0x0008},     {&TPDBHeader::Overwrite, 0x0010},
    {&TPDBHeader::ForceReset, 0x0020}, {&TPDBHeader::NoBeam, 0x0040},
};

[[noreturn]] void ThrowReadError(const std::string& path, const std::string& reason) {
  throw EInOutError("Cannot read file \"" + path + "\": " + reason);
}

// Appends exactly `width` bytes: longer text is cut, shorter text is filled with zero bytes. Text
// that fills the width gets no zero byte after it, so a caller that needs one must shorten the
// text first.
void PutFixedText(std::string& out, const std::string& text, size_t width) {
  const std::string_view kept = std::string_view(text).substr(0, width);
  out.append(kept);
  out.append(width - kept.size(), '\0');
}

}  // namespace

uint16_t HeaderAttributes(const TPDBHeader& header) {
  uint16_t attributes = 0;
  for (const auto& [flag, bit] : kAttributeBits)
    if (header.*flag) attributes |= bit;
  return attributes;
}

// Sets all six flags, clearing those whose bit is 0. Bits outside the table are dropped here, so
// they do not come back from HeaderAttributes.
void SetHeaderAttributes(TPDBHeader& header, uint16_t attributes) {
  for (const auto& [flag, bit] : kAttributeBits) header.*flag = (attributes & bit) != 0;
}

TDateCount DateCountOf(uint32_t stored) {
  return stored >= kFirst1904Count ? TDateCount::From1904 : TDateCount::From1970;
}

// Whole days and the rest of the day are converted apart. For example, 129600 counts from 1970:
// 129600 + 2209161600 seconds is 25570 days and 43200 seconds, which gives 25570.5.
TDateTime PalmDateToDateTime(uint32_t stored) {
  if (DateCountOf(stored) == TDateCount::From1904)
    return kDaysFrom1899To1904 + static_cast<double>(stored / 86400) +
           static_cast<double>(stored % 86400) / kSecondsPerDay;
  // Cannot wrap: values here are below kFirst1904Count, so the largest sum is 4294967295.
  const uint32_t v = stored + kSecondsFrom1899To1970;
  return static_cast<double>(v / 86400) + static_cast<double>(v % 86400) / kSecondsPerDay;
}

// The reverse of PalmDateToDateTime, with the count chosen by the caller. 25570.5 from 1970 is day
// 1 and 43200 seconds, so 129600; from 1904 the same moment is day 24108, so 2082974400.
uint32_t DateTimeToPalmDate(TDateTime value, TDateCount count) {
  const double whole_days = std::trunc(value);
  // nearbyint rounds halves to the even neighbour, as the date arithmetic always has.
  const int64_t seconds_of_day =
      static_cast<int64_t>(std::nearbyint((value - whole_days) * kSecondsPerDay));
  // A time of day that rounds up to 86400 seconds carries into the next day through the sum below.
  const int64_t days = static_cast<int64_t>(whole_days) -
                       (count == TDateCount::From1904 ? kDaysFrom1899To1904 : kDaysFrom1899To1970);
  return static_cast<uint32_t>(days * 86400 + seconds_of_day);
}

// Takes the civil date and time of the local zone, not UTC, and turns them into days since
// 1899-12-30 plus a fraction.
TDateTime NowAsDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  const int64_t days = DaysFromCivil({local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                      static_cast<unsigned>(local.tm_mday)});
  const int seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  return static_cast<double>(days + kDaysFrom1899To1970) + seconds / kSecondsPerDay;
}

// The reads must stay in the order of the fields in the file, because each one takes up where the
// one before stopped. The values themselves are not judged here; PalmDatabaseProblem looks at
// type, creator and offsets.
TPDBHeader DecodeHeader(std::string_view block) {
  TByteReader in(block);
  TPDBHeader h;
  h.Name = in.ZeroTerminated(32);
  SetHeaderAttributes(h, in.U16BE());
  h.Version = in.U16BE();
  const uint32_t created = in.U32BE();
  const uint32_t modified = in.U32BE();
  h.CreationDate = PalmDateToDateTime(created);
  // Remembered so that EncodeHeader writes the new date in the same count as the old one.
  h.CreationDateCount = DateCountOf(created);
  h.ModificationDate = PalmDateToDateTime(modified);
  h.ModificationDateCount = DateCountOf(modified);
  h.BackupDate = PalmDateToDateTime(in.U32BE());
  h.ModificationNumber = static_cast<int32_t>(in.U32BE());
  h.AppInfoID = static_cast<int32_t>(in.U32BE());
  h.SortInfoID = static_cast<int32_t>(in.U32BE());
  h.Type = in.ZeroTerminated(4);
  h.Creator = in.ZeroTerminated(4);
  h.UniqueIDSeed = static_cast<int32_t>(in.U32BE());
  h.NextRecordListID = static_cast<int32_t>(in.U32BE());
  h.NumRecords = in.U16BE();
  // One check after the last field covers the whole block, so no half-read header is returned.
  if (!in.ok()) throw EInvalidPalmDatabase("Not a Palm database, or header corrupt");
  return h;
}

// Builds the 78 bytes in file order: 32 for the name, 2 + 2 for flags and version, 4 + 4 for the
// dates, 16 zero bytes, 4 + 4 for the codes, 8 zero bytes and 2 for the count. The record list
// must follow directly.
std::string EncodeHeader(const TPDBHeader& header, uint16_t record_count) {
  std::string out;
  out.reserve(kPDBHeaderSize);
  // Readers take the name up to its zero byte, so one is always written.
  PutFixedText(out, header.Name.substr(0, kDatabaseNameLength), 32);
  PutU16BE(out, HeaderAttributes(header));
  PutU16BE(out, 0);  // version
  PutU32BE(out, DateTimeToPalmDate(NowAsDateTime(), header.CreationDateCount));
  // The clock is read again.
  PutU32BE(out, DateTimeToPalmDate(NowAsDateTime(), header.ModificationDateCount));
  out.append(4 * 4, '\0');  // backup date, modification number, app info and sort info IDs
  out.append("TEXt");
  out.append("REAd");
  out.append(2 * 4, '\0');  // unique ID seed, next record list ID
  PutU16BE(out, record_count);
  return out;
}

// Appends 4 bytes of offset, 1 of attributes and 3 of unique ID. The low four attribute bits move
// up, so 0x04 is stored as 0x40, and the high four are dropped.
void PutRecordEntry(std::string& out, uint32_t offset, uint8_t attributes,
                    const std::array<uint8_t, 3>& unique_id) {
  PutU32BE(out, offset);
  out.push_back(static_cast<char>((attributes & 0x0F) << 4));
  out.append(reinterpret_cast<const char*>(unique_id.data()), unique_id.size());
}

namespace {

// Letters, digits, punctuation and blanks: what the type and creator codes of Palm OS are made of.
bool PrintableCode(std::string_view code) {
  // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
  // unsigned, they fail the second.
  for (const char c : code)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

}  // namespace

// Meant for two steps: with less than a header it asks for the 78 bytes, and with a header it adds
// the list. A count stored as 01 02 is 258, so the answer is 78 + 258 * 8 = 2142.
size_t PalmDatabaseStartLength(std::string_view header) {
  if (header.size() < kPDBHeaderSize) return kPDBHeaderSize;
  const size_t count = static_cast<uint8_t>(header[76]) << 8 | static_cast<uint8_t>(header[77]);
  return kPDBHeaderSize + count * kPDBRecordEntrySize;
}

// The tests run from the header outwards, and the first that fails gives the reason. Offsets are
// compared with the list's end and the file's size, not with each other, so offsets out of order
// pass here and show up as negative sizes in ReadRecordList.
std::string PalmDatabaseProblem(std::string_view start, uint64_t file_size) {
  if (file_size < kPDBHeaderSize || start.size() < kPDBHeaderSize)
    return "shorter than the 78 bytes of a Palm database header";
  if (!PrintableCode(start.substr(60, 4)) || !PrintableCode(start.substr(64, 4)))
    return "its type and creator are not printable text";
  // After the two bytes of the count the reader stands at offset 78, on the first list entry.
  TByteReader in(start.substr(76));
  const uint16_t count = in.U16BE();
  const uint64_t list_end = kPDBHeaderSize + uint64_t{count} * kPDBRecordEntrySize;
  if (list_end > file_size || list_end > start.size())
    return "its header counts " + std::to_string(count) +
           " records, whose list needs more bytes than the file's " + std::to_string(file_size);
  for (uint16_t i = 0; i < count; ++i) {
    const uint32_t offset = in.U32BE();
    in.Skip(4);
    // An offset equal to the file size is accepted: it is a last record of no bytes.
    if (offset < list_end || offset > file_size)
      return "record " + std::to_string(i + 1) + " starts at offset " + std::to_string(offset) +
             ", outside the records of a file of " + std::to_string(file_size) + " bytes";
  }
  return {};
}

// Offsets reach this as unsigned 32-bit values cast to int32_t, so one of 2^31 or more arrives
// negative and is refused here.
TPDBRecordHeader::TPDBRecordHeader(int32_t offset, int32_t size) : Offset(offset), Size(size) {
  if (offset < 0 || size < 0) throw EInvalidPalmDatabase(kHeaderCorrupt);
}

// Without read_now the file is not touched, and Header and FileSize keep their defaults, as suits
// a database about to be built.
TPalmDatabase::TPalmDatabase(const std::string& path, bool read_now) : FileName(path) {
  if (read_now) ReadHeader();
}

void TPalmDatabase::ReadHeader() {
  const char kReadError[] = "Error reading file";
  std::string block;
  {
    const TReadOnlyFile file(FileName);
    if (!file.IsOpen()) throw EInvalidPalmDatabase(kReadError);
    const int64_t size = file.Size();
    // A size that does not fit FileSize could not be described by the record list either.
    if (size < 0 || size > INT32_MAX) throw EInvalidPalmDatabase(kReadError);
    // A read may succeed and still bring fewer bytes than asked for, so the length is checked as
    // well.
    if (!file.ReadAt(0, kPDBHeaderSize, block) || block.size() < kPDBHeaderSize)
      throw EInvalidPalmDatabase(kReadError);
    FileSize = static_cast<int32_t>(size);
  }
  // Header is replaced only once the block has decoded; a failure leaves the old one.
  Header = DecodeHeader(block);
}

// Reverses the four bytes: 0x11223344 becomes 0x44332211.
uint32_t TPalmDatabase::SwapLong(uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

// The base constructor has already read the header, whose NumRecords ReadRecordList depends on.
TPalmPDB::TPalmPDB(const std::string& path, bool read_now) : TPalmDatabase(path, read_now) {
  if (read_now) ReadRecordList();
}

TPalmPDB::~TPalmPDB() {
  ClearRecords();
}

// Turns the list's offsets into Records. With offsets 100 and 160 in a file of 200 bytes, the
// sizes are 60 and 40. The new list is built aside and moved in at the end, so a failure leaves
// Records as it was.
void TPalmPDB::ReadRecordList() {
  const TReadOnlyFile file(FileName);
  if (!file.IsOpen()) ThrowReadError(FileName, SystemErrorText(errno));
  const int64_t file_size = file.Size();
  if (file_size < 0) ThrowReadError(FileName, SystemErrorText(errno));

  // One read for the whole list; the entries are then taken in turn, so a corrupt entry is
  // reported before a list that is cut short further on.
  const size_t count = Header.NumRecords > 0 ? static_cast<size_t>(Header.NumRecords) : 0;
  // No more than the file holds: a damaged count must not cost half a megabyte per open.
  const size_t after_header = static_cast<size_t>(std::max<int64_t>(file_size - kPDBHeaderSize, 0));
  std::string list;
  if (!file.ReadAt(kPDBHeaderSize, std::min(count * kPDBRecordEntrySize, after_header), list))
    ThrowReadError(FileName, SystemErrorText(errno));

  TByteReader in(list);
  std::vector<TPDBRecordHeader> records;
  records.reserve(list.size() / kPDBRecordEntrySize);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t offset = in.U32BE();
    in.Skip(4);  // attributes and unique ID are not kept
    if (!in.ok()) ThrowReadError(FileName, "the record list runs past the end of the file");
    records.emplace_back(static_cast<int32_t>(offset), 0);
    if (records.size() >= 2) {
      TPDBRecordHeader& previous = records[records.size() - 2];
      // Negative when offsets do not ascend. That is let through here, so the other records stay
      // readable; CheckedRecord refuses the record when it is asked for.
      previous.Size = records.back().Offset - previous.Offset;
    }
  }
  if (records.empty()) ThrowListIndexError(-1);  // the header counts no records
  // The last record has no successor, so it runs to the end of the file.
  records.back().Size = static_cast<int32_t>(file_size - records.back().Offset);
  Records = std::move(records);
}

void TPalmPDB::ClearRecords() {
  Records.clear();
}

namespace {

[[noreturn]] void ThrowPastTheEnd(const std::string& path, int number) {
  ThrowReadError(path, "record " + std::to_string(number) + " runs past the end of the file");
}

}  // namespace

// Every read from the file passes through here first. The returned reference points into Records
// and is good only until that vector changes.
const TPDBRecordHeader& TPalmPDB::CheckedRecord(int number, int64_t file_size) const {
  if (number < 1 || number > RecordCount()) ThrowListIndexError(number - 1);
  const TPDBRecordHeader& record = Records[static_cast<size_t>(number) - 1];
  if (record.Size < 0)
    ThrowReadError(FileName, "record " + std::to_string(number) +
                                 " has a negative size: the record offsets do not ascend");
  // Checked before reading, so a damaged offset never makes room for data the file lacks.
  if (int64_t{record.Offset} + record.Size > file_size) ThrowPastTheEnd(FileName, number);
  return record;
}

// Checks the number before opening the file, so a wrong number raises the list index error even
// when the file is gone.
std::string TPalmPDB::ReadRecord(int number) const {
  if (number < 1 || number > RecordCount()) ThrowListIndexError(number - 1);
  const TReadOnlyFile file(FileName);
  if (!file.IsOpen()) ThrowReadError(FileName, SystemErrorText(errno));
  const int64_t file_size = file.Size();
  if (file_size < 0) ThrowReadError(FileName, SystemErrorText(errno));
  const TPDBRecordHeader& record = CheckedRecord(number, file_size);
  std::string data;
  if (!file.ReadAt(record.Offset, static_cast<size_t>(record.Size), data))
    ThrowReadError(FileName, SystemErrorText(errno));
  // The size was checked a moment ago, so a short read means the file shrank in between.
  if (data.size() != static_cast<size_t>(record.Size)) ThrowPastTheEnd(FileName, number);
  return data;
}

// Groups records into runs of up to 64 KiB. Sizes of 30000, 30000 and 10000 give a run of two
// (60000 bytes), then the third alone, since 70000 exceeds 65536. A single larger record still
// forms a run of its own.
void TPalmPDB::VisitRecords(int first, int count,
                            const std::function<void(char*, size_t)>& visit) const {
  if (count <= 0) return;
  // Checks the whole range, so a bad record is reported before the first visit, and the indexing
  // of Records below stays in bounds.
  const TRecordReader reader(*this, first, count);
  // Records are read a few dozen at a time into one buffer used again and again, so a whole
  // book never sits in memory as it is stored.
  constexpr int64_t kChunk = int64_t{64} << 10;
  TRecordRun run;
  const int64_t end = int64_t{first} + count;
  for (int number = first; number < end;) {
    int last = number;
    int64_t bytes = Records[static_cast<size_t>(number) - 1].Size;
    // `last` is a number counted from 1, so Records[last] is the record after it.
    while (last + 1 < end && bytes + Records[static_cast<size_t>(last)].Size <= kChunk)
      bytes += Records[static_cast<size_t>(last++)].Size;
    reader.Read(number, last - number + 1, run);
    for (size_t i = 0; i < run.Count(); ++i) visit(run.Bytes.data() + run.Start[i], run.Size[i]);
    number = last + 1;
  }
}

TRecordRun TPalmPDB::ReadRecords(int first, int count) const {
  TRecordRun run;
  if (count > 0) TRecordReader(*this, first, count).Read(first, count, run);
  return run;
}

// Keeps a reference to `db`, which must outlive the reader, and its Records must not change
// meanwhile, because Read relies on the checks made here. A count of zero or less makes an empty
// range and checks nothing.
TRecordReader::TRecordReader(const TPalmPDB& db, int first, int count)
    : db_(db),
      file_(std::make_unique<TReadOnlyFile>(db.FileName)),
      first_(first),
      end_(int64_t{first} + std::max(count, 0)) {
  if (count <= 0) return;
  if (first < 1 || first > db.RecordCount()) ThrowListIndexError(first - 1);
  if (!file_->IsOpen()) ThrowReadError(db.FileName, SystemErrorText(errno));
  const int64_t file_size = file_->Size();
  if (file_size < 0) ThrowReadError(db.FileName, SystemErrorText(errno));
  // Ends even for a huge count: the first number past RecordCount() throws.
  for (int number = first; number < end_; ++number) db.CheckedRecord(number, file_size);
}

// Defined here because the unique_ptr needs the complete TReadOnlyFile, which the header only
// declares.
TRecordReader::~TRecordReader() = default;

// Works out the total first, so Bytes gets its final size before data goes in. Records at 100 (50
// bytes), 150 (30) and 200 (10) take two reads: 80 bytes from 100, then 10 from 200.
void TRecordReader::Read(int first, int count, TRecordRun& run) const {
  const int64_t end = int64_t{first} + count;
  // Only the range checked by the constructor may be read; an empty request inside it gives an
  // empty run.
  if (count < 0 || first < first_ || end > end_) ThrowListIndexError(first - 1);
  const auto& records = db_.Records;
  size_t total = 0;
  for (int number = first; number < end; ++number)
    total += static_cast<size_t>(records[static_cast<size_t>(number) - 1].Size);
  run.Bytes.resize(total);
  run.Start.clear();
  run.Size.clear();
  // Records that follow each other in the file come in one read.
  size_t at = 0;
  for (int number = first; number < end;) {
    const TPDBRecordHeader& head = records[static_cast<size_t>(number) - 1];
    int last = number;
    int64_t span = head.Size;
    while (last + 1 < end && records[static_cast<size_t>(last)].Offset == head.Offset + span)
      span += records[static_cast<size_t>(last++)].Size;
    const int64_t got =
        file_->ReadInto(head.Offset, static_cast<size_t>(span), run.Bytes.data() + at);
    if (got < 0) ThrowReadError(db_.FileName, SystemErrorText(errno));
    // Adds up sizes within the span, so that after a short read the error names the first record
    // not wholly there.
    for (int64_t in_span = 0; number <= last; ++number) {
      const auto size = static_cast<size_t>(records[static_cast<size_t>(number) - 1].Size);
      in_span += static_cast<int64_t>(size);
      if (in_span > got) ThrowPastTheEnd(db_.FileName, number);  // the file shrank
      run.Start.push_back(at);
      run.Size.push_back(size);
      at += size;
    }
  }
}

void TPalmPDB::SetRecord(int number, std::string data) {
  PutRecord(number, std::move(data));
  LayOutOffsets();
}

// With two records, number 5 adds three empty ones and fills the last of them. Replacing a record
// keeps its attributes and unique ID. Offsets are stale until LayOutOffsets runs.
void TPalmPDB::PutRecord(int number, std::string data) {
  if (number < 0) ThrowListIndexError(number);
  if (number > kMaxPalmRecords || (number == 0 && RecordCount() >= kMaxPalmRecords))
    throw EInvalidPalmDatabase("Invalid Palm database: more than 65535 records");
  if (number == 0) {
    Records.emplace_back(0, 0);
    number = RecordCount();
  }
  while (RecordCount() < number) Records.emplace_back(0, 0);

  TPDBRecordHeader& record = Records[static_cast<size_t>(number) - 1];
  // Must come before the move, which leaves `data` without its known size.
  record.Size = static_cast<int32_t>(data.size());
  record.Data = std::move(data);
}

// The first record starts right behind the list: two records of 100 and 50 bytes start at 78 + 16
// = 94 and at 194.
void TPalmPDB::LayOutOffsets() {
  // Laid out in 64 bits; WriteToFile refuses a database whose offsets do not fit.
  int64_t offset = kPDBHeaderSize + int64_t{kPDBRecordEntrySize} * RecordCount();
  for (TPDBRecordHeader& r : Records) {
    r.Offset = static_cast<int32_t>(std::min<int64_t>(offset, INT32_MAX));
    offset += r.Size;
  }
}

// A number outside the list is ignored without an error, unlike in PutRecord, so the record has to
// exist first.
void TPalmPDB::SetRecordAttributes(int number, uint8_t attributes,
                                   const std::array<uint8_t, 3>& unique_id) {
  if (number < 1 || number > RecordCount()) return;
  TPDBRecordHeader& record = Records[static_cast<size_t>(number) - 1];
  record.Attributes = attributes;
  record.UniqueID = unique_id;
}

void TPalmPDB::WriteToFile() {
  // Everything is checked before a byte is written: a database the format cannot describe
  // would otherwise be written with a count or offsets cut short.
  if (Records.size() > kMaxPalmRecords)
    throw EInvalidPalmDatabase("Invalid Palm database: more than 65535 records");
  LayOutOffsets();
  int64_t total = kPDBHeaderSize + int64_t{kPDBRecordEntrySize} * RecordCount();
  for (size_t i = 0; i < Records.size(); ++i) {
    const TPDBRecordHeader& r = Records[i];
    // Records loaded from a file have a size but no Data, so each one that is not empty must be
    // set anew before writing.
    if (r.Size > 0 && !r.Data)
      throw EInvalidPalmDatabase("Invalid Palm database: record " + std::to_string(i + 1) +
                                 " has no data to write");
    total += r.Size;
  }
  // This limit also means that LayOutOffsets clamped no offset, since none lies beyond the total.
  if (total > INT32_MAX) throw EInvalidPalmDatabase("Invalid Palm database: too large to write");

  std::string bytes = EncodeHeader(Header, static_cast<uint16_t>(Records.size()));
  bytes.reserve(static_cast<size_t>(total));
  for (const TPDBRecordHeader& r : Records)
    PutRecordEntry(bytes, static_cast<uint32_t>(r.Offset), r.Attributes, r.UniqueID);
  for (const TPDBRecordHeader& r : Records)
    if (r.Data) bytes.append(*r.Data, 0, static_cast<size_t>(r.Size));

  WriteFileAtomically(FileName, bytes, SyncOnWrite);
  FileSize = static_cast<int32_t>(bytes.size());
  // Only after the write has succeeded: if it throws, the contents are still here for another try.
  // From now on ReadRecord finds them in the file.
  for (TPDBRecordHeader& r : Records) r.Data.reset();
}

}  // namespace qm
