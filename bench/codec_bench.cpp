// The codec and the line-break conversions on one record and on a whole book.
#include <benchmark/benchmark.h>

#include "bench/BookText.h"
#include "ebook/DocCodec.h"
#include "ebook/TextConvert.h"

namespace qm::bench {
namespace {

// A record from the middle of the book, away from any title page.
std::string_view OnePiece() {
  const auto pieces = BookPieces();
  return pieces[pieces.size() / 2];
}

std::vector<std::string> CompressedBook() {
  std::vector<std::string> records;
  for (std::string_view piece : BookPieces()) records.push_back(CompressRecord(piece));
  return records;
}

void BM_CompressRecord(benchmark::State& state) {
  const std::string_view piece = OnePiece();
  for (auto _ : state) benchmark::DoNotOptimize(CompressRecord(piece));
  state.SetBytesProcessed(state.iterations() * piece.size());
}
BENCHMARK(BM_CompressRecord);

void BM_DecompressRecord(benchmark::State& state) {
  const std::string record = CompressRecord(OnePiece());
  std::string out;
  for (auto _ : state) {
    out.clear();
    if (!DecodeRecordInto(record, kDocRecordSize, out)) state.SkipWithError("damaged record");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * out.size());
}
BENCHMARK(BM_DecompressRecord);

void BM_CompressBook(benchmark::State& state) {
  const auto pieces = BookPieces();
  size_t compressed = 0;
  for (auto _ : state) {
    compressed = 0;
    for (std::string_view piece : pieces) compressed += CompressRecord(piece).size();
  }
  state.SetBytesProcessed(state.iterations() * BookText().size());
  state.counters["ratio"] = static_cast<double>(compressed) / BookText().size();
}
BENCHMARK(BM_CompressBook)->Unit(benchmark::kMillisecond);

// Every record appended to one text, as reading a book does; the buffer is kept between
// iterations so that the figure is the decoder's, not the allocator's (ReadText has both).
void BM_DecompressBook(benchmark::State& state) {
  const auto records = CompressedBook();
  std::string text;
  for (auto _ : state) {
    text.clear();
    for (const std::string& record : records)
      if (!DecodeRecordInto(record, kDocRecordSize, text)) state.SkipWithError("damaged record");
    benchmark::DoNotOptimize(text.data());
  }
  if (text != BookText()) state.SkipWithError("decoded text differs");
  state.SetBytesProcessed(state.iterations() * BookText().size());
}
BENCHMARK(BM_DecompressBook)->Unit(benchmark::kMillisecond);

void BM_ExpandLineBreaks(benchmark::State& state) {
  const std::string& text = BookText();
  for (auto _ : state) benchmark::DoNotOptimize(text::ExpandLineBreaks(text));
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ExpandLineBreaks)->Unit(benchmark::kMillisecond);

void BM_CollapseLineBreaks(benchmark::State& state) {
  const std::string display = text::ExpandLineBreaks(BookText());
  for (auto _ : state) benchmark::DoNotOptimize(text::CollapseLineBreaks(display));
  state.SetBytesProcessed(state.iterations() * display.size());
}
BENCHMARK(BM_CollapseLineBreaks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm::bench
