#include "app/Printing.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "widgets/CodePage.h"
#include "widgets/Prompter.h"

namespace {

constexpr double kLargestMarginPixels = 1e8;

// R(x) of the margin rule: to the nearest pixel, halves to the even neighbour.
int RoundHalfEven(double value) {
  return static_cast<int>(std::nearbyint(value));
}

// The end of the paragraph that starts at `from`: its line break, or the text's end.
size_t ParagraphEnd(std::string_view text, size_t from) {
  const size_t end = text.find_first_of("\r\n", from);
  return end == std::string_view::npos ? text.size() : end;
}

// Past the line break at `end`: CR LF is one break, as is a lone CR or LF.
size_t NextParagraph(std::string_view text, size_t end) {
  if (end < text.size() && text[end] == '\r') ++end;
  if (end < text.size() && text[end] == '\n') ++end;
  return end;
}

// The text laid out line by line into the page rectangle, one page at a time; a page can be
// laid out again from where it began, for copies that follow each other.
class TPageLayout {
 public:
  // Where a page begins: a paragraph, by its offset in the text, and a line of it.
  struct TPlace {
    size_t Paragraph = 0;
    int Line = 0;
  };

  TPageLayout(QPrinter& printer, std::string_view text, const QFont& font, const QRect& area)
      : printer_(printer), text_(text), font_(font), area_(area) {
    // A rich edit control's default tab stops, half an inch apart.
    option_.setTabStopDistance(printer.logicalDpiX() / 2.0);
    // A word wider than the page is broken where it must be, as the text area does.
    option_.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Load(0);
  }

  bool AtEnd() const { return at_end_; }
  TPlace Place() const { return {paragraph_, line_}; }
  // How far the layout has come, in bytes of the text.
  size_t Done() const { return at_end_ ? text_.size() : paragraph_; }

  void Seek(TPlace place) {
    if (at_end_ || place.Paragraph != paragraph_) Load(place.Paragraph);
    line_ = place.Line;
  }

  // Lays out the next page, drawn when a painter is given.
  void NextPage(QPainter* painter) {
    qreal y = area_.top();
    bool used = false;
    while (!at_end_) {
      const QTextLine line = layout_->lineAt(line_);
      const qreal height = line.height();
      // A line taller than the whole rectangle still gets a page of its own, clipped.
      if (used && y + height > area_.bottom() + 1) return;
      if (painter) line.draw(painter, QPointF(area_.left(), y));
      y += height;
      used = true;
      if (++line_ == layout_->lineCount()) ToNextParagraph();
    }
  }

  // True once the layout is past `offset` in the text: the page just laid out holds it when
  // the one before did not pass it.
  bool Passed(size_t offset) {
    if (at_end_ || offset < paragraph_) return true;
    if (offset > paragraph_end_) return false;
    if (offset_in_paragraph_ != offset) {
      // Converted once per paragraph: a book of one long paragraph has many pages in it.
      const std::string_view head = text_.substr(paragraph_, offset - paragraph_);
      index_in_paragraph_ =
          QString::fromUtf8(head.data(), static_cast<qsizetype>(head.size())).size();
      offset_in_paragraph_ = offset;
    }
    return index_in_paragraph_ < layout_->lineAt(line_).textStart();
  }

 private:
  void Load(size_t at) {
    at_end_ = false;
    paragraph_ = at;
    paragraph_end_ = ParagraphEnd(text_, at);
    offset_in_paragraph_ = std::string_view::npos;
    const std::string_view paragraph = text_.substr(at, paragraph_end_ - at);
    layout_ = std::make_unique<QTextLayout>(
        QString::fromUtf8(paragraph.data(), static_cast<qsizetype>(paragraph.size())), font_,
        &printer_);
    layout_->setTextOption(option_);
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
      line.setLineWidth(area_.width());
      line.setPosition(QPointF(0, 0));  // each line is placed when it is drawn
    }
    layout_->endLayout();
    line_ = 0;
  }

  void ToNextParagraph() {
    const size_t next = NextParagraph(text_, paragraph_end_);
    // A last line break starts no line of its own.
    if (paragraph_end_ == text_.size() || next == text_.size()) {
      at_end_ = true;
      layout_.reset();
      return;
    }
    Load(next);
  }

