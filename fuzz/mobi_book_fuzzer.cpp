// Mobipocket books from any bytes through libmobi, and the markup of any text: a refusal is an
// EInvalidDocFile, and the text is what a browser would show of it, line by line.
#include "ebook/DocFile.h"
#include "ebook/MobiBook.h"
#include "fuzz/FuzzTarget.h"

namespace {

void CheckText(std::string_view text) {
  if (text.empty()) return;
  QM_FUZZ_CHECK(text.back() == '\n');
  QM_FUZZ_CHECK(text.find('\r') == std::string_view::npos);
  QM_FUZZ_CHECK(text.find('\t') == std::string_view::npos);
  for (const std::string_view crowded : {"  ", " \n", "\n "})
    QM_FUZZ_CHECK(text.find(crowded) == std::string_view::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = qm::fuzz::AsText(data, size);
  CheckText(qm::MobiMarkupText(input));
  try {
    const qm::TMobiBook book = qm::ReadMobiBytes(input);
    QM_FUZZ_CHECK(book.Title.size() <= 31);
    QM_FUZZ_CHECK(book.Text.find('\r') == std::string::npos);
  } catch (const qm::EInvalidDocFile&) {
  }
  return 0;
}
