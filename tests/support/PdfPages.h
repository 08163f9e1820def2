#pragma once
// A PDF file as poppler-utils read it: the number of its pages and the text of each.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace qm::testing {

inline std::string RunTool(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

inline int PdfPageCount(const std::string& pdf) {
  std::smatch match;
  const std::string info = RunTool("pdfinfo '" + pdf + "' 2>&1");
  if (!std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)"))) {
    ADD_FAILURE() << "pdfinfo (poppler-utils) gave no page count: " << info;
    return -1;
  }
  return std::stoi(match[1]);
}

// Each page's words, one space between them, in reading order.
inline std::vector<std::string> PdfPageTexts(const std::string& pdf) {
  const std::string text = RunTool("pdftotext '" + pdf + "' - 2>/dev/null");
  std::vector<std::string> pages(1);
  bool space = false;
  for (const char c : text) {
    if (c == '\f') {
      pages.emplace_back();
      space = false;
    } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      space = !pages.back().empty();
    } else {
      if (space) pages.back() += ' ';
      pages.back() += c;
      space = false;
    }
  }
  pages.pop_back();  // after the last page's form feed
  return pages;
}

}  // namespace qm::testing
