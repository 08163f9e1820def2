#include "ebook/DocFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "ebook/Inflate.h"
#include "ebook/MobiBook.h"
#include "ebook/PalmBookFormats.h"
#include "util/Ascii.h"
#include "util/ByteReader.h"
#include "util/OrderedWork.h"
#include "util/SafeFile.h"

namespace qm {

namespace {

constexpr uint8_t kDirtyAttribute = 0x04;
constexpr uint32_t kFirstUniqueID = 0x6FA000;
constexpr uint8_t kPeanutMask = 0xA5;
constexpr int32_t kPeanutRecordSize = 4096;
constexpr size_t kTitleLength = kDatabaseNameLength;

const char kErrorReadingDoc[] = "Error reading Doc file";
constexpr int32_t kEReaderRecordSize = 8192;

[[noreturn]] void Damaged(const std::string& why) {
  throw EInvalidDocFile(std::string(kErrorReadingDoc) + ": " + why);
}

std::array<uint8_t, 3> UniqueIDOf(uint32_t id) {
  return {static_cast<uint8_t>(id >> 16), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id)};
}

// Bytes written through a pointer into room asked for beforehand: the memory is neither
// filled first nor, until it is written, backed by pages.
class TWrittenBuffer {
 public:
  // Memory for `bytes` in all, taken once: each growth would touch fresh pages again, and a
  // page's first touch costs more than the writing of its bytes.
  void Reserve(size_t bytes) {
    if (capacity_ < bytes) Grow(bytes);
  }
  char* Room(size_t bytes) {
    if (capacity_ - used_ < bytes) Grow(used_ + bytes);
    return data_.get() + used_;
  }
  void Append(std::string_view bytes) {
    std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  void EndAt(const char* end) { used_ = static_cast<size_t>(end - data_.get()); }
  void Clear() { used_ = 0; }
  size_t Size() const { return used_; }
  std::string_view View(size_t from = 0) const { return {data_.get() + from, used_ - from}; }

 private:
  void Grow(size_t needed) {
    const size_t capacity = std::max(needed, capacity_ + capacity_ / 2);
    auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
    if (used_ > 0) std::memcpy(bigger.get(), data_.get(), used_);
    data_ = std::move(bigger);
    capacity_ = capacity;
  }

  std::unique_ptr<char[]> data_;
  size_t capacity_ = 0;
  size_t used_ = 0;
};

// Appends the display text of `stored` that is already certain to `out`.
void AppendDisplayText(text::TLineBreakExpander& expander, std::string_view stored,
                       TWrittenBuffer& out) {
  out.EndAt(expander.Append(stored, out.Room(text::TLineBreakExpander::Room(stored.size()))));
}

void Unmask(char* record, size_t size) {
  for (size_t i = 0; i < size; ++i) record[i] = static_cast<char>(record[i] ^ kPeanutMask);
}

// The percentage after `done` of `total` records, halves to the even neighbour.
int32_t ProgressPercent(size_t done, size_t total) {
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(done) / total * 100.0));
}

}  // namespace

TDocKind DocKindOf(const std::string& type, const std::string& creator) {
  const std::string t = UpperAscii(type);
  const std::string c = UpperAscii(creator);
  if (t == "TEXT") return TDocKind::Doc;
  if (t == "PNRD" && c == "PPRS") return TDocKind::Peanut;
  if (t == "ZTXT" && c == "GPLM") return TDocKind::ZText;
  if (t == "BOOK" && c == "MOBI") return TDocKind::Mobi;
  return TDocKind::None;
}

const char* DocKindName(TDocKind kind) {
  switch (kind) {
    case TDocKind::Doc:
      return "doc";
    case TDocKind::Peanut:
      return "peanut";
    case TDocKind::EReader:
      return "ereader";
    case TDocKind::ZText:
      return "ztxt";
    case TDocKind::Mobi:
      return "mobi";
    case TDocKind::None:
      break;
  }
  return "none";
}

