/*
 * Checks a Palm e-book file and collects findings, each with a severity, a file offset and a
 * record number. Control runs from the database header to the record list, then to the path for
 * the format found: Doc or Peanut Press, eReader, zTXT or Mobipocket. The steps share the
 * checker's state and depend on their order, since a record's bytes may be fetched only once its
 * place is known to be sound, and positions can be judged only once the text has been measured.
 * Bytes come through a small interface over memory or a file, so the same checks serve both. A
 * step that finds the structure unusable ends the walk, and what was found up to then is still
 * sorted and returned.
 */
#include "ebook/BookCheck.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "ebook/DocCodec.h"
#include "ebook/DocFile.h"
#include "ebook/Inflate.h"
#include "ebook/MobiBook.h"
#include "ebook/PalmBookFormats.h"
#include "util/Ascii.h"
#include "util/ByteReader.h"
#include "util/OrderedWork.h"
#include "util/ReadOnlyFile.h"
#include "util/SafeFile.h"

namespace qm {

namespace {

// Used for Peanut books only; the PalmDOC records of an eReader book are scanned with a mask of 0.
constexpr uint8_t kPeanutMask = 0xA5;
// The sum of the fields in the order CheckDocHeader reads them: compression 2, skipped 2, text
// length 4, text record count 2, record size 2. A Peanut Press header is held only to the first 10
// bytes, which end with the record count.
constexpr size_t kDocHeaderFields = 12;     // what TDocFile reads of a Doc header record
constexpr size_t kPeanutHeaderFields = 10;  // ... and of a Peanut Press one
// The 12 bytes of fields plus the 4-byte reading position. A Doc header between 12 and 15 bytes
// long is accepted with a warning, and its position stays 0.
constexpr size_t kDocHeaderRecordSize = 16;
// CheckZText compares a damage text with this one to tell a stream that merely stops from a
// corrupt one, so Inflated has to return exactly these words.
const char kCutShort[] = "its zlib stream is cut short";

std::string Num(int64_t value) {
  return std::to_string(value);
}

// Who uses a Doc e-book creator other than "REAd", as far as known.
std::string CreatorName(const std::string& creator) {
  if (creator == "TlDc") return " (TealDoc)";
  return {};
}

// Makes bytes from the file fit for a one-line message: control bytes, quotes and backslashes
// become \x and two hex digits, so a tab shows as \x09 and a quote as \x22. Bytes from 0x80 up
// pass through unchanged.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, a byte from 0x80 up would be negative, pass the test for being below
    // 0x20 and index kHex out of range.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '"' || c == '\\') {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A record as the record list places it: from its offset to the next record's, or to the end.
struct TRecordPlace {
  int64_t Start = 0;
  int64_t End = 0;
  bool Sound = false;  // lies within the file, in order
  // Negative when the next record starts before this one, so a caller may use it as a byte count
  // only once Sound is set.
  int64_t Size() const { return End - Start; }
};

// What a compressed record decodes to, or where it proves damaged.
struct TDecodeScan {
  // For a damaged record this counts the text decoded before the token that failed.
  size_t Length = 0;
  bool Sound = true;
  size_t DamageAt = 0;  // offset in the record of the token that failed
  std::string Damage;
};

// Walks the tokens as DecodeRecordInto does, counting the text instead of making it; every
// byte is read XORed with `mask` (a Peanut Press book's).
TDecodeScan ScanCompressedRecord(std::string_view record, uint8_t mask) {
  // Returns at the first damaged token, since the length of the text after it, and thus the reach
  // of later copies, cannot be known.
  TDecodeScan scan;
  // A sound unmasked record, which most are, is measured by the decoder's own block walk; the
  // walk below then only says what a damaged one's damage is.
  if (mask == 0) {
    const TRecordMeasure measure = MeasureRecord(record);
    if (measure.Sound) {
      scan.Length = measure.Length;
      return scan;
    }
  }
  const auto* in = reinterpret_cast<const uint8_t*>(record.data());
  const size_t n = record.size();
  size_t i = 0;
  while (i < n) {
    // Single bytes and sound copies, most of a text's tokens, are counted without a branch to
    // mispredict; runs, damage and the last byte take the careful step below.
    // The count is kept in a local: bytes read through a char pointer could alias the result.
    size_t length = scan.Length;
    // Needs two bytes left, so that in[i + 1] may be read before it is known whether the token
    // uses it.
    while (i + 1 < n) {
      const unsigned c = in[i] ^ mask;
      const unsigned w = c << 8 | (in[i + 1] ^ mask);
      // A copy token is 16 bits: two marker bits, 11 bits of distance and 3 bits of length less 3.
      // Bytes 0x80 0x29 give 0x29 = 41, so the distance is 41 >> 3 = 5 and the length (41 & 7) + 3
      // = 4.
      const size_t distance = (w & 0x3FFF) >> 3;
      const bool copy = (c & 0xC0) == 0x80;
      // Unsigned arithmetic makes one comparison do for the range 1 to 8: a zero byte wraps to a
      // huge value and so counts as plain text.
      const bool run = c - 1 < 8;
      // The single | and & evaluate all operands without short-circuit jumps. Breaking here leaves
      // i on the token, so the careful step below reads it again from its first byte.
      if (run | (copy & ((distance == 0) | (distance > length)))) break;
      // A byte from 0xC0 up stands for two characters, a space and a letter; other single bytes
      // stand for one. A copy adds 3 to 10.
      length += copy ? (w & 7) + 3 : 1 + (c >= 0xC0);
      i += 1 + copy;
    }
    // Must be stored before the careful step, which tests a copy's distance against scan.Length
    // and adds to it.
    scan.Length = length;
    // Reached when a copy took the last two bytes. Without this test the next line would read past
    // the record.
    if (i == n) break;
    const uint8_t c = in[i] ^ mask;
    if (c >= 0x01 && c <= 0x08) {
      // Compares the bytes after the count byte with the count: a token of 5 with 3 bytes behind
      // it is cut short, with exactly 5 it is sound. Subtracting from n rather than adding to i
      // keeps the test free of overflow.
      if (n - i - 1 < c) {
        scan.Sound = false;
        scan.DamageAt = i;
        scan.Damage = "a run of " + Num(c) + " literal bytes is cut short by the end of the record";
        return scan;
      }
      scan.Length += c;
      i += 1 + c;
    } else if (c >= 0x80 && c <= 0xBF) {
      // The first half of a copy as the very last byte: its second byte would lie outside the
      // record.
      if (i + 1 == n) {
        scan.Sound = false;
        scan.DamageAt = i;
        scan.Damage = "the record ends inside a copy";
        return scan;
      }
      const unsigned w = unsigned{c} << 8 | (in[i + 1] ^ mask);
      const size_t distance = (w & 0x3FFF) >> 3;
      // A copy may reach back to the first byte of this record's own text but no further, because
      // each record is decoded by itself. With 10 bytes decoded, distance 10 is sound and 11 is
      // damage. A copy may be longer than its distance, so length is not tested against it.
      if (distance == 0 || distance > scan.Length) {
        scan.Sound = false;
        scan.DamageAt = i;
        scan.Damage = "a copy from " + Num(static_cast<int64_t>(distance)) +
                      " bytes back points before the start of the record's text (" +
                      Num(static_cast<int64_t>(scan.Length)) + " bytes decoded so far)";
        return scan;
      }
      scan.Length += (w & 7) + 3;
      i += 2;
    } else {
      // The loop above takes single bytes as long as another byte follows, so this branch sees
      // only a record's last byte.
      scan.Length += c >= 0xC0 ? 2 : 1;
      ++i;
    }
  }
  return scan;
}

// Where the checker's bytes come from: memory, or a file read a piece at a time, so that a big
// book's records are read by the workers that scan them, as the reader reads them.
class IBookBytes {
 public:
  // Offsets and counts are not checked by the implementations; callers establish the range first,
  // from Size() or from a record marked Sound.
  virtual ~IBookBytes() = default;
  virtual int64_t Size() const = 0;
  // `count` bytes from `offset`, which lie within Size(); the view may point into `buffer`.
  // EInOutError when they cannot be read.
  virtual std::string_view Read(int64_t offset, size_t count, std::string& buffer) const = 0;
};

// Hands out views straight into the caller's bytes and leaves the buffer untouched, so those bytes
// must outlive the views.
class TMemoryBytes : public IBookBytes {
 public:
  explicit TMemoryBytes(std::string_view bytes) : bytes_(bytes) {}
  int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }
  std::string_view Read(int64_t offset, size_t count, std::string&) const override {
    return bytes_.substr(static_cast<size_t>(offset), count);
  }

