#pragma once
// A text file made into a Doc e-book without holding the text: it is read once to learn its
// stored length and where each group of records starts in it, then again, a few groups at a
// time, into the records written to the e-book.
#include <cstdint>
#include <string>
#include <vector>

#include "ebook/DocFile.h"
#include "util/CodePage.h"

namespace qm {

class TAtomicFileWriter;

// A text file as stored text: its length once every line break (LF, lone CR or CR LF) is one LF,
// and the file offset where each group of kTextFileGroupRecords records' text begins.
struct TStoredTextLayout {
  uint64_t Length = 0;
  std::vector<uint64_t> GroupStart;
  TUtf8Check Utf8;  // whether the file is UTF-8, and ASCII only
};

constexpr size_t kTextFileGroupRecords = 16;

// Reads the regular file at `path` once. Fails as soon as it is known: EInvalidDocFile for a
// zero byte (handheld readers may stop reading at one) or for more text than an e-book holds
// (CheckDocRecordCount's message), EInOutError when the file cannot be read.
TStoredTextLayout LayOutTextFile(const std::string& path);

// Writes the e-book of the text file to `out`, which must allow WriteAt: `doc`'s header and
// compression, a Doc header record, the text records (compressed a group at a time on worker
// threads), no bookmarks. The bytes are those SaveStoredText writes for the same text. A file
// that changed since it was laid out gives EInOutError.
void WriteTextFileAsDoc(const TDocFile& doc, const std::string& path,
                        const TStoredTextLayout& layout, TAtomicFileWriter& out);

// The stored text of a file read front to back (a pipe, a device), refused as LayOutTextFile
// refuses it as soon as it is known, so that reading never runs past what an e-book holds.
std::string ReadTextFileAsStoredText(const std::string& path);
// The same for an open descriptor (standard input); `what` names it in messages: a quoted path,
// or "standard input".
std::string ReadStoredText(int fd, const std::string& what);

}  // namespace qm
