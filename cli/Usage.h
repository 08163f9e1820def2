#pragma once
// What the converter says about its own use.
#include <string>

namespace qm::cli {

extern const char kMakeSynopsis[];
extern const char kTextSynopsis[];
extern const char kInfoSynopsis[];

// The full description that --help prints.
std::string HelpText();
// The lines wrong usage prints: what was wrong, then how the command is used.
std::string UsageText(const std::string& problem, const char* synopsis = nullptr);

}  // namespace qm::cli