std::string EncodeDocHeaderRecord(bool compressed, uint32_t text_length, uint16_t text_records) {
  std::string out;
  PutU16BE(out, compressed ? 2 : 1);
  PutU16BE(out, 0);
  PutU32BE(out, text_length);
  PutU16BE(out, text_records);
  PutU16BE(out, static_cast<uint16_t>(kDocRecordSize));
  PutU32BE(out, 0);
  return out;
}

TDocFile::TDocFile(const std::string& path, bool read_now) : TPalmPDB(path, read_now) {}

TDocFile::~TDocFile() = default;

std::unique_ptr<TDocFile> TDocFile::CreateFromFile(const std::string& path) {
  // A path that is no readable file says why; only what could be read is judged as a book.
  if (const std::string problem = FileReadProblem(path); !problem.empty())
    throw EInOutError("Cannot open file \"" + path + "\": " + problem);
  std::unique_ptr<TDocFile> doc;
  try {
    doc.reset(new TDocFile(path, true));
  } catch (const std::exception&) {
    throw EInvalidPalmDatabase("Not a Palm database or database corrupt");
  }

  const TDocKind kind = DocKindOf(doc->Header.Type, doc->Header.Creator);
  if (kind == TDocKind::None) throw EInvalidDocFile("Not a valid Doc file");
  doc->Kind = kind;
  if (kind == TDocKind::Mobi) {
    doc->OpenMobi();
    return doc;
  }
  const std::string header = doc->ReadRecord(1);
  if (kind == TDocKind::Doc)
    doc->OpenDoc(header);
  else if (kind == TDocKind::ZText)
    doc->OpenZText(header);
  else if (header.size() == kEReaderHeaderSize)
    doc->OpenEReader(header);
  else
    doc->OpenPeanut(header);
  return doc;
}

// A header record too short for the fields the kind uses is damaged: reading zeros in their
// place would take text records for bookmarks, or the other way round.
void TDocFile::OpenDoc(const std::string& header) {
  TByteReader in(header);
  in.Skip(1);
  Compressed = (in.U8() & 0x02) != 0;
  in.Seek(8);
  TextRecordCount = in.U16BE();
  RecordSize = in.U16BE();
  if (!in.ok()) throw EInvalidDocFile(kErrorReadingDoc);
  ReadBookmarks();
}

void TDocFile::OpenPeanut(const std::string& header) {
  TByteReader in(header);
  in.Skip(1);
  Compressed = (in.U8() & 0x02) != 0;
  in.Seek(8);
  TextRecordCount = int32_t{in.U16BE()} - 1;
  if (!in.ok()) throw EInvalidDocFile(kErrorReadingDoc);
  // Every Peanut Press book has text: a count of none is damage, not an empty book.
  if (TextRecordCount <= 0)
    Damaged("the header counts " + std::to_string(TextRecordCount) + " text records");
  Peanut = true;
  RecordSize = kPeanutRecordSize;
}

void TDocFile::RequireTextRecords() const {
  if (TextRecordCount <= 0)
    Damaged("the header counts " + std::to_string(TextRecordCount) + " text records");
  if (TextRecordCount > RecordCount() - 1)
    Damaged("the header counts " + std::to_string(TextRecordCount) + " text records, but only " +
            std::to_string(RecordCount() - 1) + " records follow it");
}

void TDocFile::AddIndexBookmark(std::string name, uint32_t offset) {
  Bookmarks.emplace_back(std::move(name),
                         static_cast<int32_t>(std::min<uint32_t>(offset, INT32_MAX)));
}

