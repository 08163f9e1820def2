// The PalmDOC decoder and its measure over any record, each build of them held to a
// token-by-token decoder, and compression of any piece, which must decode back to the piece
// itself.
#include "ebook/DocCodec.h"
#include "ebook/DocDecoders.h"
#include "fuzz/DocCodecReference.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = qm::fuzz::AsText(data, size);

  // Whatever came before stays, and the text and the verdict are the reference's, whatever
  // size the header announced.
  std::string expected = "kept";
  size_t damage_at = 0;
  const bool sound = qm::fuzz::ReferenceDecode(input, expected, damage_at);
  for (const qm::doc_decoders::TDecoderBuild& build : qm::doc_decoders::DecoderBuilds()) {
    if (!build.Runs) continue;
    for (const size_t hint : {qm::kDocRecordSize, size_t{0}}) {
      std::string out = "kept";
      QM_FUZZ_CHECK(build.DecodeRecordInto(input, hint, out) == sound);
      QM_FUZZ_CHECK(out == expected);
    }
    const qm::TRecordMeasure measure = build.MeasureRecord(input);
    QM_FUZZ_CHECK(measure.Sound == sound);
    QM_FUZZ_CHECK(measure.Length == expected.size() - 4);
    QM_FUZZ_CHECK(measure.DamageAt == damage_at);
  }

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
