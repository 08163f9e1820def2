// The code-page conversions at the edges: UTF-8 into a book's code page (make), a book's bytes to
// UTF-8 (text), and a UTF-8 text file to the text area's UTF-16. On the book as it is (ASCII) and
// with every 'e' made a letter outside ASCII: "é" in 1252, "日" in 932.
#include <benchmark/benchmark.h>

#include "bench/BookText.h"
#include "util/CodePage.h"
#include "util/TextFileFormat.h"

namespace qm::bench {
namespace {

// The book in `code_page`'s bytes (Arg 1: every 'e' replaced) and as UTF-8.
struct TBookIn {
  std::string Bytes;
  std::string Utf8;
};

TBookIn BookIn(const TCodePage& code_page, bool replaced) {
  const std::u16string letter = code_page.DoubleByte() ? u"日" : u"é";
  std::u16string text;
  for (const char c : BookText()) {
    if (replaced && c == 'e') {
      text += letter;
    } else {
      text += static_cast<char16_t>(static_cast<unsigned char>(c));
    }
  }
  TBookIn book{code_page.FromUtf16(text), {}};
  AppendUtf8(text, book.Utf8);
  return book;
}

void Label(benchmark::State& state, const TCodePage& code_page, size_t bytes) {
  state.SetLabel(BookSource() + ", code page " + std::to_string(code_page.Number()) +
                 (state.range(1) ? ", every e replaced" : ""));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_Utf8IntoCodePage(benchmark::State& state) {
  const TCodePage& code_page = TCodePage::Get(static_cast<int>(state.range(0)));
  const TBookIn book = BookIn(code_page, state.range(1) != 0);
  std::string text;
  for (auto _ : state) {
    state.PauseTiming();
    text = book.Utf8;
    state.ResumeTiming();
    TUnencodable unencodable;
    benchmark::DoNotOptimize(code_page.FromUtf8InPlace(text, unencodable));
  }
  Label(state, code_page, book.Utf8.size());
}
BENCHMARK(BM_Utf8IntoCodePage)
    ->Args({1252, 0})
    ->Args({1252, 1})
    ->Args({932, 1})
    ->Unit(benchmark::kMillisecond);

void BM_CodePageToUtf8(benchmark::State& state) {
  const TCodePage& code_page = TCodePage::Get(static_cast<int>(state.range(0)));
  const TBookIn book = BookIn(code_page, state.range(1) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(code_page.ToUtf8(book.Bytes));
  Label(state, code_page, book.Bytes.size());
}
BENCHMARK(BM_CodePageToUtf8)
    ->Args({1252, 0})
    ->Args({1252, 1})
    ->Args({932, 1})
    ->Unit(benchmark::kMillisecond);

void BM_DecodeUtf8TextFile(benchmark::State& state) {
  const TCodePage& code_page = TCodePage::Get(static_cast<int>(state.range(0)));
  const TBookIn book = BookIn(code_page, state.range(1) != 0);
  for (auto _ : state) {
    const TTextFileFormat format = DetectTextFileFormat(book.Utf8);
    benchmark::DoNotOptimize(DecodeTextFile(book.Utf8, format, code_page));
  }
  Label(state, code_page, book.Utf8.size());
}
BENCHMARK(BM_DecodeUtf8TextFile)->Args({1252, 0})->Args({1252, 1})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm::bench
