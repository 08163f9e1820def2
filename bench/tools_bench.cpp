// The editing tools on the book's display text (CR LF), at half and at the whole length, so
// that growth faster than the text's length would show.
#include <benchmark/benchmark.h>

#include <regex>
#include <string>

#include "bench/BookText.h"
#include "ebook/TextConvert.h"
#include "tools/BookmarkScan.h"
#include "tools/Corrector.h"
#include "tools/FindText.h"
#include "util/CodePage.h"

namespace qm::bench {
namespace {

const std::string& DisplayText() {
  static const std::string display = text::ExpandLineBreaks(BookText());
  return display;
}

// The book's letters moved to the Cyrillic ones at the same places of code page 1251, so that
// the text keeps its shape: a to z and A to Z become а to щ and А to Щ.
std::string InCyrillic(std::string_view latin) {
  std::string bytes(latin);
  for (char& c : bytes) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(0xE0 + (c - 'a'));
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(0xC0 + (c - 'A'));
  }
  return TCodePage::Get(1251).ToUtf8(bytes);
}

const std::string& CyrillicDisplayText() {
  static const std::string display = InCyrillic(DisplayText());
  return display;
}

// The first `percent` of the display text, ending at a line end.
std::string_view BookPart(int64_t percent, bool cyrillic = false) {
  const std::string& all = cyrillic ? CyrillicDisplayText() : DisplayText();
  if (percent >= 100) return all;
  const size_t end = all.find("\r\n", all.size() * static_cast<size_t>(percent) / 100);
  return std::string_view(all).substr(0, end == std::string::npos ? all.size() : end + 2);
}

const char* PartLabel(benchmark::State& state) {
  return state.range(0) >= 100 ? "whole book" : "half book";
}

// The find benchmarks' second argument: 1 for the book in Cyrillic letters.
bool Cyrillic(benchmark::State& state) {
  return state.range(1) != 0;
}

std::string ScriptLabel(benchmark::State& state) {
  return std::string(PartLabel(state)) + (Cyrillic(state) ? ", Cyrillic" : "");
}

std::string SearchText(benchmark::State& state, std::string_view latin) {
  return Cyrillic(state) ? InCyrillic(latin) : std::string(latin);
}

// The find benchmarks' runs: half and whole book, and the whole book in Cyrillic.
void HalfWholeAndCyrillic(benchmark::internal::Benchmark* b) {
  b->Args({50, 0})->Args({100, 0})->Args({100, 1});
}

void Finish(benchmark::State& state, std::string_view text) {
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.SetLabel(PartLabel(state));
}

// The text with every "amen" in any case ("firmament" too) before the last "Amen" spelled
// "Amon": the find step from the start goes through the whole text to the last one, as it does
// for a rare word.
std::string OnlyTheLastAmen(std::string_view text, const std::string& amen, const std::string& amon,
                            int& at) {
  std::string copy(text);
  const size_t last = copy.rfind(amen);
  if (last == std::string::npos || amon.size() != amen.size()) return {};
  for (TFoundText i = FindText(copy, amen, 0, {});
       i.Start >= 0 && static_cast<size_t>(i.Start) < last; i = FindText(copy, amen, i.Start, {}))
    copy.replace(static_cast<size_t>(i.Start), amon.size(), amon);
  at = static_cast<int>(last);
  return copy;
}

void BM_FindStepToTheLastAmen(benchmark::State& state) {
  int at = -1;
  const std::string amen = SearchText(state, "Amen");
  const std::string text = OnlyTheLastAmen(BookPart(state.range(0), Cyrillic(state)), amen,
                                           SearchText(state, "Amon"), at);
  if (text.empty()) return state.SkipWithError("the book has no \"Amen\"");
  for (auto _ : state) {
    const TFoundText found = FindText(text, amen, 0, {});
    if (found.Start != at) return state.SkipWithError("found another place");
    benchmark::DoNotOptimize(found);
  }
  Finish(state, text);
  state.SetLabel(ScriptLabel(state));
}
BENCHMARK(BM_FindStepToTheLastAmen)->Apply(HalfWholeAndCyrillic)->Unit(benchmark::kMillisecond);

// From the middle of the text to the next "the", as the user steps through a common word.
void BM_FindStepToTheNextCommonWord(benchmark::State& state) {
  const std::string_view text = BookPart(state.range(0), Cyrillic(state));
  const std::string the = SearchText(state, "the");
  const int middle = static_cast<int>(text.size() / 2);
  for (auto _ : state) benchmark::DoNotOptimize(FindText(text, the, middle, {false, true}));
  state.SetLabel(ScriptLabel(state));
}
BENCHMARK(BM_FindStepToTheNextCommonWord)
    ->Apply(HalfWholeAndCyrillic)
    ->Unit(benchmark::kMicrosecond);

void BM_ReplaceAllTheByTHE(benchmark::State& state) {
  const std::string_view text = BookPart(state.range(0), Cyrillic(state));
  const std::string the = SearchText(state, "the"), with = SearchText(state, "THE");
  int count = 0;
  for (auto _ : state) {
    const TReplaceAllResult edit = ReplaceAll(text, the, with, 0, {false, true});
    count = edit.Count;
    benchmark::DoNotOptimize(edit.Text.data());
  }
  Finish(state, text);
  state.SetLabel(ScriptLabel(state));
  state.counters["replaced"] = count;
}
BENCHMARK(BM_ReplaceAllTheByTHE)->Apply(HalfWholeAndCyrillic)->Unit(benchmark::kMillisecond);

void BM_CorrectorDefaultExpressionFind(benchmark::State& state) {
  const std::string_view text = BookPart(state.range(0));
  for (auto _ : state) {
    // As the button does: a fresh copy of the text and a freshly compiled pattern.
    const std::string copy(text);
    benchmark::DoNotOptimize(FindExpression(copy, 0, kExpressionPresets[0]));
  }
  state.SetLabel(PartLabel(state));
}
BENCHMARK(BM_CorrectorDefaultExpressionFind)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// The whole text searched without an accepted match: every hyphenated word is skipped (the
// book has a few dozen), or the hyphens are gone altogether.
void BM_CorrectorHyphenationFindWithoutMatch(benchmark::State& state) {
  const bool hyphens = state.range(1) != 0;
  std::string copy(BookPart(state.range(0)));
  if (!hyphens) std::replace(copy.begin(), copy.end(), '-', ' ');
  for (auto _ : state) {
    const std::string text(copy);
    if (FindHyphen(text, 0, hyphens ? "." : "")) return state.SkipWithError("found one");
  }
  Finish(state, copy);
  state.SetLabel(std::string(PartLabel(state)) +
                 (hyphens ? ", every candidate skipped" : ", no hyphen"));
}
BENCHMARK(BM_CorrectorHyphenationFindWithoutMatch)
    ->Args({50, 1})
    ->Args({100, 1})
    ->Args({50, 0})
    ->Args({100, 0})
    ->Unit(benchmark::kMillisecond);

// A marker in front of every chapter heading ("Genesis 1") and the marker line at the end.
std::string MarkedBook(std::string_view text, int& markers) {
  static const std::regex heading("^(?:[1-3] )?[A-Z][A-Za-z ]* [0-9]+$");
  std::string marked;
  marked.reserve(text.size() + 4096);
  markers = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string line(text.substr(at, end - at));
    if (std::regex_match(line, heading)) {
      marked += '#';
      ++markers;
    }
    marked += line;
    marked += "\r\n";
    at = end + 2;
  }
  marked += "<#>";
  return marked;
}

void BM_ScanBookmarks(benchmark::State& state) {
  int markers = 0;
  const std::string marked = MarkedBook(BookPart(state.range(0)), markers);
  size_t found = 0;
  for (auto _ : state) {
    const TBookmarkScan scan = ScanBookmarks(marked, TCodePage::Get(1252), TTextEncoding::Utf8);
    found = scan.Bookmarks.size();
    benchmark::DoNotOptimize(scan.Text.data());
  }
  Finish(state, marked);
  state.counters["bookmarks"] = static_cast<double>(found);
}
BENCHMARK(BM_ScanBookmarks)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// What the scan is set against: turning the stored text into display text, one step of every
// load.
void BM_ExpandLineBreaksForComparison(benchmark::State& state) {
  const std::string stored(text::CollapseLineBreaks(BookPart(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(text::ExpandLineBreaks(stored).data());
  Finish(state, stored);
}
BENCHMARK(BM_ExpandLineBreaksForComparison)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm::bench