void TDocFile::OpenEReader(const std::string& header) {
  Kind = TDocKind::EReader;
  TEReaderHeader h;
  if (!DecodeEReaderHeader(header, h)) throw EInvalidDocFile(kErrorReadingDoc);
  if (IsEReaderDrm(h.Compression))
    throw EInvalidDocFile("The eReader book is protected by DRM (copy protection, compression " +
                          std::to_string(h.Compression) + ") and cannot be opened");
  if (h.Compression != kEReaderPalmDoc && h.Compression != kEReaderZlib)
    Damaged("eReader compression " + std::to_string(h.Compression) + " is unknown");
  Peanut = true;
  Compressed = true;
  coding_ = h.Compression == kEReaderZlib ? TTextCoding::Zlib : TTextCoding::PalmDoc;
  TextRecordCount = h.TextRecords;
  RecordSize = kEReaderRecordSize;
  RequireTextRecords();
  // Chapters and link anchors name places in the marked-up text; records the header places
  // outside the database, or on the header or text, are none of them.
  const auto read_index = [&](int32_t first, int32_t count) {
    for (int32_t number = std::max(first, TextRecordCount + 2);
         number < first + count && number <= RecordCount(); ++number) {
      TIndexEntry entry;
      if (DecodeEReaderIndexRecord(ReadRecord(number), entry))
        AddIndexBookmark(std::move(entry.Name), entry.Offset);
    }
  };
  read_index(h.FirstChapter, h.Chapters);
  read_index(h.FirstLink, h.Links);
  positions_in_markup_ = !Bookmarks.empty();
}

void TDocFile::OpenZText(const std::string& header) {
  TZTextHeader h;
  if (!DecodeZTextHeader(header, h)) throw EInvalidDocFile(kErrorReadingDoc);
  Compressed = true;
  coding_ = h.RandomAccess ? TTextCoding::ZlibFlushed : TTextCoding::ZlibStream;
  stream_length_ = h.TextLength;
  TextRecordCount = h.TextRecords;
  RecordSize = h.RecordSize;
  RequireTextRecords();
  if (h.Bookmarks > 0 && h.BookmarkRecord > TextRecordCount + 1 &&
      h.BookmarkRecord <= RecordCount())
    for (TIndexEntry& entry : DecodeZTextBookmarks(ReadRecord(h.BookmarkRecord), h.Bookmarks))
      AddIndexBookmark(std::move(entry.Name), entry.Offset);
}

void TDocFile::OpenMobi() {
  TMobiBook book = ReadMobiFile(FileName);
  // The PalmDOC header that starts record 1: compression (1 none) and the text records.
  const std::string header = ReadRecord(1);
  TByteReader in(header);
  Compressed = in.U16BE() != 1;
  in.Seek(8);
  TextRecordCount = in.U16BE();
  if (!book.Title.empty()) Header.Name = std::move(book.Title);
  TextCodePage = book.CodePage;
  RecordSize = static_cast<int32_t>(kDocRecordSize);
  coding_ = TTextCoding::Held;
  held_text_ = std::move(book.Text);
}

std::unique_ptr<TDocFile> TDocFile::CreateNew(const std::string& path, const std::string& title,
                                              bool compressed) {
  std::unique_ptr<TDocFile> doc(new TDocFile(path, false));
  doc->Header.Name = title.substr(0, kTitleLength);
  doc->Header.Type = "TEXt";
  doc->Header.Creator = "REAd";
  doc->Header.Backup = true;
  doc->Compressed = compressed;
  return doc;
}

std::string TDocFile::DecompressRecord(int number) const {
  std::string record = ReadRecord(number);
  std::string text;
  AppendRecordText(record.data(), record.size(), static_cast<size_t>(std::max(number - 2, 0)),
                   text);
  return text;
}

