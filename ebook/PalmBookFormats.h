#pragma once
// The header and index records of the Palm e-book kinds other than Doc: eReader books as
// Dropbook and calibre write them (a 132-byte header record) and Weasel Reader's zTXT books.
// Record numbers here count from 1, as everywhere in this program; the formats' own fields
// count from 0 and are converted on decoding.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// eReader header record (132 bytes); the fields read here:
//  0, 2: compression: 2 PalmDOC, 10 zlib; 260 and 272 mark DRM
// 12, 2: first non-text record (from 0): the text records come before it
// 14, 2: chapter index records
// 22, 2: link anchor records
// 32, 2: first chapter index record (from 0)
// 42, 2: first link anchor record (from 0)
constexpr size_t kEReaderHeaderSize = 132;
constexpr size_t kEReaderHeaderFields = 44;
constexpr uint16_t kEReaderPalmDoc = 2;
constexpr uint16_t kEReaderZlib = 10;

struct TEReaderHeader {
  uint16_t Compression = 0;
  int32_t TextRecords = 0;  // may be 0 or negative in a damaged book
  int32_t Chapters = 0;
  int32_t FirstChapter = 0;  // record number
  int32_t Links = 0;
  int32_t FirstLink = 0;
};

// The header's fields; false when the record is shorter than they need.
bool DecodeEReaderHeader(std::string_view record, TEReaderHeader& header);
bool IsEReaderDrm(uint16_t compression);

// zTXT header record (32 bytes from version 1.44, 20 before); the fields read here:
//  0, 2: version (0x012C for 1.44)
//  2, 2: text records
//  4, 4: length of the text
//  8, 2: what each text record inflates to (8192), but the last
// 10, 2: bookmarks
// 12, 2: bookmark record (from 0)
// 18, 1: flags, bit 0: random access (every record starts after a full flush)
constexpr size_t kZTextHeaderFields = 19;

struct TZTextHeader {
  uint16_t Version = 0;
  int32_t TextRecords = 0;
  uint32_t TextLength = 0;
  uint16_t RecordSize = 0;
  int32_t Bookmarks = 0;
  int32_t BookmarkRecord = 0;  // record number
  bool RandomAccess = false;
};

bool DecodeZTextHeader(std::string_view record, TZTextHeader& header);

// A named place in a book's stored text, as an index record gives it.
struct TIndexEntry {
  std::string Name;
  uint32_t Offset = 0;
};

// An eReader chapter or link record: the 4-byte offset into the marked-up text, then the name
// up to a zero byte; the spaces that indent a sub-chapter are dropped. False when the record is
// shorter than its offset.
bool DecodeEReaderIndexRecord(std::string_view record, TIndexEntry& entry);

// A zTXT bookmark record: `count` entries of a 4-byte offset and a 20-byte name, as many as
// the record holds.
constexpr size_t kZTextBookmarkSize = 24;
std::vector<TIndexEntry> DecodeZTextBookmarks(std::string_view record, int32_t count);

}  // namespace qm
