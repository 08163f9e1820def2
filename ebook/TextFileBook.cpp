/*
 * Turns text files into stored text, where each line break is one LF, and writes that text as a
 * Doc e-book. A first pass finds the stored length and the file offset of each record group; the
 * second uses those offsets to read, fold and compress groups independently, then writes them in
 * order. The record list depends on the compressed sizes, so its space is reserved first and
 * filled last. Input that can be read only once goes through a single pass that keeps the whole
 * text. Both routes share one line-break walker, whose CR flag must be carried from piece to
 * piece.
 */
#include "ebook/TextFileBook.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "util/OrderedWork.h"
#include "util/ReadOnlyFile.h"
#include "util/SafeFile.h"

namespace qm {

namespace {

constexpr size_t kGroupSize = kTextFileGroupRecords * kDocRecordSize;
constexpr size_t kLayoutChunk = size_t{1} << 20;
constexpr size_t kDocHeaderRecordSize = 16;
constexpr uint8_t kDirtyAttribute = 0x04;
constexpr uint32_t kFirstUniqueID = 0x6FA000;

[[noreturn]] void ThrowReadError(const std::string& path, int err) {
  throw EInOutError("Cannot read file \"" + path + "\": " + SystemErrorText(err));
}

// `what` names the text in messages: a quoted path, or "standard input".
void CheckNoZeroByte(const std::string& what, const char* bytes, size_t size) {
  if (std::memchr(bytes, '\0', size))
    throw EInvalidDocFile("Cannot convert " + what +
                          ": it holds a zero byte, where handheld readers may stop reading");
}

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

// Stored bytes a piece of a text file gives, each CR LF counting once; `after_cr` carries a CR
// that ended the piece before. Each run of bytes that gives stored bytes one for one goes to
// `run` (start in the piece, length).
template <typename Run>
uint64_t WalkLineBreaks(const char* bytes, size_t size, bool& after_cr, Run run) {
  uint64_t stored = 0;
  for (size_t p = 0; p < size;) {
    // The flag is cleared whatever byte comes next, so CR CR LF counts as two breaks: the second
    // CR is a break of its own and only the LF after it is skipped.
    if (after_cr) {
      after_cr = false;
      if (bytes[p] == '\n') {
        ++p;
        continue;
      }
    }
    const auto* cr = static_cast<const char*>(std::memchr(bytes + p, '\r', size - p));
    // A run includes the CR that ends it, so it is never empty and only its last byte can be a CR.
    // For "a\r\nb" the runs are (0, 2) and (3, 1), three stored bytes.
    const size_t end = cr ? static_cast<size_t>(cr - bytes) + 1 : size;
    run(p, end - p);
    stored += end - p;
    after_cr = cr != nullptr;
    p = end;
  }
  return stored;
}

// Folds `size` bytes at `at` of `text` in place into stored text: CR becomes LF, the LF of a
// CR LF goes. Returns the stored length.
size_t FoldLineBreaks(char* at, size_t size, bool& after_cr) {
  size_t to = 0;
  WalkLineBreaks(at, size, after_cr, [&](size_t from, size_t length) {
    // The ranges may overlap, hence memmove. Writes stay below the end of the current run, so
    // bytes still to be searched are untouched.
    if (to != from) std::memmove(at + to, at + from, length);
    to += length;
    if (at[to - 1] == '\r') at[to - 1] = '\n';
  });
  return to;
}

std::array<uint8_t, 3> UniqueIDOf(uint32_t id) {
  return {static_cast<uint8_t>(id >> 16), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id)};
}

struct TTextGroup {
  std::string stored;                // the group's stored text
  std::vector<std::string> records;  // compressed, when the book is
};

}  // namespace

TStoredTextLayout LayOutTextFile(const std::string& path) {
  const TReadOnlyFile file(path);
  if (!file.IsOpen()) ThrowReadError(path, errno);
  TStoredTextLayout layout;
  std::string chunk;
  uint64_t next_group = 0;
  bool after_cr = false;
  for (uint64_t base = 0;; base += chunk.size()) {
    if (!file.ReadAt(static_cast<int64_t>(base), kLayoutChunk, chunk)) ThrowReadError(path, errno);
    if (chunk.empty()) break;
    CheckNoZeroByte(Quoted(path), chunk.data(), chunk.size());
    layout.Utf8.Append(chunk);
    WalkLineBreaks(chunk.data(), chunk.size(), after_cr, [&](size_t from, size_t length) {
      // A boundary inside this run lies as far into it as the stored offset is past Length. With a
      // CR LF at the very start of the file, group 1 begins at file offset kGroupSize + 1, as the
      // skipped LF takes a file byte but no stored one.
      for (; next_group < layout.Length + length; next_group += kGroupSize)
        layout.GroupStart.push_back(base + from + (next_group - layout.Length));
      layout.Length += length;
    });
    CheckDocRecordCount(layout.Length, 0);
  }
  return layout;
}

