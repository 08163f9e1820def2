// The PalmDOC decoder over any record, and compression of any piece, which must decode back to
// the piece itself.
#include "ebook/DocCodec.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = qm::fuzz::AsText(data, size);

  // Whatever came before stays; no token yields more than five bytes per byte read.
  std::string out = "kept";
  qm::DecodeRecordInto(input, qm::kDocRecordSize, out);
  QM_FUZZ_CHECK(out.compare(0, 4, "kept") == 0);
  QM_FUZZ_CHECK(out.size() - 4 <= 5 * input.size());

  const std::string_view piece = input.substr(0, qm::kDocRecordSize);
  if (piece.empty()) return 0;
  const std::string packed = qm::CompressRecord(piece);
  std::string unpacked;
  QM_FUZZ_CHECK(qm::DecodeRecordInto(packed, qm::kDocRecordSize, unpacked));
  QM_FUZZ_CHECK(unpacked == piece);
  // Every byte costs at most two: a literal needing escape in a run of one.
  QM_FUZZ_CHECK(packed.size() <= 2 * piece.size());
  return 0;
}