 private:
  std::string_view bytes_;
};

// Reads may come from several threads at once: none moves a file position.
class TFileBytes : public IBookBytes {
 public:
  // Keeps references to the path and the open file, so both have to outlive this object. The size
  // is the one taken before the check began, and records are placed by it throughout.
  TFileBytes(const std::string& path, const TReadOnlyFile& file, int64_t size)
      : path_(path), file_(file), size_(size) {}
  int64_t Size() const override { return size_; }
  std::string_view Read(int64_t offset, size_t count, std::string& buffer) const override {
    // The returned view points into this buffer, so a later read into the same buffer invalidates
    // it.
    buffer.resize(count);
    const int64_t got = file_.ReadInto(offset, count, buffer.data());
    if (got < 0) throw EInOutError("Cannot read file \"" + path_ + "\": " + SystemErrorText(errno));
    // The range lay within the size taken at the start, so fewer bytes than asked for mean that
    // the file has become shorter since.
    if (static_cast<size_t>(got) < count)
      throw EInOutError("Cannot read file \"" + path_ + "\": it shrank while being checked");
    return buffer;
  }

 private:
  const std::string& path_;
  const TReadOnlyFile& file_;
  int64_t size_;
};

// Good for one Run: the steps add to places_, text_ and result_ without resetting them, and Run
// moves the findings out.
class TChecker {
 public:
  // Only a reference is kept. A temporary byte source works when Run is called in the same full
  // expression, as CheckBookBytes and CheckBookFile do; a checker kept in a variable needs a
  // source that lives as long.
  explicit TChecker(const IBookBytes& bytes) : bytes_(bytes), size_(bytes.Size()) {}

  TBookCheck Run() {
    if (CheckHeader() && CheckRecordList()) {
      // Peanut Press and eReader books share type and creator and differ in the size of record 1.
      // The size can be trusted only after CheckRecordList has placed that record, so the kind is
      // settled here and not in CheckHeader.
      if (kind_ == TDocKind::Peanut && places_[0].Size() == int64_t{kEReaderHeaderSize})
        kind_ = TDocKind::EReader;
      if (kind_ == TDocKind::EReader) {
        CheckEReader();
      } else if (kind_ == TDocKind::ZText) {
        CheckZText();
      } else if (kind_ == TDocKind::Mobi) {
        CheckMobi();
      } else if (CheckDocHeader()) {
        CheckText();
        CheckBookmarks();
        CheckPositions();
      }
    }
    // Steps report in the order they run, not in file order; a warning on a bookmark record, for
    // instance, comes after those on the text. A stable sort keeps findings at the same offset in
    // the order they were made.
    std::stable_sort(result_.Findings.begin(), result_.Findings.end(),
                     [](const TFinding& a, const TFinding& b) { return a.Offset < b.Offset; });
    return std::move(result_);
  }

