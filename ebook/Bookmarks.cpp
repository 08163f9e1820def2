// Bookmarks of a Doc e-book: their records, the list operations, and their positions moved
// across the two line-break conversions.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "ebook/DocFile.h"
#include "util/ByteReader.h"

namespace qm {

namespace {

// How many of the ascending `positions` lie before `position`.
int32_t CountBefore(const std::vector<int32_t>& positions, int32_t position) {
  return static_cast<int32_t>(std::lower_bound(positions.begin(), positions.end(), position) -
                              positions.begin());
}

std::string UpToFirstZero(const std::string& name) {
  return name.substr(0, name.find('\0'));
}

}  // namespace

std::string EncodeBookmarkRecord(const TBookmark& bookmark) {
  std::string out;
  out.reserve(kBookmarkRecordSize);
  const std::string_view name = std::string_view(bookmark.Name).substr(0, kBookmarkNameSize);
  out.append(name);
  out.append(kBookmarkNameSize - name.size(), '\0');
  PutU32BE(out, static_cast<uint32_t>(bookmark.StoredPosition));
  return out;
}

TBookmark DecodeBookmarkRecord(std::string_view record) {
  TByteReader in(record);
  std::string name = in.ZeroTerminated(kBookmarkNameSize);
  const int32_t position = static_cast<int32_t>(in.U32BE());
  if (!in.ok()) throw EInvalidDocFile("Error reading Doc file");
  return TBookmark(std::move(name), position);
}

// A record after the text records that is too short to hold a bookmark is skipped: it is no
// bookmark, and refusing the whole book for it would lose the text.
void TDocFile::ReadBookmarks() {
  const int32_t first = TextRecordCount + 2;
  const TRecordRun run = ReadRecords(first, Header.NumRecords - first + 1);
  for (size_t i = 0; i < run.Count(); ++i) {
    const std::string_view record = run.Record(i);
    if (record.size() < static_cast<size_t>(kBookmarkRecordSize)) continue;
    Bookmarks.push_back(DecodeBookmarkRecord(record));
  }
}

std::string TDocFile::ExpandLineBreaks(std::string_view text) {
  std::string display(text);
  ExpandLineBreaksInPlace(display);
  return display;
}

void TDocFile::ExpandLineBreaksInPlace(std::string& text) {
  std::vector<int32_t> inserted_at;
  text::ExpandLineBreaksInPlace(text, Bookmarks.empty() ? nullptr : &inserted_at);
  MoveBookmarksToDisplay(inserted_at);
}

void TDocFile::MoveBookmarksToDisplay(const std::vector<int32_t>& inserted_at) {
  for (TBookmark& b : Bookmarks) {
    b.StoredPosition = b.Position;
    // Summed in 64 bits: a damaged record may hold a position near the top of the range.
    const int64_t moved = int64_t{b.StoredPosition} + CountBefore(inserted_at, b.StoredPosition);
    b.Position = static_cast<int32_t>(std::min<int64_t>(moved, INT32_MAX));
  }
}

std::string TDocFile::CollapseLineBreaks(std::string_view text) {
  std::vector<int32_t> removed_at;
  std::string stored = text::CollapseLineBreaks(text, &removed_at);
  for (TBookmark& b : Bookmarks)
    b.StoredPosition = b.Position - CountBefore(removed_at, b.Position);
  return stored;
}

void TDocFile::AddBookmark(const std::string& name, int32_t position) {
  Bookmarks.emplace_back(UpToFirstZero(name), position);
}

void TDocFile::SetBookmarkPosition(int index, int32_t position) {
  if (index < 0 || index >= static_cast<int>(Bookmarks.size())) ThrowListIndexError(index);
  Bookmarks[static_cast<size_t>(index)].Position = position;
}

void TDocFile::DeleteBookmark(int index) {
  if (index < 0 || index >= static_cast<int>(Bookmarks.size())) ThrowListIndexError(index);
  Bookmarks.erase(Bookmarks.begin() + index);
}

void TDocFile::RenameBookmark(int index, const std::string& name) {
  if (index < 0 || index >= static_cast<int>(Bookmarks.size())) ThrowListIndexError(index);
  Bookmarks[static_cast<size_t>(index)].Name = name;
}

}  // namespace qm
