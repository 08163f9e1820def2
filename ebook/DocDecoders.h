#pragma once
// The two builds of the PalmDOC record decoder behind DecodeRecordInto and MeasureRecord: one
// for every processor, and one for x86-64 processors with AVX2 and BMI2, where a block's bytes
// are classified 32 at a time and its tokens found with BMI's bit instructions. Both give the
// same result for every record; the public functions choose between them.
#include <array>
#include <string>
#include <string_view>

#include "ebook/DocCodec.h"

namespace qm::doc_decoders {

namespace portable {
bool DecodeRecordInto(std::string_view record, size_t capacity_hint, std::string& out);
TRecordMeasure MeasureRecord(std::string_view record);
}  // namespace portable

// Callable only where WideDecoderRuns().
namespace wide {
bool DecodeRecordInto(std::string_view record, size_t capacity_hint, std::string& out);
TRecordMeasure MeasureRecord(std::string_view record);
}  // namespace wide

// Whether this build has the wide decoder and this processor can run it.
bool WideDecoderRuns();

// Each build by name, and whether this processor runs it, so that tests can hold them all to
// the same cases.
struct TDecoderBuild {
  const char* Name;
  bool (*DecodeRecordInto)(std::string_view record, size_t capacity_hint, std::string& out);
  TRecordMeasure (*MeasureRecord)(std::string_view record);
  bool Runs;
};
std::array<TDecoderBuild, 2> DecoderBuilds();

}  // namespace qm::doc_decoders