 private:
  void Add(TSeverity severity, int64_t offset, int record, std::string message) {
    result_.Findings.push_back({severity, offset, record, std::move(message)});
  }
  void Error(int64_t offset, int record, std::string message) {
    Add(TSeverity::Error, offset, record, std::move(message));
  }
  void Warning(int64_t offset, int record, std::string message) {
    Add(TSeverity::Warning, offset, record, std::move(message));
  }
  void Note(int64_t offset, int record, std::string message) {
    Add(TSeverity::Note, offset, record, std::move(message));
  }

  // Record numbers count from 1, as in the messages, while places_ counts from 0. The record must
  // have been marked Sound, and the view lasts only until the buffer is used for another read.
  std::string_view RecordBytes(int number, std::string& buffer) const {
    const TRecordPlace& p = places_[static_cast<size_t>(number) - 1];
    return bytes_.Read(p.Start, static_cast<size_t>(p.Size()), buffer);
  }
  // Also called with count_ + 1, which gives the end of the list. With a 78-byte header and 8-byte
  // entries, entry 3 lies at 78 + 16 = 94.
  static int64_t EntryOffset(int number) {
    return kPDBHeaderSize + int64_t{kPDBRecordEntrySize} * (number - 1);
  }

  // Returns false when nothing after the header can be checked. On success it has set kind_,
  // count_ and list_end_, which CheckRecordList relies on.
  bool CheckHeader() {
    // Has to come before the read below, as the byte source takes the range on trust.
    if (size_ < kPDBHeaderSize) {
      Error(0, 0,
            "the file has " + Num(size_) + " bytes, too few for the " + Num(kPDBHeaderSize) +
                "-byte Palm database header");
      return false;
    }
    if (size_ > INT32_MAX) {
      Error(0, 0, "the file has " + Num(size_) + " bytes, more than a Palm database can describe");
      return false;
    }
    std::string buffer;
    const std::string_view block = bytes_.Read(0, kPDBHeaderSize, buffer);
    const TPDBHeader h = DecodeHeader(block);
    // Only the 32 name bytes are searched: a zero byte in a later field does not end the name.
    // This is a warning because the check can go on without a terminated name.
    if (block.substr(0, 32).find('\0') == std::string_view::npos)
      Warning(0, 0,
              "the name fills its 32 bytes without a closing zero byte: readers that expect one "
              "run on into the fields after it");
    kind_ = DocKindOf(h.Type, h.Creator);
    if (kind_ == TDocKind::None) {
      // The offsets given in this method are those of the header fields themselves: type at 60,
      // creator at 64, record count at 76.
      Error(60, 0,
            "type " + Quoted(h.Type) + " and creator " + Quoted(h.Creator) +
                " name no e-book read here: a Doc e-book is type \"TEXt\", a Peanut Press or "
                "eReader book \"PNRd\" \"PPrs\", a zTXT book \"zTXT\" \"GPlm\", a "
                "Mobipocket book \"BOOK\" \"MOBI\"");
      return false;
    }
    if (kind_ == TDocKind::Doc && UpperAscii(h.Creator) != "READ")
      Note(64, 0,
           "creator " + Quoted(h.Creator) + CreatorName(h.Creator) +
               " is not \"REAd\": the book is read as a Doc e-book, and saved with \"REAd\"");
    count_ = h.NumRecords;
    if (count_ == 0) {
      Error(76, 0, "the header counts no records, so there is no Doc header record");
      return false;
    }
    // Ensures that the whole list lies in the file before CheckRecordList reads it in one block.
    const int64_t list_end = EntryOffset(count_ + 1);
    if (list_end > size_) {
      Error(kPDBHeaderSize, 0,
            "the record list of " + Num(count_) + " entries ends at " + Num(list_end) +
                ", past the end of the file (" + Num(size_) + " bytes)");
      return false;
    }
    list_end_ = list_end;
    return true;
  }

  // Reads the record list and places the header record; the others wait until the Doc header
  // says which of them are read.
  bool CheckRecordList() {
    std::string buffer;
    TByteReader in(
        bytes_.Read(kPDBHeaderSize, static_cast<size_t>(list_end_ - kPDBHeaderSize), buffer));
    std::vector<int64_t> starts;
    for (int i = 0; i < count_; ++i) {
      starts.push_back(in.U32BE());
      // The other four bytes of an entry hold attributes and a unique ID, which play no part in
      // where the record lies.
      in.Skip(4);
    }
    // The loop goes on after a bad entry so that each one is reported, and only then is the list
    // given up.
    bool list_sound = true;
    for (int number = 1; number <= count_; ++number) {
      const int64_t start = starts[static_cast<size_t>(number) - 1];
      if (start > INT32_MAX) {
        // Read as a negative offset, which makes the whole list unreadable.
        Error(EntryOffset(number), number,
              "record " + Num(number) + " starts at " + Num(start) +
                  ", beyond the 2147483647 a record offset can be: the record list is corrupt");
        list_sound = false;
      }
    }
    if (!list_sound) return false;
    for (int number = 1; number <= count_; ++number) {
      TRecordPlace p;
      p.Start = starts[static_cast<size_t>(number) - 1];
      // The list stores no lengths: a record ends where the next begins and the last ends with the
      // file. Starts of 100 and 350 in a 900-byte file give sizes of 250 and 550.
      p.End = number < count_ ? starts[static_cast<size_t>(number)] : size_;
      places_.push_back(p);
    }
    return PlaceRecords(1, 1);
  }

