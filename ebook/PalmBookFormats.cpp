/*
 * Turns the big-endian header and index records of eReader and zTXT books into plain structs. No
 * state is kept between calls: a decoded header gives the counts and record numbers by which index
 * records can be found and handed to the other decoders.
 */
#include "ebook/PalmBookFormats.h"

#include "util/ByteReader.h"

namespace qm {

bool DecodeEReaderHeader(std::string_view record, TEReaderHeader& header) {
  if (record.size() < kEReaderHeaderFields) return false;
  TByteReader in(record);
  header.Compression = in.U16BE();
  in.Seek(12);
  // The header is itself record 0, so a first non-text record of 5 leaves records 1 to 4, four of
  // text; a field of 0 gives -1.
  header.TextRecords = int32_t{in.U16BE()} - 1;
  header.Chapters = in.U16BE();
  in.Seek(22);
  header.Links = in.U16BE();
  in.Seek(32);
  header.FirstChapter = int32_t{in.U16BE()} + 1;
  in.Seek(42);
  header.FirstLink = int32_t{in.U16BE()} + 1;
  return in.ok();
}

bool IsEReaderDrm(uint16_t compression) {
  return compression == 260 || compression == 272;
}

bool DecodeZTextHeader(std::string_view record, TZTextHeader& header) {
  if (record.size() < kZTextHeaderFields) return false;
  TByteReader in(record);
  header.Version = in.U16BE();
  header.TextRecords = in.U16BE();
  header.TextLength = in.U32BE();
  header.RecordSize = in.U16BE();
  header.Bookmarks = in.U16BE();
  header.BookmarkRecord = int32_t{in.U16BE()} + 1;
  in.Seek(18);
  header.RandomAccess = (in.U8() & 0x01) != 0;
  return in.ok();
}

bool DecodeEReaderIndexRecord(std::string_view record, TIndexEntry& entry) {
  TByteReader in(record);
  entry.Offset = in.U32BE();
  // Must come before substr(4), which throws on a record shorter than 4 bytes.
  if (!in.ok()) return false;
  std::string_view name = record.substr(4);
  // With no zero byte, find gives npos and the name runs to the record's end.
  name = name.substr(0, name.find('\0'));
  const size_t first = name.find_first_not_of(' ');
  entry.Name = first == std::string_view::npos ? std::string() : std::string(name.substr(first));
  return true;
}

std::vector<TIndexEntry> DecodeZTextBookmarks(std::string_view record, int32_t count) {
  std::vector<TIndexEntry> entries;
  // A 60-byte record with a count of 5 yields two entries, its last 12 bytes ignored; a negative
  // count yields none.
  for (int32_t i = 0;
       i < count && (static_cast<size_t>(i) + 1) * kZTextBookmarkSize <= record.size(); ++i) {
    TByteReader in(record.substr(static_cast<size_t>(i) * kZTextBookmarkSize, kZTextBookmarkSize));
    TIndexEntry entry;
    entry.Offset = in.U32BE();
    entry.Name = in.ZeroTerminated(kZTextBookmarkSize - 4);
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace qm
