#pragma once
// A tolerant reading of an e-book that says what is wrong with it: every damaged or doubtful
// field is a finding, and none stops the reading of the rest where the rest can still be found.
// Errors are what stop this program (TDocFile) or common readers from opening the book; warnings
// are read here but may trip other readers; notes say how a book is read, and are no problem.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

enum class TSeverity { Note, Warning, Error };

struct TFinding {
  TSeverity Severity = TSeverity::Error;
  int64_t Offset = 0;  // where in the file the problem lies
  int Record = 0;      // the record it concerns (1 = first), 0 for none
  std::string Message;
};

struct TBookCheck {
  std::vector<TFinding> Findings;  // by offset; those at one offset in the order found
  int Errors() const;
  int Warnings() const;
};

// The findings for a book's bytes.
TBookCheck CheckBookBytes(std::string_view bytes);
// The findings for a book's file; a file that cannot be read is one error.
TBookCheck CheckBookFile(const std::string& path);

// "offset 5000, record 3: error: record 3 runs past the end of the file (4500 bytes)"; a note
// says "note".
std::string FindingLine(const TFinding& finding);
// The line to add to a failed open's message: the first error's, else the first warning's;
// empty when the check finds nothing.
std::string FirstFindingLine(const std::string& path);

}  // namespace qm