  // Checks where records first to last lie: an error for a record this program reads, a warning
  // for one it does not.
  bool PlaceRecords(int first, int last, bool read_here = true) {
    bool all_sound = true;
    const TSeverity grade = read_here ? TSeverity::Error : TSeverity::Warning;
    const std::string unread = read_here ? "" : " (not read here)";
    for (int number = first; number <= last; ++number) {
      TRecordPlace& p = places_[static_cast<size_t>(number) - 1];
      const int64_t at = EntryOffset(number);
      const std::string which = "record " + Num(number);
      // A start equal to the file size passes: it is an empty record at the very end.
      if (p.Start > size_) {
        Add(grade, at, number,
            which + " starts at " + Num(p.Start) + ", past the end of the file (" + Num(size_) +
                " bytes)" + unread);
      } else if (p.End < p.Start) {
        // Reported at the next record's entry, whose offset is the one that breaks the order.
        // There is always a next one, as the last record ends at size_ and its start has just been
        // found to be no greater.
        Add(grade, at + kPDBRecordEntrySize, number,
            "the records are out of order: record " + Num(number + 1) + " starts at " + Num(p.End) +
                ", before record " + Num(number) + " at " + Num(p.Start) + unread);
      } else if (p.End > size_) {
        // This too cannot be the last record, whose end is size_ itself, so record number + 1
        // exists.
        Add(grade, at, number,
            which + " runs past the end of the file (" + Num(size_) + " bytes) into record " +
                Num(number + 1) + ", which starts at " + Num(p.End) + unread);
      } else {
        // A record overlapping the header or list is still readable, so it stays Sound and only
        // draws a warning.
        p.Sound = true;
        if (p.Start < list_end_)
          Warning(at, number,
                  which + " starts at " + Num(p.Start) +
                      ", inside the header and record list, which end at " + Num(list_end_));
        continue;
      }
      all_sound = false;
    }
    return all_sound;
  }

  // Reads the header fields into the members that the text, bookmark and position checks use, then
  // places the remaining records. False means the text records cannot be fetched, and those three
  // checks are left out.
  bool CheckDocHeader() {
    std::string buffer;
    const std::string_view header = RecordBytes(1, buffer);
    const int64_t at = places_[0].Start;
    const bool peanut = kind_ == TDocKind::Peanut;
    const size_t needed = peanut ? kPeanutHeaderFields : kDocHeaderFields;
    if (header.size() < needed) {
      Error(at, 1,
            "the Doc header record has " + Num(static_cast<int64_t>(header.size())) +
                " bytes, fewer than the " + Num(static_cast<int64_t>(needed)) + " its fields take");
      return false;
    }
    if (!peanut && header.size() < kDocHeaderRecordSize)
      Warning(at, 1,
              "the Doc header record has " + Num(static_cast<int64_t>(header.size())) +
                  " bytes, not 16: readers that take its reading position read past it");
    TByteReader in(header);
    const uint16_t compression = in.U16BE();
    in.Skip(2);
    text_length_ = in.U32BE();
    const uint16_t text_records = in.U16BE();
    const uint16_t record_size = in.U16BE();
    // A header of just 12 bytes leaves position_ at 0, which no text is too short for.
    if (in.remaining() >= 4) position_ = in.U32BE();
    // Only this bit decides, so an odd value still gets a reading: 3 counts as compressed and 4 as
    // plain, each with the warning below.
    compressed_ = (compression & 0x02) != 0;
    if (compression != 1 && compression != 2)
      Warning(at, 1,
              "compression value " + Num(compression) +
                  " is neither 1 (plain) nor 2 "
                  "(compressed): it is read here as " +
                  (compressed_ ? "compressed" : "plain") +
                  ", and other readers may refuse the book");
    // A Peanut Press count takes in record 1 itself: a value of 25 means 24 text records, numbers
    // 2 to 25.
    text_records_ = peanut ? int{text_records} - 1 : int{text_records};
    if (!peanut && record_size != kDocRecordSize)
      Warning(at + 10, 1,
              "the record size is " + Num(record_size) +
                  ", not 4096: readers that trust it may cut records short or overrun a buffer");
    // Raw counts of 0 and 1 both end here, as -1 and 0 text records. A Doc book with no text goes
    // on as an empty one.
    if (text_records_ <= 0 && peanut) {
      Error(at + 8, 1,
            "the header counts " + Num(text_records_) +
                " text records: a Peanut Press book has text, so the count is damaged");
      return false;
    }
    if (text_records_ <= 0) {
      Warning(at + 8, 1, "the header counts no text records: the book is empty");
      text_records_ = 0;
    }
    // Must hold before records are placed, since PlaceRecords indexes places_ up to 1 +
    // text_records_.
    if (1 + text_records_ > count_) {
      Error(at + 8, 1,
            "the header counts " + Num(text_records_) + " text records, but only " +
                Num(count_ - 1) + " records follow the Doc header record");
      return false;
    }
    // A Peanut Press book's records after its text are not read here.
    const bool sound = PlaceRecords(2, 1 + text_records_);
    // The result is left out of the return value: an unsound record after the text does not stop
    // the text from being checked, and CheckBookmarks passes over it.
    PlaceRecords(2 + text_records_, count_, !peanut);
    return sound;
  }