void TDocFile::AppendRecordText(char* record, size_t size, size_t index, std::string& text) const {
  const std::string_view bytes(record, size);
  const size_t record_size = RecordSize > 0 ? static_cast<size_t>(RecordSize) : kDocRecordSize;
  if (coding_ == TTextCoding::Zlib) {
    const TInflated z = InflateRecord(bytes, TDeflateForm::Zlib, text, record_size);
    if (!z.Sound || !z.Ended) throw EInvalidDocFile(kErrorReadingDoc);
    return;
  }
  if (coding_ == TTextCoding::ZlibFlushed) {
    // Every record but the last gives a full record of text and leaves the stream open; only
    // the first carries the stream's header.
    const bool last = index + 1 == static_cast<size_t>(TextRecordCount);
    const size_t before = text.size();
    const size_t exact = static_cast<size_t>(std::max(RecordSize, 0));
    const TInflated z =
        InflateRecord(bytes, index == 0 ? TDeflateForm::Zlib : TDeflateForm::Raw, text, exact);
    const size_t got = text.size() - before;
    // The last record ends the stream and holds its Adler-32 trailer.
    if (!z.Sound || z.Ended != last || (!last && got != exact) || got > exact ||
        (last && index > 0 && z.Unused < 4))
      throw EInvalidDocFile(kErrorReadingDoc);
    return;
  }
  if (Peanut && Kind == TDocKind::Peanut) Unmask(record, size);
  if (!Compressed) {
    text.append(record, size);
    return;
  }
  const size_t capacity = RecordSize > 0 ? static_cast<size_t>(RecordSize) : kDocRecordSize;
  if (!DecodeRecordInto(std::string_view(record, size), capacity, text))
    throw EInvalidDocFile(kErrorReadingDoc);
}

std::string_view TDocFile::RecordText(char* record, size_t size, size_t index,
                                      std::string& scratch) const {
  // Plain text is used where it was read.
  if (coding_ == TTextCoding::Plain && !Compressed) {
    if (Peanut && Kind == TDocKind::Peanut) Unmask(record, size);
    return {record, size};
  }
  scratch.clear();
  AppendRecordText(record, size, index, scratch);
  return scratch;
}

// One group of text records, decoded.
struct TDocFile::TDecodedGroup {
  TRecordRun records;      // the group's records as stored
  std::string stored;      // the group's stored text, or one record's while display text is made
  TWrittenBuffer display;  // "\r\n" for a break a group before may owe, then the display text
  bool any_text = false;
  bool starts_with_lf = false;
  bool holds_cr = false;     // its last CR may pair with an LF of the next group
  bool holds_codes = false;  // a Peanut Press or eReader code may start in its stored text
  bool ascii = true;         // its stored text has no byte above 0x7F
};

TDocFile::TTextGroups TDocFile::PlanTextGroups() const {
  TTextGroups plan;
  plan.records = static_cast<size_t>(std::max(TextRecordCount, 0));
  // A zlib record gives what the header says; a Doc record's size field may be damaged.
  const bool zlib = coding_ == TTextCoding::Zlib || coding_ == TTextCoding::ZlibFlushed;
  plan.per_record = zlib ? std::clamp<size_t>(static_cast<size_t>(std::max(RecordSize, 0)),
                                              kDocRecordSize, size_t{64} << 10)
                         : kDocRecordSize;
  // Groups of about kTextPieceSize of text, so that the workers share the work as evenly.
  plan.per_group = std::max<size_t>(1, kTextPieceSize / plan.per_record);
  plan.groups = (plan.records + plan.per_group - 1) / plan.per_group;
  // Inflating takes about twice the time PalmDOC decoding does for the same text: where the
  // cores are there, twice the workers keep a zlib book opening as fast as a Doc book.
  plan.threads = WorkerThreadsFor(plan.groups);
  if (zlib)
    plan.threads = std::min(
        {2 * plan.threads, plan.groups, size_t{std::max(std::thread::hardware_concurrency(), 1u)}});
  return plan;
}

