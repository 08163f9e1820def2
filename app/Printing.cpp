#include "app/Printing.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <cmath>
#include <vector>

#include "app/CodePage.h"
#include "app/Prompter.h"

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

// Lays out the text line by line and puts each on the current page or the next.
class TPageWriter {
 public:
  TPageWriter(QPrinter& printer, QPainter& painter, const QFont& font, const QRect& area)
      : printer_(printer), painter_(painter), font_(font), area_(area), y_(area.top()) {
    // A rich edit control's default tab stops, half an inch apart.
    option_.setTabStopDistance(printer.logicalDpiX() / 2.0);
    // A word wider than the page is broken where it must be, as the text area does.
    option_.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  }

  int Pages() const { return pages_; }

  void WriteParagraph(const QString& paragraph) {
    QTextLayout layout(paragraph, font_, &printer_);
    layout.setTextOption(option_);
    layout.setCacheEnabled(true);
    lines_.clear();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(area_.width());
      line.setPosition(QPointF(0, 0));  // each line is placed when it is drawn
      lines_.push_back(line);
    }
    layout.endLayout();
    for (const QTextLine& line : lines_) WriteLine(line);
  }

 private:
  void WriteLine(const QTextLine& line) {
    const qreal height = line.height();
    // A line taller than the whole rectangle still gets a page of its own, clipped.
    if (page_used_ && y_ + height > area_.bottom() + 1) {
      if (!printer_.newPage()) throw EPrintError("The printer refused a new page");
      y_ = area_.top();
      ++pages_;
    }
    line.draw(&painter_, QPointF(area_.left(), y_));
    y_ += height;
    page_used_ = true;
  }

  QPrinter& printer_;
  QPainter& painter_;
  const QFont& font_;
  const QRect area_;
  QTextOption option_;
  std::vector<QTextLine> lines_;
  qreal y_;
  bool page_used_ = false;
  int pages_ = 1;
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

int PrintText(QPrinter& printer, std::string_view text, const QFont& font, const QString& title,
              const std::optional<TPageRect>& page, const TPrintProgress& progress) {
  printer.setDocName(title);
  QPainter painter;
  if (!painter.begin(&printer)) throw EPrintError("The printer could not be started");
  // The painter's origin is the printable area's top-left corner, as the rectangle's is.
  const QRect area =
      page ? QRect(QPoint(page->Left, page->Top), QPoint(page->Right - 1, page->Bottom - 1))
           : QRect(0, 0, printer.width(), printer.height());
  TPageWriter writer(printer, painter, font, area);
  int reported = -1;
  size_t at = 0;
  for (;;) {
    const size_t end = ParagraphEnd(text, at);
    const std::string_view paragraph = text.substr(at, end - at);
    writer.WriteParagraph(
        QString::fromUtf8(paragraph.data(), static_cast<qsizetype>(paragraph.size())));
    if (printer.printerState() == QPrinter::Error) throw EPrintError("The printer failed");
    if (progress && !text.empty()) {
      const int percent = static_cast<int>(uint64_t{end} * 100 / text.size());
      if (percent != reported) progress(reported = percent);
    }
    if (end == text.size()) break;
    at = NextParagraph(text, end);
    if (at == text.size()) break;  // a last line break starts no line of its own
  }
  if (!painter.end() || printer.printerState() == QPrinter::Error)
    throw EPrintError("The printer failed");
  return writer.Pages();
}

int TTextPrinter::Print(QPrinter& printer, std::string_view text, const QFont& font,
                        const QString& title, const TPrintMargins& margins,
                        const TPrintProgress& progress) {
  if (auto rect = PageRectFromMargins(MetricsOf(printer), margins)) page_rect_ = rect;
  return PrintText(printer, text, font, title, page_rect_, progress);
}

bool RunPrintCommand(IPrompter& prompter, QPrinter& printer, TTextPrinter& text_printer,
                     const TPrintRequest& request) {
  if (!prompter.ChoosePrinter(printer)) return false;
  try {
    text_printer.Print(printer, request.Text, request.Font, request.Title, request.Margins,
                       request.Progress);
    return true;
  } catch (const std::exception&) {
    prompter.Error(QCoreApplication::translate("Printing", "Error"),
                   QCoreApplication::translate("Printing", "Error printing Document"));
    return false;
  }
}
