#pragma once
// The converter's "check" command: what is wrong with each book, and what readers will make
// of it. Exit code 0 when no book has an error, 1 when one has, 2 on wrong usage.
#include <string>
#include <vector>

#include "ebook/BookCheck.h"

int RunCheckCommand(const std::vector<std::string>& args);

namespace qm::cli {

// "BOOK: OFFSET: error: ..." for every finding, or "BOOK: no problems found".
std::string CheckReportText(const std::string& book, const TBookCheck& check);
// One book's findings as a JSON object.
std::string CheckReportJson(const std::string& book, const TBookCheck& check);

}  // namespace qm::cli
