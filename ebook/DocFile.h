#pragma once
// An e-book in memory: its kind, its text and its bookmarks. Doc books are read and written;
// Peanut Press, eReader, zTXT and Mobipocket books are read, and saved as Doc books.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ebook/DocCodec.h"
#include "ebook/TextConvert.h"
#include "palm/PalmDatabase.h"

namespace qm {

class EInvalidDocFile : public Exception {
 public:
  using Exception::Exception;
};

// Receives display text piece by piece; a piece lives only for the call.
using TTextSink = std::function<void(std::string_view piece)>;

// Receives display text piece by piece with whether the piece is ASCII.
using TTextBlockSink = std::function<void(std::string_view piece, bool ascii)>;

// A percentage, once per text record saved.
using TProgressProc = std::function<void(int32_t percent)>;

// Peanut: the 202-byte (or any other but 132-byte) header of Peanut Press's Makebook, its text
// masked; EReader: the 132-byte header of Dropbook and calibre.
enum class TDocKind { None, Doc, Peanut, EReader, ZText, Mobi };
// The kind that type and creator name, compared with a to z turned into capitals: any creator
// of type "TEXt" is a Doc e-book's; "PNRd" "PPrs" is Peanut (EReader is told by its header).
TDocKind DocKindOf(const std::string& type, const std::string& creator);
// "doc", "peanut", "ereader", "ztxt", "mobi".
const char* DocKindName(TDocKind kind);

// Bookmark record layout (20 bytes):
struct TBookmark {
  TBookmark(std::string name, int32_t position) : Name(std::move(name)), Position(position) {}
  std::string Name;            //  0, 16: up to the first zero byte
  int32_t Position = 0;        // display position (line break = 2)
  int32_t StoredPosition = 0;  // 16,  4: position in the stored text
};

constexpr int kBookmarkRecordSize = 20;
constexpr int kBookmarkNameSize = 16;

// The 20-byte record of a bookmark, and the bookmark a record holds.
std::string EncodeBookmarkRecord(const TBookmark& bookmark);
TBookmark DecodeBookmarkRecord(std::string_view record);

// Doc header record layout (16 bytes written; bytes past 15 ignored on reading):
//  0, 2: compression (1 plain, 2 compressed; reading tests bit 1 of byte 1)
//  2, 2: spare
//  4, 4: stored text length
//  8, 2: text record count (Peanut Press: count + 1)
// 10, 2: record size (4096)
// 12, 4: reading position (0)
std::string EncodeDocHeaderRecord(bool compressed, uint32_t text_length, uint16_t text_records);

// Text records for a stored text (an empty one is saved as one space).
constexpr uint64_t TextRecordsFor(uint64_t stored_length) {
  return stored_length == 0 ? 1 : (stored_length + kDocRecordSize - 1) / kDocRecordSize;
}
// The longest stored text a Doc e-book holds: every record but the header record full of text.
constexpr uint64_t kMaxDocTextLength = uint64_t{kMaxPalmRecords - 1} * kDocRecordSize;
// EInvalidDocFile, with the limit in its message, when a stored text of that length and that
// many bookmarks need more records than a database holds.
void CheckDocRecordCount(uint64_t stored_length, size_t bookmarks);

class TDocFile : public TPalmPDB {
 public:
  // Opens an e-book of any kind above, by its bytes whatever its name; raises
  // EInvalidPalmDatabase, EInvalidDocFile (also for a book protected by DRM) or EInOutError. A
  // path that is no readable regular file gives EInOutError with the system's reason
  // (FileReadProblem).
  static std::unique_ptr<TDocFile> CreateFromFile(const std::string& path);
  // A new, empty document; the title is cut to 31 characters.
  static std::unique_ptr<TDocFile> CreateNew(const std::string& path, const std::string& title,
                                             bool compressed);
  ~TDocFile();

  // The whole book as display text (CR LF); EInvalidDocFile "Error reading Doc file".
  std::string ReadText();
  // ReadText's text before its line breaks become CR LF, for a reader that takes every line
  // break alike (the window's text area): a pass over the text saved. The bookmarks move to
  // their display positions all the same.
  std::string ReadTextAnyLineBreaks();
  // ReadText's text, delivered in pieces of about kTextPieceSize bytes so that no copy of the
  // whole display text is held; the bookmarks stay as they are. A Peanut Press book whose codes are
  // removed comes in one piece, as its codes may straddle records. Fails as ReadText does,
  // possibly after some pieces went out; an error of the sink reaches the caller unchanged.
  void ReadTextChunks(const TTextSink& sink) const;
  static constexpr size_t kTextPieceSize = size_t{128} << 10;
  // ReadTextChunks with pieces of `block_size` bytes or a little more where the text is
  // decoded on this thread (on one core), each with whether it is ASCII (no byte above 0x7F),
  // found in the pass that makes it. Where workers decode the text, each piece is about
  // kTextPieceSize. A failure comes after the same text ReadTextChunks gives before it.
  void ReadTextBlocks(const TTextBlockSink& sink, size_t block_size) const;
  // Saves display text as a Doc e-book to FileName.
  void SaveText(std::string_view display_text, const TProgressProc& progress = nullptr);
  // Saves text whose line breaks are already single LFs; the bookmarks' StoredPosition values
  // must already be set (CollapseLineBreaks sets them).
  void SaveStoredText(std::string stored, const TProgressProc& progress = nullptr);
  // The stored text of one text record (record number, 2 = first text record).
  std::string DecompressRecord(int number) const;