  QPrinter& printer_;
  const std::string_view text_;
  const QFont& font_;
  const QRect area_;
  QTextOption option_;
  std::unique_ptr<QTextLayout> layout_;
  size_t paragraph_ = 0;
  size_t paragraph_end_ = 0;
  int line_ = 0;
  bool at_end_ = false;
  size_t offset_in_paragraph_ = std::string_view::npos;
  qsizetype index_in_paragraph_ = 0;
};

// The page, from 1, that holds `offset` of the text.
int PageHolding(TPageLayout& layout, size_t offset) {
  int page = 1;
  for (layout.NextPage(nullptr); !layout.Passed(offset); layout.NextPage(nullptr)) ++page;
  layout.Seek({});
  return page;
}

// The pages the choice names; the current page is found by laying out the text up to it.
QPageRanges ChosenPages(TPageLayout& layout, const TPageChoice& choice) {
  if (!choice.CurrentPageAt) return choice.Pages;
  QPageRanges current;
  current.addPage(PageHolding(layout, *choice.CurrentPageAt));
  return current;
}

bool IsChosen(const QPageRanges& pages, int number) {
  return pages.isEmpty() || pages.contains(number);
}

int LastChosen(const QPageRanges& pages) {
  return pages.isEmpty() ? INT_MAX : pages.lastPage();
}

// Where each chosen page begins, the last first.
std::vector<TPageLayout::TPlace> PagesBackwards(TPageLayout& layout, const QPageRanges& pages) {
  std::vector<TPageLayout::TPlace> places;
  for (int number = 1; !layout.AtEnd() && number <= LastChosen(pages); ++number) {
    if (IsChosen(pages, number)) places.push_back(layout.Place());
    layout.NextPage(nullptr);
  }
  std::reverse(places.begin(), places.end());
  return places;
}

// The job is begun with its first page, so that a choice of no page starts none.
class TPrintJob {
 public:
  explicit TPrintJob(QPrinter& printer) : printer_(printer) {}

  void Send(TPageLayout& layout, TPageLayout::TPlace from, int copies) {
    for (int copy = 0; copy < copies; ++copy) {
      layout.Seek(from);
      if (sent_ == 0) {
        if (!painter_.begin(&printer_)) throw EPrintError("The printer could not be started");
      } else if (!printer_.newPage()) {
        throw EPrintError("The printer refused a new page");
      }
      layout.NextPage(&painter_);
      if (printer_.printerState() == QPrinter::Error) throw EPrintError("The printer failed");
      ++sent_;
    }
  }

  // The number of pages sent.
  int Finish() {
    if (sent_ == 0) throw EPrintError("No page of the text is among the pages chosen");
    if (!painter_.end() || printer_.printerState() == QPrinter::Error)
      throw EPrintError("The printer failed");
    return sent_;
  }

 private:
  QPrinter& printer_;
  QPainter painter_;
  int sent_ = 0;
};

// Percentages of the whole job from how far each set of copies has come through the text.
class TProgressReport {
 public:
  TProgressReport(const TPrintProgress& progress, size_t text_size, int sets)
      : progress_(progress), text_size_(text_size), sets_(static_cast<uint64_t>(sets)) {}

  void Report(int set, size_t done) {
    if (!progress_ || text_size_ == 0) return;
    const uint64_t whole = uint64_t{text_size_} * sets_;
    const uint64_t reached = uint64_t{text_size_} * static_cast<uint64_t>(set) + done;
    const int percent = static_cast<int>(reached * 100 / whole);
    if (percent != reported_) progress_(reported_ = percent);
  }

 private:
  const TPrintProgress& progress_;
  const size_t text_size_;
  const uint64_t sets_;
  int reported_ = -1;
};

}  // namespace

TPrinterMetrics MetricsOf(const QPrinter& printer) {
  const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
  const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
  return {paper.width(),
          paper.height(),
          printable.x() - paper.x(),
          printable.y() - paper.y(),
          printer.logicalDpiX(),
          printer.logicalDpiY()};
}

