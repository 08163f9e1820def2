#include "ebook/DocDecoders.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

// Only the decoder's own functions are compiled for these extensions, and only they run where
// WideDecoderRuns() says so: the file as a whole is compiled for every x86-64 processor.
#define QM_DECODER_NAMESPACE doc_decoders::wide
#define QM_DECODER_TARGET __attribute__((target("avx2,bmi,bmi2")))
#define QM_DECODER_WIDE 1
#include "ebook/DocDecoderBody.h"

namespace qm::doc_decoders {

bool WideDecoderRuns() {
  static const bool runs = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2");
  }();
  return runs;
}

}  // namespace qm::doc_decoders

#else

namespace qm::doc_decoders {

bool WideDecoderRuns() {
  return false;
}

namespace wide {
bool DecodeRecordInto(std::string_view record, size_t capacity_hint, std::string& out) {
  return portable::DecodeRecordInto(record, capacity_hint, out);
}
TRecordMeasure MeasureRecord(std::string_view record) {
  return portable::MeasureRecord(record);
}
}  // namespace wide

}  // namespace qm::doc_decoders

#endif
