// Printing a whole book to a PDF file in the window's default font with an inch of margin all
// round, beside QTextDocument::print of the same text, font and page rectangle. One run each.
// Run offscreen: QT_QPA_PLATFORM=offscreen quillmere-print-bench
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <memory>
#include <string>

#include "app/Printing.h"
#include "bench/BookText.h"
#include "bench/gui/RunWithApplication.h"
#include "ebook/TextConvert.h"
#include "widgets/CodePage.h"

namespace {

// The text area's font before any setting changes it.
QFont WindowDefaultFont() {
  return QFont(QStringLiteral("MS Sans Serif"), 8);
}

struct TBench {
  TBench() { DisplayText = qm::text::ExpandLineBreaks(qm::bench::BookText()); }

  // Letter paper without unprintable edges; `margins` in inches.
  std::unique_ptr<QPrinter> PdfPrinter(const char* name, double margins) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(folder.filePath(QString::fromLatin1(name)));
    printer->setPageSize(QPageSize(QPageSize::Letter));
    printer->setPageMargins(QMarginsF(margins, margins, margins, margins), QPageLayout::Inch);
    return printer;
  }

  QTemporaryDir folder;
  std::string DisplayText;
};

// Made by the first benchmark that runs; main destroys it.
std::unique_ptr<TBench> bench_fixture;

TBench& Bench() {
  if (!bench_fixture) bench_fixture = std::make_unique<TBench>();
  return *bench_fixture;
}

void BM_PrintText(benchmark::State& state) {
  TBench& bench = Bench();
  int pages = 0;
  for (auto _ : state) {
    auto printer = bench.PdfPrinter("ours.pdf", 0);
    TTextPrinter text_printer;
    pages =
        text_printer.Print(*printer, bench.DisplayText, WindowDefaultFont(), "Bible", {1, 1, 1, 1});
  }
  state.counters["pages"] = pages;
  state.SetLabel(qm::bench::BookSource());
}
BENCHMARK(BM_PrintText)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Pages 1 to 3 and the caret's page near the end, as the print dialog asks for them: only the
// text up to the last page chosen is laid out.
void BM_PrintPages(benchmark::State& state) {
  TBench& bench = Bench();
  TPageChoice choice;
  if (state.range(0) == 0) {
    choice.Pages.addRange(1, 3);
  } else {
    choice.CurrentPageAt = bench.DisplayText.size() - 1;
  }
  int pages = 0;
  for (auto _ : state) {
    auto printer = bench.PdfPrinter("pages.pdf", 0);
    TTextPrinter text_printer;
    pages = text_printer.Print(*printer, bench.DisplayText, WindowDefaultFont(), "Bible",
                               {1, 1, 1, 1}, nullptr, choice);
  }
  state.counters["pages"] = pages;
  state.SetLabel(state.range(0) == 0 ? "pages 1 to 3" : "the last page, as the current one");
}
BENCHMARK(BM_PrintPages)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The document is built outside the timing: only its print is measured.
void BM_QTextDocumentPrint(benchmark::State& state) {
  TBench& bench = Bench();
  QTextDocument document;
  document.setDefaultFont(WindowDefaultFont());
  document.setDocumentMargin(0);
  document.setPlainText(QString::fromStdString(bench.DisplayText));
  // 6.5 by 9 inches in the document's own units, 96 to the inch; the printer's margins put the
  // page an inch from every edge.
  document.setPageSize(QSizeF(6.5 * 96, 9 * 96));
  for (auto _ : state) {
    auto printer = bench.PdfPrinter("qt.pdf", 1);
    document.print(printer.get());
  }
  state.counters["pages"] = document.pageCount();
}
BENCHMARK(BM_QTextDocumentPrint)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return qm::bench::RunWithApplication(argc, argv, [] { bench_fixture.reset(); });
}