std::optional<TPageRect> PageRectFromMargins(const TPrinterMetrics& printer,
                                             const TPrintMargins& margins) {
  const double dx = printer.PixelsPerInchX;
  const double dy = printer.PixelsPerInchY;
  const double products[] = {dy * margins.Top, dy * (margins.Top + margins.Bottom),
                             dx * margins.Left, dx * (margins.Left + margins.Right)};
  // Margins from a hand-edited ini file may be anything; no page is that far across.
  for (const double product : products)
    if (!std::isfinite(product) || std::fabs(product) > kLargestMarginPixels) return std::nullopt;
  const int printable_width = printer.PhysicalWidth - 2 * printer.OffsetX;
  const int printable_height = printer.PhysicalHeight - 2 * printer.OffsetY;
  TPageRect rect;
  rect.Top = RoundHalfEven(products[0]) - printer.OffsetY;
  rect.Bottom = rect.Top + printable_height - RoundHalfEven(products[1]) + 2 * printer.OffsetY;
  rect.Left = RoundHalfEven(products[2]) - printer.OffsetX;
  rect.Right = rect.Left + printable_width - RoundHalfEven(products[3]) + 2 * printer.OffsetX;
  if (rect.Top < rect.Bottom && rect.Left < rect.Right && rect.Bottom <= printable_height &&
      rect.Right <= printable_width)
    return rect;
  return std::nullopt;
}

TPageChoice PageChoiceOf(const QPrinter& printer, size_t caret) {
  TPageChoice choice;
  if (printer.printRange() == QPrinter::PageRange) choice.Pages = printer.pageRanges();
  if (printer.printRange() == QPrinter::CurrentPage) choice.CurrentPageAt = caret;
  // The application orders the pages; no printer does it.
  choice.LastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
  // A PDF file, or a printer without a spooler that copies: each copy is printed here.
  if (!printer.supportsMultipleCopies()) {
    choice.Copies = std::max(1, printer.copyCount());
    choice.Collate = printer.collateCopies();
  }
  return choice;
}

int PrintText(QPrinter& printer, std::string_view text, const QFont& font, const QString& title,
              const std::optional<TPageRect>& page, const TPrintProgress& progress,
              const TPageChoice& choice) {
  // The painter's origin is the printable area's top-left corner, as the rectangle's is.
  const QRect area =
      page ? QRect(QPoint(page->Left, page->Top), QPoint(page->Right - 1, page->Bottom - 1))
           : QRect(0, 0, printer.width(), printer.height());
  TPageLayout layout(printer, text, font, area);
  const QPageRanges pages = ChosenPages(layout, choice);
  const int copies = std::max(1, choice.Copies);
  const int sets = choice.Collate ? copies : 1;
  const int copies_of_page = choice.Collate ? 1 : copies;
  // Backwards, the pages are found first; forwards, each is sent as it is found.
  const std::vector<TPageLayout::TPlace> backwards =
      choice.LastPageFirst ? PagesBackwards(layout, pages) : std::vector<TPageLayout::TPlace>{};

  printer.setDocName(title);
  TPrintJob job(printer);
  TProgressReport progress_report(progress, text.size(), sets);
  for (int set = 0; set < sets; ++set) {
    if (choice.LastPageFirst) {
      for (size_t i = 0; i < backwards.size(); ++i) {
        job.Send(layout, backwards[i], copies_of_page);
        progress_report.Report(set, text.size() * (i + 1) / backwards.size());
      }
    } else {
      layout.Seek({});
      for (int number = 1; !layout.AtEnd() && number <= LastChosen(pages); ++number) {
        if (IsChosen(pages, number)) {
          job.Send(layout, layout.Place(), copies_of_page);
        } else {
          layout.NextPage(nullptr);
        }
        progress_report.Report(set, layout.Done());
      }
    }
    progress_report.Report(set + 1, 0);
  }
  return job.Finish();
}

int TTextPrinter::Print(QPrinter& printer, std::string_view text, const QFont& font,
                        const QString& title, const TPrintMargins& margins,
                        const TPrintProgress& progress, const TPageChoice& choice) {
  if (auto rect = PageRectFromMargins(MetricsOf(printer), margins)) page_rect_ = rect;
  return PrintText(printer, text, font, title, page_rect_, progress, choice);
}

bool RunPrintCommand(IPrompter& prompter, QPrinter& printer, TTextPrinter& text_printer,
                     const TPrintRequest& request) {
  if (!prompter.ChoosePrinter(printer)) return false;
  try {
    text_printer.Print(printer, request.Text, request.Font, request.Title, request.Margins,
                       request.Progress, PageChoiceOf(printer, request.Caret));
    return true;
  } catch (const std::exception&) {
    prompter.Error(QCoreApplication::translate("Printing", "Error"),
                   QCoreApplication::translate("Printing", "Error printing Document"));
    return false;
  }
}
