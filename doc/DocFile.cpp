/*
 * Loads and saves a book kept as records in a Palm database: record 1 is a header and the text
 * records follow from number 2. CreateFromFile identifies the kind of book and reads the header
 * fields on which ReadText and DecompressRecord then rely. SaveText goes the other way, cutting
 * the text into pieces, building a fresh header and writing the file at the end. Line breaks are
 * converted on both paths, so callers deal in display text.
 */
#include "doc/DocFile.h"

#include <cmath>

#include "util/ByteReader.h"

namespace qm {

namespace {

constexpr uint8_t kDirtyAttribute = 0x04;
constexpr uint32_t kFirstUniqueID = 0x6FA000;
constexpr uint8_t kPeanutMask = 0xA5;
constexpr int32_t kPeanutRecordSize = 4096;
constexpr size_t kTitleLength = 31;

const char kErrorReadingDoc[] = "Error reading Doc file";

std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The highest byte comes first: 0x6FA001 becomes 6F, A0, 01.
std::array<uint8_t, 3> UniqueIDOf(uint32_t id) {
  return {static_cast<uint8_t>(id >> 16), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id)};
}

// The percentage after `done` of `total` records, halves to the even neighbour.
int32_t ProgressPercent(size_t done, size_t total) {
  // In the default rounding mode 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and gives 38.
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(done) / total * 100.0));
}

}  // namespace

// Case is ignored, which is needed for the mixed-case "TEXt" and "REAd" that CreateNew writes to
// be recognised on loading.
TDocKind DocKindOf(const std::string& type, const std::string& creator) {
  const std::string t = UpperAscii(type);
  const std::string c = UpperAscii(creator);
  if (t == "TEXT" && c == "READ") return TDocKind::Doc;
  if (t == "PNRD" && c == "PPRS") return TDocKind::Peanut;
  return TDocKind::None;
}

// The result is 16 bytes, high byte first. For 5000 bytes of compressed text in 2 records it is 00
// 02, 00 00, 00 00 13 88, 00 02, 10 00, 00 00 00 00.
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
  ByteReader in(record);
  // The flag is in the low byte of the first 16-bit field: 2, for compressed, has bit 0x02 set and
  // 1 has not.
  in.Skip(1);
  doc->Compressed = (in.U8() & 0x02) != 0;
  in.Seek(8);
  const uint16_t text_records = in.U16BE();
  const uint16_t record_size = doc->Peanut ? 0 : in.U16BE();
  // One check after the last read covers all the fields above, and it comes before any of the
  // counts is used.
  if (!in.ok()) throw EInvalidDocFile(kErrorReadingDoc);
  if (doc->Peanut) {
    // The count is widened before the subtraction, so a stored 0 gives -1, and the loop in
    // ReadText simply doesn't run.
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
  // The mask lies over the stored bytes, so it has to come off before decompression.
  if (Peanut)
    for (char& c : record) c = static_cast<char>(c ^ kPeanutMask);
  if (!Compressed) return record;
  std::string text;
  // This is only a first guess at the output size; DecodeRecordInto enlarges the buffer if a
  // record holds more.
  const size_t capacity = RecordSize > 0 ? static_cast<size_t>(RecordSize) : kDocRecordSize;
  if (!DecodeRecordInto(record, capacity, text)) throw EInvalidDocFile(kErrorReadingDoc);
  return text;
}

std::string TDocFile::ReadText() {
  std::string text;
  try {
    // Text record k is database record k + 1, because the header takes number 1.
    for (int32_t k = 1; k <= TextRecordCount; ++k) text += DecompressRecord(k + 1);
  } catch (const std::exception&) {
    throw EInvalidDocFile(kErrorReadingDoc);
  }
  if (Peanut && !ShowPeanutCodes) text = RemovePeanutCodes(text);
  return ExpandLineBreaks(text);
}

void TDocFile::SaveText(std::string_view display_text, const TProgressProc& progress) {
  ClearRecords();
  std::string stored = CollapseLineBreaks(display_text);
  // Even an empty text gets one text record, holding a single space.
  if (stored.empty()) stored = " ";
  // Rounds up: 4096 bytes need 1 record, 4097 need 2.
  const size_t count = (stored.size() + kDocRecordSize - 1) / kDocRecordSize;

  // The length stored is that of the text before compression, after its line breaks were
  // collapsed.
  SetRecord(1, EncodeDocHeaderRecord(Compressed, static_cast<uint32_t>(stored.size()),
                                     static_cast<uint16_t>(count)));
  SetRecordAttributes(1, kDirtyAttribute, UniqueIDOf(kFirstUniqueID + 1));
  const std::string_view text(stored);
  for (size_t k = 1; k <= count; ++k) {
    // substr stops at the end of the text, so the last piece may be shorter than the rest.
    const std::string_view piece = text.substr((k - 1) * kDocRecordSize, kDocRecordSize);
    const int number = static_cast<int>(k + 1);
    SetRecord(number, Compressed ? CompressRecord(piece) : std::string(piece));
    SetRecordAttributes(number, kDirtyAttribute, UniqueIDOf(kFirstUniqueID + number));
    if (progress) progress(ProgressPercent(k, count));
  }
  for (const TBookmark& bookmark : Bookmarks) SetRecord(0, EncodeBookmarkRecord(bookmark));
  // Writing comes last, so an exception while the records are being built ends the save before
  // this call.
  WriteToFile();
}

}  // namespace qm
