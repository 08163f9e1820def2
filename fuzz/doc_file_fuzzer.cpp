// Opening a Doc or Peanut Press e-book from any bytes, with its bookmarks, then its text read
// whole and in pieces, which must agree.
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

void ReadBook(qm::TDocFile& doc) {
  const std::optional<std::string> pieces = TextInPieces(doc);
  std::string text;
  try {
    text = doc.ReadText();
  } catch (const qm::EInvalidDocFile&) {
    QM_FUZZ_CHECK(!pieces);
    return;
  }
  QM_FUZZ_CHECK(pieces && *pieces == text);
  // Display text only ever gains CRs, so no bookmark moves back.
  for (const qm::TBookmark& b : doc.Bookmarks) QM_FUZZ_CHECK(b.Position >= b.StoredPosition);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static qm::fuzz::TScratchFile file;
  const std::string& path = file.Hold(qm::fuzz::AsText(data, size));
  std::unique_ptr<qm::TDocFile> doc;
  try {
    doc = qm::TDocFile::CreateFromFile(path);
  } catch (const qm::Exception&) {
    return 0;
  }
  ReadBook(*doc);
  if (doc->Peanut) {
    doc->ShowPeanutCodes = true;
    ReadBook(*doc);
  }
  return 0;
}