  // Every text record's scan, index 0 for record 2; records are scanned a group at a time on
  // worker threads, as the text is decoded for reading.
  std::vector<TDecodeScan> ScanTextRecords() const {
    // Sized before the jobs start, so workers write to separate elements and the vector never
    // moves under them.
    std::vector<TDecodeScan> scans(static_cast<size_t>(text_records_));
    const uint8_t mask = kind_ == TDocKind::Peanut ? kPeanutMask : 0;
    constexpr size_t kRecordsPerJob = 32;
    // Rounds up, so that a partial group gets a job of its own: 70 records give (70 + 31) / 32 = 3
    // jobs, the last with 6.
    const size_t jobs = (scans.size() + kRecordsPerJob - 1) / kRecordsPerJob;
    const size_t threads = WorkerThreadsFor(jobs);
    // A job's buffer is used again by a later job, which then fills no fresh memory.
    const size_t ahead = 2 * threads + 1;
    std::vector<std::string> buffers(ahead);
    const auto scan_job = [&](size_t job) {
      // The job's records lie one after another, sound and in order: one read takes them all.
      const size_t first = job * kRecordsPerJob;
      const size_t end = std::min(scans.size(), first + kRecordsPerJob);
      // Scan k belongs to record k + 2, which is places_[k + 1]. Job 1 with a full group covers
      // scans 32 to 63, so it reads from places_[33].Start to places_[64].End, and the latter
      // index is simply `end`.
      const int64_t from = places_[first + 1].Start;
      const std::string_view span =
          bytes_.Read(from, static_cast<size_t>(places_[end].End - from), buffers[job % ahead]);
      for (size_t k = first; k < end; ++k) {
        const TRecordPlace& p = places_[k + 1];
        const std::string_view record =
            span.substr(static_cast<size_t>(p.Start - from), static_cast<size_t>(p.Size()));
        // A plain record holds as much text as it has bytes; a mask would change their values but
        // not their number, so it is not applied.
        scans[k] = compressed_ ? ScanCompressedRecord(record, mask)
                               : TDecodeScan{record.size(), true, 0, {}};
      }
    };
    // Each job fills its own records; a job starts once the one before it in its buffer is used.
    RunOrderedWork({jobs, threads, ahead, scan_job, [](size_t) {}});
    return scans;
  }

  // Adds up the text and reports per-record problems in record order, after all scans are done.
  // Needs the text records placed, and must run before the bookmark and position checks, which
  // compare with text_.
  void CheckText() {
    const std::vector<TDecodeScan> scans = ScanTextRecords();
    for (int number = 2; number <= 1 + text_records_; ++number) {
      const TRecordPlace& place = places_[static_cast<size_t>(number) - 1];
      const int64_t at = place.Start;
      // An empty record adds no text and does not make the total unsound, so positions can still
      // be compared with it.
      if (place.Size() == 0) {
        if (number == 1 + text_records_)
          Warning(at, number,
                  "the last text record is empty: readers that take the text's end from it may "
                  "show garbage or refuse the book");
        else
          Warning(at, number,
                  "text record " + Num(number) +
                      " is empty: readers may take it for the end "
                      "of the text");
        continue;
      }
      const TDecodeScan& scan = scans[static_cast<size_t>(number) - 2];
      if (!scan.Sound) {
        Error(at + static_cast<int64_t>(scan.DamageAt), number,
              "text record " + Num(number) + " is damaged: " + scan.Damage);
        // One damaged record leaves the total length unknown, so from here on no comparison with
        // text_ is made, rather than reporting sound positions as wrong.
        text_sound_ = false;
        continue;
      }
      const size_t length = scan.Length;
      if (length > kDocRecordSize)
        Warning(at, number,
                "text record " + Num(number) + " holds " + Num(static_cast<int64_t>(length)) +
                    " bytes of text, more than 4096: readers with a record-sized buffer may cut "
                    "it or overrun the buffer");
      text_ += length;
    }
    // Peanut Press books leave the field unused.
    if (text_sound_ && kind_ == TDocKind::Doc && text_ != text_length_)
      Warning(places_[0].Start + 4, 1,
              "the header gives a text length of " + Num(text_length_) +
                  " bytes, but the text records hold " + Num(static_cast<int64_t>(text_)) +
                  ": readers that trust it may cut the text or show garbage after it");
  }

  void CheckBookmarks() {
    if (kind_ == TDocKind::Peanut) return;
    for (int number = 2 + text_records_; number <= count_; ++number) {
      // PlaceRecords has already reported such a record, and its bytes may lie outside the file.
      if (!places_[static_cast<size_t>(number) - 1].Sound) continue;
      std::string buffer;
      const std::string_view record = RecordBytes(number, buffer);
      const int64_t at = places_[static_cast<size_t>(number) - 1].Start;
      const std::string which = "record " + Num(number);
      if (record.size() < static_cast<size_t>(kBookmarkRecordSize)) {
        Warning(at, number,
                which + " after the text has " + Num(static_cast<int64_t>(record.size())) +
                    " bytes, too few for a bookmark (20): it is skipped here, and other "
                    "readers may refuse the book");
        continue;
      }
      if (record.size() > static_cast<size_t>(kBookmarkRecordSize))
        Warning(at, number,
                which + " after the text has " + Num(static_cast<int64_t>(record.size())) +
                    " bytes, not the 20 of a bookmark: only its first 20 are read here");
      const TBookmark mark = DecodeBookmarkRecord(record);
      // A negative position becomes a large one, -1 turning into 4294967295, and so is reported as
      // past the end.
      const auto position = static_cast<uint32_t>(mark.Position);
      if (text_sound_ && position > text_)
        Warning(at + kBookmarkNameSize, number,
                "bookmark " + Quoted(mark.Name) + " points at " + Num(position) +
                    ", past the end of the text (" + Num(static_cast<int64_t>(text_)) +
                    " bytes): readers may jump nowhere or fail");
    }
  }