void WriteTextFileAsDoc(const TDocFile& doc, const std::string& path,
                        const TStoredTextLayout& layout, TAtomicFileWriter& out) {
  CheckDocRecordCount(layout.Length, 0);
  const bool empty = layout.Length == 0;  // saved as one space, as SaveStoredText saves it
  const uint64_t length = empty ? 1 : layout.Length;
  const size_t records = static_cast<size_t>(TextRecordsFor(length));
  const size_t groups = (records + kTextFileGroupRecords - 1) / kTextFileGroupRecords;
  // Each group number indexes GroupStart below, so the counts must match before any work starts.
  if (!empty && layout.GroupStart.size() != groups)
    throw EInOutError("Cannot read file \"" + path + "\": its layout does not match its length");

  // One entry for the Doc header record and one for each text record.
  const size_t list_end = kPDBHeaderSize + kPDBRecordEntrySize * (records + 1);
  out.Write(std::string(list_end + kDocHeaderRecordSize, '\0'));  // written last, once known

  const TReadOnlyFile file(path);
  if (!file.IsOpen()) ThrowReadError(path, errno);
  // May run on several threads at once: it changes only its own slot and reads the file by
  // explicit offset.
  const auto produce = [&](size_t group, TTextGroup& slot) {
    std::string& stored = slot.stored;
    stored.clear();
    if (empty) {
      stored.push_back(' ');
    } else {
      const size_t want = static_cast<size_t>(
          std::min<uint64_t>(kGroupSize, layout.Length - uint64_t{group} * kGroupSize));
      uint64_t offset = layout.GroupStart[group];
      // Starting with no pending CR is right even when the previous group ended in one: the layout
      // places this group's start after the LF of that CR LF.
      bool after_cr = false;
      while (stored.size() < want) {
        const size_t have = stored.size();
        stored.resize(want);
        // Folding can shrink what was read, so the loop asks for just the shortfall: 100 bytes
        // wanted with three whole CR LF pairs among them leave 97, and 3 more are read.
        const int64_t got = file.ReadInto(static_cast<int64_t>(offset), want - have, &stored[have]);
        if (got < 0) ThrowReadError(path, errno);
        if (got == 0)
          throw EInOutError("Cannot read file \"" + path + "\": it changed while it was read");
        offset += static_cast<uint64_t>(got);
        stored.resize(have + FoldLineBreaks(&stored[have], static_cast<size_t>(got), after_cr));
      }
    }
    slot.records.clear();
    if (!doc.Compressed) return;
    for (size_t at = 0; at < stored.size(); at += kDocRecordSize)
      slot.records.push_back(CompressRecord(std::string_view(stored).substr(at, kDocRecordSize)));
  };
  std::vector<uint32_t> sizes;
  sizes.reserve(records);
  // Compressed records are gathered into large writes: a write for each costs the file system
  // more than the encoder's copying.
  std::string pending;
  // Sizes and output are appended here, so groups must arrive in ascending order for the record
  // offsets to be right.
  const auto use = [&](size_t, TTextGroup& slot) {
    if (doc.Compressed) {
      for (const std::string& record : slot.records) {
        pending += record;
        sizes.push_back(static_cast<uint32_t>(record.size()));
      }
      if (pending.size() >= kLargeWriteSize) {
        out.Write(pending);
        pending.clear();
      }
      return;
    }
    out.Write(slot.stored);
    for (size_t at = 0; at < slot.stored.size(); at += kDocRecordSize)
      sizes.push_back(static_cast<uint32_t>(std::min(kDocRecordSize, slot.stored.size() - at)));
  };
  RunOrderedWorkInSlots<TTextGroup>(groups, doc.Compressed, produce, use);
  if (!pending.empty()) out.Write(pending);

  std::string head = EncodeHeader(doc.Header, static_cast<uint16_t>(records + 1));
  uint64_t offset = list_end;
  PutRecordEntry(head, static_cast<uint32_t>(offset), kDirtyAttribute,
                 UniqueIDOf(kFirstUniqueID + 1));
  offset += kDocHeaderRecordSize;
  for (size_t k = 0; k < records; ++k) {
    // Text record k takes the ID after the header record's, so k = 0 gets 0x6FA002.
    PutRecordEntry(head, static_cast<uint32_t>(offset), kDirtyAttribute,
                   UniqueIDOf(static_cast<uint32_t>(kFirstUniqueID + k + 2)));
    offset += sizes[k];
  }
  head += EncodeDocHeaderRecord(doc.Compressed, static_cast<uint32_t>(length),
                                static_cast<uint16_t>(records));
  // The head must fill exactly the bytes reserved at the start, or it would overwrite text
  // records.
  out.WriteAt(0, head);
}

std::string ReadTextFileAsStoredText(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EInOutError("Cannot open file \"" + path + "\": " + SystemErrorText(errno));
  try {
    std::string text = ReadStoredText(fd, Quoted(path));
    ::close(fd);
    return text;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

std::string ReadStoredText(int fd, const std::string& what) {
  std::string text;
  // Address space only: pages never written are never backed by memory, and the text never
  // moves to grow.
  text.reserve(kMaxDocTextLength + kLayoutChunk);
  bool after_cr = false;
  for (;;) {
    const size_t have = text.size();
    text.resize(have + kLayoutChunk);
    const ssize_t got = ::read(fd, &text[have], kLayoutChunk);
    // An interrupted read delivered nothing, so the added room is dropped before trying again.
    if (got < 0 && errno == EINTR) {
      text.resize(have);
      continue;
    }
    if (got < 0) throw EInOutError("Cannot read " + what + ": " + SystemErrorText(errno));
    CheckNoZeroByte(what, &text[have], static_cast<size_t>(got));
    text.resize(have + FoldLineBreaks(&text[have], static_cast<size_t>(got), after_cr));
    CheckDocRecordCount(text.size(), 0);
    // Tested only after the resize above, which at end of input removes the unused chunk from the
    // text.
    if (got == 0) break;
  }
  return text;
}

}  // namespace qm