  static std::string CompressRecord(std::string_view piece) { return qm::CompressRecord(piece); }
  static std::string RemovePeanutCodes(std::string_view text) {
    return text::RemovePeanutCodes(text);
  }
  // The conversions that also move the bookmarks (see TBookmark).
  std::string ExpandLineBreaks(std::string_view text);
  void ExpandLineBreaksInPlace(std::string& text);
  // Display positions for the bookmarks, whose Position is their stored one, from where the
  // expansion put a CR.
  void MoveBookmarksToDisplay(const std::vector<int32_t>& inserted_at);
  std::string CollapseLineBreaks(std::string_view text);

  void AddBookmark(const std::string& name, int32_t position);
  void SetBookmarkPosition(int index, int32_t position);
  void DeleteBookmark(int index);
  void RenameBookmark(int index, const std::string& name);

  TDocKind Kind = TDocKind::Doc;
  // The code page the book's kind puts its text in, 0 when the kind says none (Doc books):
  // a Mobipocket book's text is converted into one.
  int TextCodePage = 0;
  bool Compressed = false;
  int32_t TextRecordCount = 0;
  int32_t RecordSize = 0;
  bool Peanut = false;  // the text carries Peanut Press (PML) codes: Peanut and EReader
  bool ShowPeanutCodes = false;
  std::vector<TBookmark> Bookmarks;

 private:
  // How the text records hold the text.
  enum class TTextCoding {
    Plain,
    PalmDoc,
    Zlib,         // each record a zlib stream (eReader)
    ZlibFlushed,  // one zlib stream flushed at each record's end (zTXT random access)
    ZlibStream,   // one zlib stream across the records (zTXT)
    Held          // read whole at opening (Mobipocket)
  };

  explicit TDocFile(const std::string& path, bool read_now);
  void OpenDoc(const std::string& header);
  void OpenPeanut(const std::string& header);
  void OpenEReader(const std::string& header);
  void OpenZText(const std::string& header);
  void OpenMobi();
  // EInvalidDocFile unless records 2 to TextRecordCount + 1 are in the database.
  void RequireTextRecords() const;
  void AddIndexBookmark(std::string name, uint32_t offset);
  void ReadBookmarks();
  bool TextInRecords() const {
    return coding_ != TTextCoding::ZlibStream && coding_ != TTextCoding::Held;
  }
  // The stored text of the kinds not read a record at a time.
  std::string ReadWholeStoredText() const;
  // Removes the codes; on the first reading of an eReader book its bookmarks move with them.
  void RemoveCodesMovingBookmarks(std::string& text);
  struct TDecodedGroup;
  // How the text records are taken a group at a time, and by how many workers.
  struct TTextGroups {
    size_t records = 0;
    size_t per_record = 0;  // the text a record is taken to hold
    size_t per_group = 0;   // records
    size_t groups = 0;
    size_t threads = 0;
  };
  TTextGroups PlanTextGroups() const;
  // Decodes the text records a group at a time, on the plan's workers (none on one core), and
  // hands every group to `use` in order; display text is made only when `expand` is set.
  void DecodeTextGroups(const TTextGroups& plan, bool expand,
                        const std::function<void(const TDecodedGroup&)>& use) const;
  // Display text without workers, made straight into blocks of `block_size` bytes or a little
  // more, each ending at a group's end, with a line break that straddles records joined where
  // it falls; a failure delivers the whole groups before it first.
  void ExpandTextInBlocks(const TTextGroups& plan, size_t block_size,
                          const TTextBlockSink& deliver) const;
  // The stored text of a text record, as AppendRecordText gives it: plain text where it lies,
  // any other in `scratch`.
  std::string_view RecordText(char* record, size_t size, size_t index, std::string& scratch) const;
  // The stored text, Peanut Press codes removed unless they are to be shown.
  std::string ReadTextWithoutCodes();
  // Every text record's stored text, joined.
  // `holds_codes`, when given, is false when no text record holds a backslash.
  std::string ReadStoredText(bool* holds_codes = nullptr) const;
  // Appends the stored text of text record `index` (0 = record 2); unmasks a Peanut Press
  // record where it lies.
  void AppendRecordText(char* record, size_t size, size_t index, std::string& text) const;

  TTextCoding coding_ = TTextCoding::Plain;
  bool positions_in_markup_ = false;  // bookmark positions count the codes still
  std::string held_text_;
  uint32_t stream_length_ = 0;  // the text a zTXT book's one stream holds, as its header says
};

}  // namespace qm
