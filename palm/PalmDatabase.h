#pragma once
// Palm database files (.pdb/.prc): the 78-byte header, the record list and the records.
// All multi-byte fields are big-endian. Reading and writing are not symmetric: the writer
// composes a fresh header in which most fields are constants.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/Exception.h"

namespace qm {

class EInvalidPalmDatabase : public Exception {
 public:
  using Exception::Exception;
};

// Days since 1899-12-30 00:00; the fraction is the time of day.
using TDateTime = double;

// What a stored date counts from: this program's seconds from 1970, or the seconds from 1904
// that handhelds and other converters write.
enum class TDateCount { From1970, From1904 };

// The most records a database holds: its count is a 16-bit field.
constexpr int kMaxPalmRecords = 65535;

// The database name in bytes, without the zero byte that always follows it in its 32-byte field.
inline constexpr size_t kDatabaseNameLength = 31;

// File layout of the header (78 bytes):
struct TPDBHeader {
  std::string Name;                //  0, 32: up to the first zero byte
  bool ReadOnly = false;           // 32,  2: attribute 0x0002
  bool Dirty = false;              //         attribute 0x0004
  bool Backup = false;             //         attribute 0x0008
  bool Overwrite = false;          //         attribute 0x0010
  bool ForceReset = false;         //         attribute 0x0020
  bool NoBeam = false;             //         attribute 0x0040
  int32_t Version = 0;             // 34,  2
  TDateTime CreationDate = 0;      // 36,  4: seconds from 1970 in local time
  TDateTime ModificationDate = 0;  // 40, 4
  TDateTime BackupDate = 0;        // 44,  4
  int32_t ModificationNumber = 0;  // 48, 4
  int32_t AppInfoID = 0;           // 52,  4
  int32_t SortInfoID = 0;          // 56,  4
  std::string Type;                // 60,  4
  std::string Creator;             // 64,  4
  int32_t UniqueIDSeed = 0;        // 68,  4
  int32_t NextRecordListID = 0;    // 72,  4
  int32_t NumRecords = 0;          // 76,  2: list entries that follow
  // The counts the file's creation and modification dates used, kept for writing them anew.
  TDateCount CreationDateCount = TDateCount::From1970;
  TDateCount ModificationDateCount = TDateCount::From1970;
};

constexpr int kPDBHeaderSize = 78;
constexpr int kPDBRecordEntrySize = 8;

// The attribute word the six flags give (every other bit 0), and the reverse.
uint16_t HeaderAttributes(const TPDBHeader& header);
void SetHeaderAttributes(TPDBHeader& header, uint16_t attributes);

// A stored value of 2085805696 or more (a 1970 count past 2036, which no file of ours holds
// before then) counts from 1904.
TDateCount DateCountOf(uint32_t stored);
// The two date conversions, the first by the count DateCountOf gives.
TDateTime PalmDateToDateTime(uint32_t stored);
uint32_t DateTimeToPalmDate(TDateTime value, TDateCount count = TDateCount::From1970);
// The local clock as a date-time value.
TDateTime NowAsDateTime();

// Decodes a 78-byte header block (reading column).
TPDBHeader DecodeHeader(std::string_view block);
// Encodes the header that the writer writes: name, flags, the clock as creation and
// modification dates in the counts the header's dates used, and the record count; the rest
// constant.
std::string EncodeHeader(const TPDBHeader& header, uint16_t record_count);
// The 8-byte list entry of a record that starts at `offset`.
void PutRecordEntry(std::string& out, uint32_t offset, uint8_t attributes,
                    const std::array<uint8_t, 3>& unique_id);

// Whether a file's bytes are a Palm database, whatever its name says: the header is whole, its
// type and creator are printable text, the record list its count gives fits the file, and every
// record starts after the list and inside the file. Empty when they are; else why not, in a few
// words ("its type and creator are not printable text"). `start` holds the file's first bytes,
// the header and its record list at least where the file is that long (PalmFileStart reads
// them); `file_size` is the whole file's. The kind of e-book is not judged here.
std::string PalmDatabaseProblem(std::string_view start, uint64_t file_size);
// How many bytes from the start of a file PalmDatabaseProblem needs, once the header is read.
size_t PalmDatabaseStartLength(std::string_view header);

// One entry of the record list.
class TPDBRecordHeader {
 public:
  // Raises EInvalidPalmDatabase "Invalid Palm database: record headers corrupt" for a
  // negative offset or size.
  TPDBRecordHeader(int32_t offset, int32_t size);

