#pragma once
// What the converter says about its own use.
#include <string>

namespace qm::cli {

extern const char kMakeSynopsis[];
extern const char kTextSynopsis[];
extern const char kInfoSynopsis[];
extern const char kCheckSynopsis[];
extern const char kUsersSynopsis[];
extern const char kInstallSynopsis[];

// Every message on standard error begins with it, as Linux tools name themselves.
extern const char kMessagePrefix[];

// The full description that --help prints.
std::string HelpText();
// What "COMMAND --help" prints: that command's usage and description; empty for an unknown
// command.
std::string CommandHelpText(const std::string& command);
// What --version prints.
std::string VersionText();
// The lines wrong usage prints: what was wrong, then how the command is used.
std::string UsageText(const std::string& problem, const char* synopsis = nullptr);
// A failure's message as standard error shows it, prefix and line end included.
std::string FailureText(const std::string& message);

}  // namespace qm::cli
