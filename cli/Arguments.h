#pragma once
// The converter's command-line options: flags, options taking a value, and operands.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "util/Exception.h"

namespace qm::cli {

// Wrong usage; the message says what was wrong.
class EUsageError : public Exception {
 public:
  using Exception::Exception;
};

struct TKnownOptions {
  std::set<std::string> Flags;      // e.g. "--plain"
  std::set<std::string> WithValue;  // e.g. "--title", given as "--title X" or "--title=X"
};

struct TArguments {
  std::set<std::string> Flags;
  std::map<std::string, std::string> Values;
  std::vector<std::string> Operands;

  bool Has(const std::string& flag) const { return Flags.count(flag) != 0; }
};

// Options may stand anywhere among the operands; "--" ends them. "--help" is always a flag,
// and "-h" is taken as it.
// Raises EUsageError for an unknown option or a missing value, and when the number of
// operands is outside [min_operands, max_operands].
TArguments ParseArguments(const std::vector<std::string>& args, const TKnownOptions& known,
                          size_t min_operands, size_t max_operands);

}  // namespace qm::cli