void TDocFile::DecodeTextGroups(const TTextGroups& plan, bool expand,
                                const std::function<void(const TDecodedGroup&)>& use) const {
  const TRecordReader reader(*this, 2, TextRecordCount);
  const auto produce = [&](size_t group, TDecodedGroup& out) {
    const size_t first = group * plan.per_group;
    const size_t in_group = std::min(plan.per_group, plan.records - first);
    // Room for what a group's records hold, so that a group's text is seldom copied to grow;
    // a short book's one group asks for no more than its records need.
    out.stored.reserve(expand ? 2 * plan.per_record : (in_group + 1) * plan.per_record);
    out.stored.clear();
    out.display.Clear();
    if (expand) {
      out.display.Reserve(2 * (in_group + 1) * plan.per_record);
      out.display.Append("\r\n");
    }
    out.any_text = false;
    text::TLineBreakExpander expander;
    reader.Read(static_cast<int>(2 + first), static_cast<int>(in_group), out.records);
    TRecordRun& run = out.records;
    for (size_t r = 0; r < run.Count(); ++r) {
      char* const bytes = run.Bytes.data() + run.Start[r];
      // Stored text is gathered whole; display text is made record by record.
      std::string_view text;
      if (expand) {
        text = RecordText(bytes, run.Size[r], first + r, out.stored);
      } else {
        const size_t before = out.stored.size();
        AppendRecordText(bytes, run.Size[r], first + r, out.stored);
        text = std::string_view(out.stored).substr(before);
      }
      if (text.empty()) continue;
      if (!out.any_text) {
        out.any_text = true;
        out.starts_with_lf = text.front() == '\n';
      }
      if (expand) AppendDisplayText(expander, text, out.display);
    }
    out.holds_cr = expander.HoldsCR();
    out.ascii = expander.Ascii();
    // Looked for here, on the workers, so that a book without codes is not scanned again.
    out.holds_codes =
        Peanut && !expand && std::memchr(out.stored.data(), '\\', out.stored.size()) != nullptr;
  };
  const size_t ahead = 2 * plan.threads + 1;
  std::vector<TDecodedGroup> slots(ahead);
  RunOrderedWork({plan.groups, plan.threads, ahead,
                  [&](size_t job) { produce(job, slots[job % ahead]); },
                  [&](size_t job) { use(slots[job % ahead]); }});
}

void TDocFile::ExpandTextInBlocks(const TTextGroups& plan, size_t block_size,
                                  const TTextBlockSink& deliver) const {
  const TRecordReader reader(*this, 2, TextRecordCount);
  TRecordRun run;
  std::string scratch;
  TWrittenBuffer block;
  block.Reserve(std::min(block_size, plan.records * plan.per_record) +
                text::TLineBreakExpander::Room(plan.per_group * plan.per_record));
  // One expander for the whole text: a break that straddles two records, or two groups, is
  // joined where it falls.
  text::TLineBreakExpander expander;
  size_t sound = 0;  // the block's text made of whole groups
  bool sound_ascii = true;
  for (size_t group = 0; group < plan.groups; ++group) {
    const size_t first = group * plan.per_group;
    const size_t in_group = std::min(plan.per_group, plan.records - first);
    try {
      reader.Read(static_cast<int>(2 + first), static_cast<int>(in_group), run);
      for (size_t r = 0; r < run.Count(); ++r) {
        const std::string_view text =
            RecordText(run.Bytes.data() + run.Start[r], run.Size[r], first + r, scratch);
        AppendDisplayText(expander, text, block);
      }
    } catch (...) {
      // What the workers' way gives before a failure: the groups before the failing one.
      if (sound > 0) deliver(block.View().substr(0, sound), sound_ascii);
      throw;
    }
    sound = block.Size();
    sound_ascii = expander.Ascii();
    if (sound >= block_size) {
      deliver(block.View(), sound_ascii);
      block.Clear();
      expander.ClearAscii();
      sound = 0;
      sound_ascii = true;
    }
  }
  if (expander.HoldsCR()) block.Append("\r\n");
  if (block.Size() > 0) deliver(block.View(), expander.Ascii());
}

std::string TDocFile::ReadWholeStoredText() const {
  // Room for every byte to gain a CR later, as for the other kinds.
  std::string text;
  if (coding_ == TTextCoding::Held) {
    text.reserve(2 * held_text_.size());
    text = held_text_;
    return text;
  }
  RequireTextRecords();
  std::string stream;
  VisitRecords(2, TextRecordCount, [&](char* record, size_t size) { stream.append(record, size); });
  // The length the header gives, unless it is beyond what text inflates from so little.
  const size_t expected = std::min<size_t>(stream_length_, 16 * stream.size());
  text.reserve(2 * expected + 64);
  const TInflated z = InflateRecord(stream, TDeflateForm::Zlib, text, expected);
  if (!z.Sound || !z.Ended) throw EInvalidDocFile(kErrorReadingDoc);
  return text;
}

