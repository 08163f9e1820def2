#include "ebook/DocFile.h"

#include <algorithm>
#include <cmath>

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

std::array<uint8_t, 3> UniqueIDOf(uint32_t id) {
  return {static_cast<uint8_t>(id >> 16), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id)};
}

// The percentage after `done` of `total` records, halves to the even neighbour.
int32_t ProgressPercent(size_t done, size_t total) {
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(done) / total * 100.0));
}

}  // namespace

TDocKind DocKindOf(const std::string& type, const std::string& creator) {
  const std::string t = UpperAscii(type);
  const std::string c = UpperAscii(creator);
  if (t == "TEXT" && c == "READ") return TDocKind::Doc;
  if (t == "PNRD" && c == "PPRS") return TDocKind::Peanut;
  return TDocKind::None;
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
  doc->Peanut = kind == TDocKind::Peanut;

  // A header record too short for the fields the kind uses is damaged: reading zeros in
  // their place would take text records for bookmarks, or the other way round.
  const std::string record = doc->ReadRecord(1);
  TByteReader in(record);
  in.Skip(1);
  doc->Compressed = (in.U8() & 0x02) != 0;
  in.Seek(8);
  const uint16_t text_records = in.U16BE();
  const uint16_t record_size = doc->Peanut ? 0 : in.U16BE();
  if (!in.ok()) throw EInvalidDocFile(kErrorReadingDoc);
  if (doc->Peanut) {
    doc->TextRecordCount = int32_t{text_records} - 1;
    doc->RecordSize = kPeanutRecordSize;
  } else {
    doc->TextRecordCount = text_records;
    doc->RecordSize = record_size;
    doc->ReadBookmarks();
  }
  return doc;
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
  AppendRecordText(record.data(), record.size(), text);
  return text;
}

void TDocFile::AppendRecordText(char* record, size_t size, std::string& text) const {
  if (Peanut)
    for (size_t i = 0; i < size; ++i) record[i] = static_cast<char>(record[i] ^ kPeanutMask);
  if (!Compressed) {
    text.append(record, size);
    return;
  }
  const size_t capacity = RecordSize > 0 ? static_cast<size_t>(RecordSize) : kDocRecordSize;
  if (!DecodeRecordInto(std::string_view(record, size), capacity, text))
    throw EInvalidDocFile(kErrorReadingDoc);
}

// One group of text records, decoded.
struct TDocFile::TDecodedGroup {
  TRecordRun records;   // the group's records as stored
  std::string stored;   // the group's stored text, or one record's while display text is made
  std::string display;  // "\r\n" for a break a group before may owe, then the display text
  bool any_text = false;
  bool starts_with_lf = false;
  bool holds_cr = false;  // its last CR may pair with an LF of the next group
};

void TDocFile::DecodeTextGroups(bool expand,
                                const std::function<void(const TDecodedGroup&)>& use) const {
  const TRecordReader reader(*this, 2, TextRecordCount);
  const size_t records = static_cast<size_t>(std::max(TextRecordCount, 0));
  constexpr size_t kRecordsPerGroup = kTextPieceSize / kDocRecordSize;
  const size_t groups = (records + kRecordsPerGroup - 1) / kRecordsPerGroup;

  const auto produce = [&](size_t group, TDecodedGroup& out) {
    const size_t first = group * kRecordsPerGroup;
    const size_t in_group = std::min(kRecordsPerGroup, records - first);
    // Room for the most a group can hold, so that no piece of it is ever copied to grow; a
    // short book's one group asks for no more than its records need.
    const size_t piece = in_group * kDocRecordSize;
    if (expand) out.display.reserve(2 + 2 * piece + 2 * kDocRecordSize);
    out.stored.reserve(expand ? 2 * kDocRecordSize : piece + kDocRecordSize);
    out.stored.clear();
    out.display.assign("\r\n");
    out.any_text = false;
    text::TLineBreakExpander expander;
    reader.Read(static_cast<int>(2 + first), static_cast<int>(in_group), out.records);
    TRecordRun& run = out.records;
    for (size_t r = 0; r < run.Count(); ++r) {
      if (expand) out.stored.clear();
      AppendRecordText(run.Bytes.data() + run.Start[r], run.Size[r], out.stored);
      if (!out.any_text && !out.stored.empty()) {
        out.any_text = true;
        out.starts_with_lf = out.stored.front() == '\n';
      }
      if (expand) expander.Append(out.stored, out.display);
    }
    out.holds_cr = expander.HoldsCR();
  };
  RunOrderedWorkInSlots<TDecodedGroup>(groups, true, produce,
                                       [&](size_t, const TDecodedGroup& group) { use(group); });
}

std::string TDocFile::ReadStoredText() const {
  // The text the records announce, no record yielding more than five times its size.
  const size_t capacity = RecordSize > 0 ? static_cast<size_t>(RecordSize) : kDocRecordSize;
  size_t most = 0;
  for (int32_t k = 0; k < TextRecordCount && k + 1 < RecordCount(); ++k) {
    const auto size = static_cast<size_t>(std::max(Records[static_cast<size_t>(k) + 1].Size, 0));
    most += Compressed ? std::min(capacity, 5 * size) : size;
  }
  most = std::min(most, 5 * static_cast<size_t>(std::max(FileSize, 0)));  // damaged sizes
  // Room for every byte to gain a CR later, so the expansion never moves the text; pages
  // never written are never backed by memory.
  std::string text;
  text.reserve(2 * most);
  DecodeTextGroups(false, [&](const TDecodedGroup& group) { text += group.stored; });
  return text;
}

std::string TDocFile::ReadText() {
  std::string text;
  try {
    text = ReadStoredText();
  } catch (const std::exception&) {
    throw EInvalidDocFile(kErrorReadingDoc);
  }
  if (Peanut && !ShowPeanutCodes) text = RemovePeanutCodes(text);
  ExpandLineBreaksInPlace(text);
  return text;
}

void TDocFile::ReadTextChunks(const TTextSink& sink) const {
  if (Peanut && !ShowPeanutCodes) {
    std::string text;
    try {
      text = ReadStoredText();
    } catch (const std::exception&) {
      throw EInvalidDocFile(kErrorReadingDoc);
    }
    text = RemovePeanutCodes(text);
    text::ExpandLineBreaksInPlace(text);
    if (!text.empty()) sink(text);
    return;
  }
  bool sink_failed = false;
  const auto deliver = [&](std::string_view piece) {
    if (piece.empty()) return;
    try {
      sink(piece);
    } catch (...) {
      sink_failed = true;
      throw;
    }
  };
  // Groups are expanded apart, so a CR ending one and an LF starting the next are joined here.
  bool owes_break = false;
  try {
    DecodeTextGroups(true, [&](const TDecodedGroup& group) {
      if (!group.any_text) return;
      const bool joined = owes_break && group.starts_with_lf;
      deliver(std::string_view(group.display).substr(owes_break && !joined ? 0 : 2));
      owes_break = group.holds_cr;
    });
  } catch (const std::exception&) {
    if (sink_failed) throw;
    throw EInvalidDocFile(kErrorReadingDoc);
  }
  if (owes_break) deliver("\r\n");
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