  int32_t Offset = 0;
  uint8_t Attributes = 0;             // low four bits; written to the high four of the entry byte
  std::array<uint8_t, 3> UniqueID{};  // most significant byte first
  int32_t Size = 0;                   // negative only when derived from offsets that do not ascend
  std::optional<std::string> Data;    // new content between SetRecord and WriteToFile
};

// Consecutive records read together: record i of the run is Record(i), 0 = the first.
struct TRecordRun {
  std::string Bytes;          // the records one after another
  std::vector<size_t> Start;  // per record, where it begins in Bytes
  std::vector<size_t> Size;

  size_t Count() const { return Start.size(); }
  std::string_view Record(size_t i) const {
    return std::string_view(Bytes).substr(Start[i], Size[i]);
  }
};

class TPalmDatabase {
 public:
  TPalmDatabase(const std::string& path, bool read_now);
  ~TPalmDatabase() = default;

  void SetFileName(const std::string& path) { FileName = path; }
  void ReadHeader();

  static uint32_t SwapLong(uint32_t value);

  TPDBHeader Header;
  int32_t FileSize = 0;
  std::string FileName;
  // Whether writing a new file waits for the disk; a file that replaces another always does.
  // Only a copy whose source survives may do without.
  bool SyncOnWrite = true;
};

class TPalmPDB : public TPalmDatabase {
 public:
  TPalmPDB(const std::string& path, bool read_now);
  ~TPalmPDB();

  void ReadRecordList();
  void ClearRecords();
  // The record (1 = first) as the file holds it; never looks at Data.
  std::string ReadRecord(int number) const;
  // Records first to first + count - 1 with the file opened once, every one checked as
  // ReadRecord checks it before any is read. `visit` receives each in turn, in a buffer it may
  // change but must not keep.
  void VisitRecords(int first, int count, const std::function<void(char*, size_t)>& visit) const;
  TRecordRun ReadRecords(int first, int count) const;
  // Number 0 appends. Lays out every offset again. EInvalidPalmDatabase for a number past the
  // most records a database holds, before anything changes.
  void SetRecord(int number, std::string data);
  // SetRecord without the layout, for a database built record by record: LayOutOffsets (which
  // WriteToFile runs) then lays out every offset once.
  void PutRecord(int number, std::string data);
  void LayOutOffsets();
  void SetRecordAttributes(int number, uint8_t attributes, const std::array<uint8_t, 3>& unique_id);
  // Writes the whole database through a temporary file renamed over FileName.
  void WriteToFile();

  int RecordCount() const { return static_cast<int>(Records.size()); }

  std::vector<TPDBRecordHeader> Records;

 private:
  friend class TRecordReader;
  // The record, once its size and place fit a file of `file_size` bytes.
  const TPDBRecordHeader& CheckedRecord(int number, int64_t file_size) const;
};

class TReadOnlyFile;

// A database's records read from its file opened once; Read may run on several threads at once.
class TRecordReader {
 public:
  // Checks records first to first + count - 1 as ReadRecord checks them, before any is read.
  TRecordReader(const TPalmPDB& db, int first, int count);
  ~TRecordReader();
  // `count` of the checked records from `first`, into `run`, whose memory is used again.
  void Read(int first, int count, TRecordRun& run) const;

 private:
  const TPalmPDB& db_;
  std::unique_ptr<TReadOnlyFile> file_;
  int first_;
  int64_t end_;
};

}  // namespace qm