std::string TDocFile::ReadStoredText(bool* holds_codes) const {
  if (holds_codes) *holds_codes = true;
  if (!TextInRecords()) return ReadWholeStoredText();
  // The text the records announce, no record yielding more than five times its size.
  const size_t capacity = RecordSize > 0 ? static_cast<size_t>(RecordSize) : kDocRecordSize;
  size_t most = 0;
  for (int32_t k = 0; k < TextRecordCount && k + 1 < RecordCount(); ++k) {
    const auto size = static_cast<size_t>(std::max(Records[static_cast<size_t>(k) + 1].Size, 0));
    most += coding_ == TTextCoding::Zlib || coding_ == TTextCoding::ZlibFlushed ? capacity
            : Compressed ? std::min(capacity, 5 * size)
                         : size;
  }
  most = std::min(most, 5 * static_cast<size_t>(std::max(FileSize, 0)));  // damaged sizes
  // Room for every byte to gain a CR later, so the expansion never moves the text; pages
  // never written are never backed by memory.
  std::string text;
  text.reserve(2 * most);
  bool codes = false;
  DecodeTextGroups(PlanTextGroups(), false, [&](const TDecodedGroup& group) {
    text += group.stored;
    codes = codes || group.holds_codes;
  });
  if (holds_codes) *holds_codes = codes;
  return text;
}

std::string TDocFile::ReadTextWithoutCodes() {
  std::string text;
  bool codes = true;
  try {
    text = ReadStoredText(&codes);
  } catch (const std::exception&) {
    throw EInvalidDocFile(kErrorReadingDoc);
  }
  // Without a backslash there is no code, and every position stays where it is.
  if (Peanut && !ShowPeanutCodes && codes) RemoveCodesMovingBookmarks(text);
  positions_in_markup_ = false;
  return text;
}

std::string TDocFile::ReadText() {
  std::string text = ReadTextWithoutCodes();
  ExpandLineBreaksInPlace(text);
  return text;
}

std::string TDocFile::ReadTextAnyLineBreaks() {
  std::string text = ReadTextWithoutCodes();
  if (!Bookmarks.empty()) {
    std::vector<int32_t> inserted_at;
    text::ExpandLineBreaks(text, &inserted_at);
    MoveBookmarksToDisplay(inserted_at);
  }
  return text;
}

void TDocFile::RemoveCodesMovingBookmarks(std::string& text) {
  const bool pml = Kind == TDocKind::EReader;
  if (!positions_in_markup_) {
    text::RemoveCodesInPlace(text, {}, pml);
    return;
  }
  std::vector<size_t> order(Bookmarks.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return Bookmarks[a].Position < Bookmarks[b].Position;
  });
  std::vector<int32_t> positions;
  for (const size_t i : order) positions.push_back(std::max(Bookmarks[i].Position, 0));
  text::RemoveCodesInPlace(text, positions, pml);
  for (size_t k = 0; k < order.size(); ++k) Bookmarks[order[k]].Position = positions[k];
}

void TDocFile::ReadTextChunks(const TTextSink& sink) const {
  ReadTextBlocks([&](std::string_view piece, bool) { sink(piece); }, kTextPieceSize);
}

