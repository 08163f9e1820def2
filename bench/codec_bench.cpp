// The codec and the line-break conversions on one record and on a whole book.
#include <benchmark/benchmark.h>

#include <map>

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

// The book joined `scale` times, as bench/compare.sh makes its bigger books.
const std::string& ScaledBook(int64_t scale) {
  static std::map<int64_t, std::string> books;
  std::string& book = books[scale];
  if (book.empty())
    for (int64_t i = 0; i < scale; ++i) book += BookText();
  return book;
}

std::vector<std::string_view> Pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  for (size_t at = 0; at < text.size(); at += kDocRecordSize)
    pieces.push_back(text.substr(at, kDocRecordSize));
  return pieces;
}

std::vector<std::string> CompressedBook(int64_t scale) {
  std::vector<std::string> records;
  for (std::string_view piece : Pieces(ScaledBook(scale))) records.push_back(CompressRecord(piece));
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
  const std::string& book = ScaledBook(state.range(0));
  const auto pieces = Pieces(book);
  size_t compressed = 0;
  for (auto _ : state) {
    compressed = 0;
    for (std::string_view piece : pieces) compressed += CompressRecord(piece).size();
  }
  state.SetBytesProcessed(state.iterations() * book.size());
  state.counters["ratio"] = static_cast<double>(compressed) / book.size();
}
BENCHMARK(BM_CompressBook)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// Every record appended to one text, as reading a book does; the buffer is kept between
// iterations so that the figure is the decoder's, not the allocator's (ReadText has both).
void BM_DecompressBook(benchmark::State& state) {
  const std::string& book = ScaledBook(state.range(0));
  const auto records = CompressedBook(state.range(0));
  std::string text;
  for (auto _ : state) {
    text.clear();
    for (const std::string& record : records)
      if (!DecodeRecordInto(record, kDocRecordSize, text)) state.SkipWithError("damaged record");
    benchmark::DoNotOptimize(text.data());
  }
  if (text != book) state.SkipWithError("decoded text differs");
  state.SetBytesProcessed(state.iterations() * book.size());
}
BENCHMARK(BM_DecompressBook)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// What check does with each record of a sound book: its text's length, none of it made.
void BM_MeasureBook(benchmark::State& state) {
  const std::string& book = ScaledBook(state.range(0));
  const auto records = CompressedBook(state.range(0));
  size_t length = 0;
  for (auto _ : state) {
    length = 0;
    for (const std::string& record : records) length += MeasureRecord(record).Length;
    benchmark::DoNotOptimize(length);
  }
  if (length != book.size()) state.SkipWithError("measured length differs");
  state.SetBytesProcessed(state.iterations() * book.size());
}
BENCHMARK(BM_MeasureBook)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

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