  void CheckPositions() {
    if (kind_ == TDocKind::Peanut || !text_sound_) return;
    // A position equal to the text length is the end of the text and is accepted.
    if (position_ > text_)
      Warning(places_[0].Start + 12, 1,
              "the reading position " + Num(position_) + " lies past the end of the text (" +
                  Num(static_cast<int64_t>(text_)) +
                  " bytes): readers may open the book at an "
                  "empty page or fail");
  }

  // Places the records from `first` that the header names, `count` of them, as records read
  // here; those past the database's end are skipped, with a warning.
  void NameRecords(int first, int count, const std::string& what, std::vector<bool>& read) {
    if (count <= 0) return;
    const int last = first + count - 1;
    if (first < 2 + text_records_ || last > count_)
      Warning(at_header_, 1,
              "the header places " + what +
                  (count == 1 ? " record " + Num(first)
                              : " records " + Num(first) + " to " + Num(last)) +
                  " outside records " + Num(2 + text_records_) + " to " + Num(count_) +
                  ", which follow the text: " + (count == 1 ? "it is" : "those outside are") +
                  " skipped");
    // Clamps the range to the records after the text. With 24 text records and 30 records in all,
    // 10 records named from 20 run to 29: a warning is given, and 26 to 29 are marked.
    for (int number = std::max(first, 2 + text_records_); number <= std::min(last, count_);
         ++number)
      read[static_cast<size_t>(number)] = true;
  }

  // Must succeed before NameRecords and PlaceNamed are called, since both count from text_records_
  // and index by it. The header record takes one place, so 30 records leave room for at most 29 of
  // text.
  bool CountTextRecords(int32_t count) {
    text_records_ = count;
    if (count <= 0) {
      Error(at_header_, 1,
            "the header counts " + Num(count) + " text records: the book has no text to read");
      return false;
    }
    if (1 + count > count_) {
      Error(at_header_, 1,
            "the header counts " + Num(count) + " text records, but only " + Num(count_ - 1) +
                " records follow the header record");
      return false;
    }
    return true;
  }

  // A record inflated as the reader inflates it; what is wrong with a damaged one in zlib's
  // words, which are the more precise.
  static TInflated Inflated(std::string_view record, TDeflateForm form, std::string& text,
                            size_t size_hint) {
    TInflated z = InflateRecord(record, form, text, size_hint);
    if (z.Sound) return z;
    // Kept apart from `text`, which would otherwise receive the record's output a second time.
    std::string ignored;
    const TInflated precise = InflateAppend(record, form, ignored, size_hint);
    // Three outcomes of the second pass: zlib names an error, and its words are used; zlib reaches
    // the end of the stream, and the first decoder's words stand; or zlib runs out of input
    // without an error, and the stream is cut short.
    z.Damage = !precise.Sound  ? "zlib finds " + precise.Damage
               : precise.Ended ? z.Damage
                               : kCutShort;
    return z;
  }

  // For text found damaged in eReader and zTXT books; clearing text_sound_ also turns off the
  // later checks of offsets against the text length.
  void DamagedText(int number, int64_t at, const std::string& damage) {
    Error(at, number, "text record " + Num(number) + " is damaged: " + damage);
    text_sound_ = false;
  }

  // Compression is settled first, then the counts, then the places of records, and only then is a
  // record after the header fetched. Chapter and anchor entries come last, because their offsets
  // are compared with the whole text.
  void CheckEReader() {
    std::string buffer;
    const std::string_view header = RecordBytes(1, buffer);
    at_header_ = places_[0].Start;
    TEReaderHeader h;
    DecodeEReaderHeader(header, h);
    // Tested before the list of known compressions, so that a protected book is reported as
    // protected and not as having an unknown value.
    if (IsEReaderDrm(h.Compression)) {
      Error(at_header_, 1,
            "compression value " + Num(h.Compression) +
                " marks an eReader book protected by DRM (copy protection): it cannot be opened");
      return;
    }
    if (h.Compression != kEReaderPalmDoc && h.Compression != kEReaderZlib) {
      Error(at_header_, 1,
            "eReader compression value " + Num(h.Compression) +
                " is neither 2 (PalmDOC) nor 10 (zlib)");
      return;
    }
    Note(at_header_, 1,
         std::string("an eReader book (132-byte header), its text ") +
             (h.Compression == kEReaderZlib ? "zlib" : "PalmDOC") +
             " compressed: its markup codes are removed when it is read");
    if (!CountTextRecords(h.TextRecords)) return;
    std::vector<bool> read(static_cast<size_t>(count_) + 1, false);
    NameRecords(h.FirstChapter, h.Chapters, "chapter index", read);
    NameRecords(h.FirstLink, h.Links, "link anchor", read);
    if (!PlaceNamed(read)) return;
    for (int number = 2; number <= 1 + text_records_; ++number) {
      const std::string_view record = RecordBytes(number, buffer);
      const int64_t at = places_[static_cast<size_t>(number) - 1].Start;
      if (h.Compression == kEReaderZlib) {
        // Declared inside the loop so that each record starts empty and its size can be added as
        // it stands. Sound with Ended false means that the input ran out without an error, which
        // is also damage here.
        std::string text;
        const TInflated z = Inflated(record, TDeflateForm::Zlib, text, 0);
        if (!z.Sound)
          DamagedText(number, at, z.Damage);
        else if (!z.Ended)
          DamagedText(number, at, kCutShort);
        // Adds what a damaged record yielded as well; that is harmless, since text_sound_ is then
        // false and text_ is no longer compared.
        text_ += text.size();
      } else {
        const TDecodeScan scan = ScanCompressedRecord(record, 0);
        if (!scan.Sound) DamagedText(number, at + static_cast<int64_t>(scan.DamageAt), scan.Damage);
        text_ += scan.Length;
      }
    }
    for (int number = 2 + text_records_; number <= count_; ++number) {
      // Only records the header named, and PlaceNamed found in place, are fetched; others may be
      // unsound.
      if (!read[static_cast<size_t>(number)]) continue;
      const std::string_view record = RecordBytes(number, buffer);
      const int64_t at = places_[static_cast<size_t>(number) - 1].Start;
      TIndexEntry entry;
      if (!DecodeEReaderIndexRecord(record, entry)) {
        Warning(at, number,
                "record " + Num(number) + " has " + Num(static_cast<int64_t>(record.size())) +
                    " bytes, too few for a chapter or anchor entry: it is skipped");
      } else if (text_sound_ && entry.Offset > text_) {
        Warning(at, number,
                "the entry " + Quoted(entry.Name) + " points at " + Num(entry.Offset) +
                    ", past the end of the marked-up text (" + Num(static_cast<int64_t>(text_)) +
                    " bytes)");
      }
    }
  }

