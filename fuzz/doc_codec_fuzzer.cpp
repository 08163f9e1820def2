// The PalmDOC decoder and its measure over any record, held to a token-by-token decoder, and
// compression of any piece, which must decode back to the piece itself.
#include "ebook/DocCodec.h"
#include "fuzz/FuzzTarget.h"

namespace {

// One token at a time, one byte at a time; stops at the first damaged token, keeping the text
// before it.
bool ReferenceDecode(std::string_view record, std::string& out, size_t& damage_at) {
  const size_t start = out.size();
  size_t i = 0;
  while (i < record.size()) {
    damage_at = i;
    const auto c = static_cast<uint8_t>(record[i++]);
    if (c == 0x00) {
      out += ' ';
    } else if (c <= 0x08) {
      if (record.size() - i < c) return false;
      out.append(record.substr(i, c));
      i += c;
    } else if (c <= 0x7F) {
      out += static_cast<char>(c);
    } else if (c <= 0xBF) {
      if (i == record.size()) return false;
      const size_t w = size_t{c} << 8 | static_cast<uint8_t>(record[i++]);
      const size_t distance = (w & 0x3FFF) >> 3;
      if (distance == 0 || distance > out.size() - start) return false;
      for (size_t k = 0; k < (w & 7) + 3; ++k) out += out[out.size() - distance];
    } else {
      out += ' ';
      out += static_cast<char>(c ^ 0x80);
    }
  }
  damage_at = record.size();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = qm::fuzz::AsText(data, size);

  // Whatever came before stays, and the text and the verdict are the reference's, whatever
  // size the header announced.
  std::string expected = "kept";
  size_t damage_at = 0;
  const bool sound = ReferenceDecode(input, expected, damage_at);
  for (const size_t hint : {qm::kDocRecordSize, size_t{0}}) {
    std::string out = "kept";
    QM_FUZZ_CHECK(qm::DecodeRecordInto(input, hint, out) == sound);
    QM_FUZZ_CHECK(out == expected);
  }
  const qm::TRecordMeasure measure = qm::MeasureRecord(input);
  QM_FUZZ_CHECK(measure.Sound == sound);
  QM_FUZZ_CHECK(measure.Length == expected.size() - 4);
  QM_FUZZ_CHECK(measure.DamageAt == damage_at);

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
