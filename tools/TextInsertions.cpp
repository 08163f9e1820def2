/*
 * Builds each inserted text as a new string from one separator line and one line end; only the
 * heading depends on its argument, which it trims before framing.
 */
#include "tools/TextInsertions.h"

namespace qm {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool IsBlank(char c) {
  // Where char is signed, a UTF-8 byte above 127 is negative and would pass as blank without the
  // cast.
  return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

std::string BookHeaderText() {
  std::string text;
  for (std::string_view line :
       {kSeparatorLine, std::string_view("Title:"), std::string_view("Author:"),
        std::string_view("Version:"), std::string_view("OCR:"), std::string_view("Corrections:"),
        std::string_view("ISBN:"), std::string_view("Note:"), kSeparatorLine, std::string_view()}) {
    text.append(line).append(kLineEnd);
  }
  return text;
}

std::string SplitterText() {
  std::string text(kLineEnd);
  text.append(kSeparatorLine).append(kLineEnd).append(kLineEnd);
  text.append(kSeparatorLine).append(kLineEnd).append(kLineEnd);
  return text;
}

std::string HeadingSplitterText(std::string_view selection) {
  while (!selection.empty() && IsBlank(selection.front())) selection.remove_prefix(1);
  while (!selection.empty() && IsBlank(selection.back())) selection.remove_suffix(1);
  // A selection of blanks alone is empty by now and leaves an empty line between the separators.
  std::string text(kSeparatorLine);
  text.append(kLineEnd).append(selection).append(kLineEnd);
  text.append(kSeparatorLine).append(kLineEnd);
  return text;
}

}  // namespace qm