  // Places every record after the header, one call for each record after the text because the
  // grade differs between them. Only text records and named ones can make the result false.
  bool PlaceNamed(const std::vector<bool>& read) {
    bool sound = PlaceRecords(2, 1 + text_records_);
    for (int number = 2 + text_records_; number <= count_; ++number) {
      const bool is_read = read[static_cast<size_t>(number)];
      // PlaceRecords stands first in the condition so that it runs for unread records too; with
      // the operands swapped, their misplacement would go unreported.
      if (!PlaceRecords(number, number, is_read) && is_read) sound = false;
    }
    return sound;
  }

  // Handles two layouts: records that can each be inflated alone, and one zlib stream spread over
  // all of them. Both leave the total in text_ for the bookmark check at the end.
  void CheckZText() {
    std::string buffer;
    const std::string_view header = RecordBytes(1, buffer);
    at_header_ = places_[0].Start;
    TZTextHeader h;
    if (!DecodeZTextHeader(header, h)) {
      Error(at_header_, 1,
            "the zTXT header record has " + Num(static_cast<int64_t>(header.size())) +
                " bytes, fewer than the " + Num(static_cast<int64_t>(kZTextHeaderFields)) +
                " its fields take");
      return;
    }
    // The high byte is the major version and the low byte the minor: 0x0128 is shown as 1.40 and
    // passes.
    if (h.Version >> 8 != 1)
      Warning(at_header_, 1,
              "zTXT version " + Num(h.Version >> 8) + "." + Num(h.Version & 0xFF) +
                  " is not 1.x: Weasel Reader may refuse the book");
    if (!CountTextRecords(h.TextRecords)) return;
    std::vector<bool> read(static_cast<size_t>(count_) + 1, false);
    if (h.Bookmarks > 0) NameRecords(h.BookmarkRecord, 1, "bookmark", read);
    if (!PlaceNamed(read)) return;
    const size_t record_size = h.RecordSize;
    if (h.RandomAccess) {
      for (int number = 2; number <= 1 + text_records_; ++number) {
        const std::string_view record = RecordBytes(number, buffer);
        const int64_t at = places_[static_cast<size_t>(number) - 1].Start;
        const bool last = number == 1 + text_records_;
        std::string text;
        // The records together form one zlib stream, so only the first begins with the zlib
        // header; the later ones are raw deflate data.
        const TInflated z = Inflated(record, number == 2 ? TDeflateForm::Zlib : TDeflateForm::Raw,
                                     text, record_size);
        text_ += text.size();
        // The last record must end the stream, and the others must not. A raw inflation leaves the
        // stream's closing 4-byte checksum unread, hence the demand for 4 unused bytes when the
        // last record is not also the first; in zlib form the checksum belongs to what is
        // inflated. Every record but the last must give exactly record_size bytes, and the last
        // may give fewer.
        if (!z.Sound)
          DamagedText(number, at, z.Damage);
        else if (last && (!z.Ended || (number > 2 && z.Unused < 4)))
          DamagedText(number, at, "the zlib stream is cut short in the last text record");
        else if (!last && z.Ended)
          DamagedText(number, at, "the zlib stream ends before the last text record");
        else if ((!last && text.size() != record_size) || text.size() > record_size)
          DamagedText(number, at,
                      "it inflates to " + Num(static_cast<int64_t>(text.size())) +
                          " bytes, not the header's record size of " +
                          Num(static_cast<int64_t>(record_size)));
      }
    } else {
      // A deflate block may run across record borders here, so the records are joined before
      // inflating. Appending copies each view before the buffer is used again.
      std::string stream;
      for (int number = 2; number <= 1 + text_records_; ++number)
        stream += RecordBytes(number, buffer);
      std::string text;
      const TInflated z = Inflated(stream, TDeflateForm::Zlib, text, 0);
      text_ = text.size();
      const int64_t at = places_[1].Start;
      // Corrupt data cannot be traced to one record, so it is reported at the first text record. A
      // stream that stops early is reported at the last: with 5 text records that is record 6,
      // places_[5].
      if (!z.Sound && z.Damage != kCutShort)
        DamagedText(2, at, z.Damage + " in the stream across the text records");
      else if (!z.Sound || !z.Ended)
        DamagedText(1 + text_records_, places_[static_cast<size_t>(text_records_)].Start,
                    "the zlib stream across the text records is cut short");
    }
    // The std::min keeps the index within `read` when the header names a record past the end; the
    // last condition then turns such a number away.
    if (h.Bookmarks <= 0 || !read[static_cast<size_t>(std::min(h.BookmarkRecord, count_))] ||
        h.BookmarkRecord > count_)
      return;
    const std::string_view record = RecordBytes(h.BookmarkRecord, buffer);
    const int64_t at = places_[static_cast<size_t>(h.BookmarkRecord) - 1].Start;
    const std::vector<TIndexEntry> marks = DecodeZTextBookmarks(record, h.Bookmarks);
    if (static_cast<int32_t>(marks.size()) < h.Bookmarks)
      Warning(at, h.BookmarkRecord,
              "the header counts " + Num(h.Bookmarks) + " bookmarks, but their record holds " +
                  Num(static_cast<int64_t>(marks.size())) + ": only those are read");
    for (const TIndexEntry& mark : marks)
      if (text_sound_ && mark.Offset > text_)
        Warning(at, h.BookmarkRecord,
                "bookmark " + Quoted(mark.Name) + " points at " + Num(mark.Offset) +
                    ", past the end of the text (" + Num(static_cast<int64_t>(text_)) + " bytes)");
  }

