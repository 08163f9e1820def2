// Whole-book conversions through the Doc file object, file writes included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench/BookText.h"
#include "ebook/DocFile.h"
#include "ebook/TextConvert.h"

namespace qm::bench {
namespace {

// A scratch e-book path, removed when the benchmark ends.
class TScratchBook {
 public:
  TScratchBook()
      : path_(std::filesystem::temp_directory_path() /
              ("quillmere-bench-" + std::to_string(getpid()) + ".pdb")) {}
  ~TScratchBook() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

void SaveBook(const std::string& path, const std::string& display, bool compressed) {
  auto doc = TDocFile::CreateNew(path, "Bench", compressed);
  doc->SaveText(display);
}

void BM_SaveText(benchmark::State& state) {
  const bool compressed = state.range(0) != 0;
  const std::string display = text::ExpandLineBreaks(BookText());
  TScratchBook book;
  for (auto _ : state) SaveBook(book.path(), display, compressed);
  state.SetBytesProcessed(state.iterations() * display.size());
  state.SetLabel(compressed ? "compressed" : "plain");
}
BENCHMARK(BM_SaveText)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadText(benchmark::State& state) {
  const bool compressed = state.range(0) != 0;
  const std::string display = text::ExpandLineBreaks(BookText());
  TScratchBook book;
  SaveBook(book.path(), display, compressed);
  for (auto _ : state) {
    auto doc = TDocFile::CreateFromFile(book.path());
    const std::string text = doc->ReadText();
    if (text.size() != display.size()) state.SkipWithError("text read back differs");
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * display.size());
  state.SetLabel(compressed ? "compressed" : "plain");
}
BENCHMARK(BM_ReadText)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The text command's path: pieces of display text, none of them kept.
void BM_ReadTextChunks(benchmark::State& state) {
  const bool compressed = state.range(0) != 0;
  const std::string display = text::ExpandLineBreaks(BookText());
  TScratchBook book;
  SaveBook(book.path(), display, compressed);
  for (auto _ : state) {
    auto doc = TDocFile::CreateFromFile(book.path());
    size_t size = 0;
    doc->ReadTextChunks([&](std::string_view piece) {
      size += piece.size();
      benchmark::DoNotOptimize(piece.data());
    });
    if (size != display.size()) state.SkipWithError("text read back differs");
  }
  state.SetBytesProcessed(state.iterations() * display.size());
  state.SetLabel(compressed ? "compressed" : "plain");
}
BENCHMARK(BM_ReadTextChunks)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qm::bench