void TDocFile::ReadTextBlocks(const TTextBlockSink& sink, size_t block_size) const {
  if ((Peanut && !ShowPeanutCodes) || !TextInRecords()) {
    std::string text;
    try {
      text = ReadStoredText();
    } catch (const std::exception&) {
      throw EInvalidDocFile(kErrorReadingDoc);
    }
    if (Peanut && !ShowPeanutCodes) text::RemoveCodesInPlace(text, {}, Kind == TDocKind::EReader);
    text::ExpandLineBreaksInPlace(text);
    const size_t piece_size = std::max<size_t>(block_size, 1);
    for (size_t at = 0; at < text.size(); at += piece_size) {
      const std::string_view piece = std::string_view(text).substr(at, piece_size);
      sink(piece, IsAscii(piece));
    }
    return;
  }
  bool sink_failed = false;
  const auto deliver = [&](std::string_view piece, bool ascii) {
    if (piece.empty()) return;
    try {
      sink(piece, ascii);
    } catch (...) {
      sink_failed = true;
      throw;
    }
  };
  const TTextGroups plan = PlanTextGroups();
  try {
    if (plan.threads == 0) {
      ExpandTextInBlocks(plan, block_size, deliver);
      return;
    }
    // Groups are expanded apart, so a CR ending one and an LF starting the next are joined here.
    bool owes_break = false;
    DecodeTextGroups(plan, true, [&](const TDecodedGroup& group) {
      if (!group.any_text) return;
      const bool joined = owes_break && group.starts_with_lf;
      deliver(group.display.View(owes_break && !joined ? 0 : 2), group.ascii);
      owes_break = group.holds_cr;
    });
    if (owes_break) deliver("\r\n", true);
  } catch (const std::exception&) {
    if (sink_failed) throw;
    throw EInvalidDocFile(kErrorReadingDoc);
  }
}

void TDocFile::SaveText(std::string_view display_text, const TProgressProc& progress) {
  SaveStoredText(CollapseLineBreaks(display_text), progress);
}

void CheckDocRecordCount(uint64_t stored_length, size_t bookmarks) {
  const uint64_t needed = 1 + TextRecordsFor(stored_length) + bookmarks;
  if (needed > kMaxPalmRecords)
    throw EInvalidDocFile("The text is too long for a Doc e-book: it needs " +
                          std::to_string(needed) + " records, and a Palm database holds at most " +
                          std::to_string(kMaxPalmRecords) + " (" +
                          std::to_string(kMaxDocTextLength) + " bytes of text)");
}

void TDocFile::SaveStoredText(std::string stored, const TProgressProc& progress) {
  // Refused before the old records go, so a failed save leaves the document as it was.
  CheckDocRecordCount(stored.size(), Bookmarks.size());
  ClearRecords();
  if (stored.empty()) stored.assign(1, ' ');  // not = " ", which g++ 12 warns of falsely
  const size_t count = TextRecordsFor(stored.size());

  PutRecord(1, EncodeDocHeaderRecord(Compressed, static_cast<uint32_t>(stored.size()),
                                     static_cast<uint16_t>(count)));
  SetRecordAttributes(1, kDirtyAttribute, UniqueIDOf(kFirstUniqueID + 1));
  Records.reserve(1 + count + Bookmarks.size());
  // Records are compressed a group at a time on worker threads and filed in order.
  constexpr size_t kRecordsPerJob = 16;
  const size_t jobs = (count + kRecordsPerJob - 1) / kRecordsPerJob;
  const std::string_view text(stored);
  const auto piece = [&](size_t k) { return text.substr(k * kDocRecordSize, kDocRecordSize); };
  const auto produce = [&](size_t job, std::vector<std::string>& records) {
    records.clear();
    for (size_t k = job * kRecordsPerJob; k < std::min(count, (job + 1) * kRecordsPerJob); ++k)
      records.push_back(Compressed ? CompressRecord(piece(k)) : std::string(piece(k)));
  };
  const auto file = [&](size_t job, std::vector<std::string>& records) {
    size_t k = job * kRecordsPerJob;
    for (std::string& record : records) {
      const int number = static_cast<int>(k + 2);
      PutRecord(number, std::move(record));
      SetRecordAttributes(number, kDirtyAttribute, UniqueIDOf(kFirstUniqueID + number));
      ++k;
      if (progress) progress(ProgressPercent(k, count));
    }
  };
  RunOrderedWorkInSlots<std::vector<std::string>>(jobs, Compressed, produce, file);
  // The records hold their own copy now; the file is assembled without the text beside it.
  std::string().swap(stored);
  for (const TBookmark& bookmark : Bookmarks) PutRecord(0, EncodeBookmarkRecord(bookmark));
  WriteToFile();
}

}  // namespace qm