  // Record 1 alone has been placed at this point; the rest of the structure is left to libmobi.
  void CheckMobi() {
    Note(60, 0,
         "a Mobipocket book: its text is read through libmobi, without formatting or images");
    std::string buffer;
    try {
      // The text is discarded, as only a refusal matters. A failure to read the file is not caught
      // here and passes up to the caller.
      ReadMobiBytes(bytes_.Read(0, static_cast<size_t>(size_), buffer));
    } catch (const EInvalidDocFile& refused) {
      Error(places_[0].Start, 1, refused.what());
    }
  }

  const IBookBytes& bytes_;
  int64_t size_;
  // Set at the start of CheckEReader and CheckZText; the helpers that report header faults for
  // them depend on it.
  int64_t at_header_ = 0;
  TBookCheck result_;
  TDocKind kind_ = TDocKind::None;
  int count_ = 0;
  int64_t list_end_ = 0;
  // Holds count_ elements once the record list is read; record n is element n - 1.
  std::vector<TRecordPlace> places_;
  bool compressed_ = false;
  int text_records_ = 0;
  uint32_t text_length_ = 0;
  // Stays 0 when the header record is too short to hold it.
  uint32_t position_ = 0;
  size_t text_ = 0;  // the text the sound records hold
  // Once false it stays false for the rest of the run.
  bool text_sound_ = true;
};

}  // namespace

// Counted anew from the findings on each call, so it stays right if they are changed.
int TBookCheck::Errors() const {
  return static_cast<int>(std::count_if(Findings.begin(), Findings.end(), [](const TFinding& f) {
    return f.Severity == TSeverity::Error;
  }));
}

int TBookCheck::Warnings() const {
  return static_cast<int>(std::count_if(Findings.begin(), Findings.end(), [](const TFinding& f) {
    return f.Severity == TSeverity::Warning;
  }));
}

// The bytes are not copied, so they must stay in place until the call returns.
TBookCheck CheckBookBytes(std::string_view bytes) {
  return TChecker(TMemoryBytes(bytes)).Run();
}

// Reports an input error as a single finding instead of throwing it. Findings made before a read
// failed part way are lost with the checker.
TBookCheck CheckBookFile(const std::string& path) {
  try {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file is read piece by piece too.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      const TReadOnlyFile file(path);
      // A size of -1 covers a file that did not open and sends it to the whole-file read below.
      const int64_t size = file.IsOpen() ? file.Size() : -1;
      if (size >= 0) return TChecker(TFileBytes(path, file, size)).Run();
    }
    // A pipe or device has no size to place records by, and a failure its reason: both come
    // from reading the whole.
    return CheckBookBytes(ReadFileBytes(path));
  } catch (const EInOutError& error) {
    TBookCheck check;
    // Offset 0 and record 0, because the failure belongs to no place in the book.
    check.Findings.push_back({TSeverity::Error, 0, 0, error.what()});
    return check;
  }
}

// Gives lines such as "offset 78, record 1: error: ..." and leaves out the record when it is 0,
// which marks a finding on the file as a whole.
std::string FindingLine(const TFinding& finding) {
  std::string line = "offset " + Num(finding.Offset);
  if (finding.Record > 0) line += ", record " + Num(finding.Record);
  line += finding.Severity == TSeverity::Error     ? ": error: "
          : finding.Severity == TSeverity::Warning ? ": warning: "
                                                   : ": note: ";
  return line + finding.Message;
}

// The first error by offset wins even if a warning lies before it. The result is empty when there
// are no findings or only notes, so a caller can take an empty string as nothing to report.
std::string FirstFindingLine(const std::string& path) {
  const TBookCheck check = CheckBookFile(path);
  for (const TSeverity severity : {TSeverity::Error, TSeverity::Warning})
    for (const TFinding& f : check.Findings)
      if (f.Severity == severity) return FindingLine(f);
  return {};
}

}  // namespace qm
