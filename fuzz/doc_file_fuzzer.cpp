// Opening an e-book of any kind from any bytes, with its bookmarks, then its text read
// whole and in pieces, which must agree; the book check finds an error exactly when the book
// cannot be opened and read.
#include "ebook/BookCheck.h"
#include "ebook/DocFile.h"
#include "fuzz/FuzzTarget.h"

namespace {

// The text in pieces, or nothing when the book is refused.
std::optional<std::string> TextInPieces(const qm::TDocFile& doc) {
  std::string joined;
  try {
    doc.ReadTextChunks([&](std::string_view piece) { joined += piece; });
  } catch (const qm::EInvalidDocFile&) {
    return std::nullopt;
  }
  return joined;
}

// Whether the text could be read.
bool ReadBook(qm::TDocFile& doc) {
  const std::optional<std::string> pieces = TextInPieces(doc);
  std::string text;
  try {
    text = doc.ReadText();
  } catch (const qm::EInvalidDocFile&) {
    QM_FUZZ_CHECK(!pieces);
    return false;
  }
  QM_FUZZ_CHECK(pieces && *pieces == text);
  // Display text only ever gains CRs, so no bookmark moves back.
  for (const qm::TBookmark& b : doc.Bookmarks) QM_FUZZ_CHECK(b.Position >= b.StoredPosition);
  return true;
}

bool OpenAndRead(const std::string& path) {
  std::unique_ptr<qm::TDocFile> doc;
  try {
    doc = qm::TDocFile::CreateFromFile(path);
  } catch (const qm::Exception&) {
    return false;
  }
  if (!ReadBook(*doc)) return false;
  if (doc->Peanut) {
    doc->ShowPeanutCodes = true;
    QM_FUZZ_CHECK(ReadBook(*doc));
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static qm::fuzz::TScratchFile file;
  const std::string_view bytes = qm::fuzz::AsText(data, size);
  const bool readable = OpenAndRead(file.Hold(bytes));
  const qm::TBookCheck check = qm::CheckBookBytes(bytes);
  if (readable != (check.Errors() == 0)) {
    for (const qm::TFinding& f : check.Findings)
      std::fprintf(stderr, "%s\n", qm::FindingLine(f).c_str());
    QM_FUZZ_CHECK(readable == (check.Errors() == 0));
  }
  return 0;
}
