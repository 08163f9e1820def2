#pragma once
// The converter's e-book commands: "make", "text" and "info". Each returns the exit code.
#include <string>
#include <vector>

#include "ebook/DocFile.h"
#include "util/CodePage.h"

int RunMakeCommand(const std::vector<std::string>& args);
int RunTextCommand(const std::vector<std::string>& args);
int RunInfoCommand(const std::vector<std::string>& args);

namespace qm::cli {

// A date-time value as YYYY-MM-DD HH:MM:SS, to the nearest second.
std::string FormatDateTime(TDateTime value);
// The lines "info" prints for an opened e-book whose text has been read, its names in UTF-8
// from the code page, or as stored when `raw`.
std::string DescribeDocFile(const TDocFile& doc, const TCodePage& code_page, bool raw);

}  // namespace qm::cli
