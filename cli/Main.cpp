// quillmere-doc: the e-book converter for scripts.
#include <iostream>
#include <string>
#include <vector>

#include "cli/CheckCommand.h"
#include "cli/DesktopCommands.h"
#include "cli/DocCommands.h"
#include "cli/Output.h"
#include "cli/Usage.h"

namespace {

using TCommand = int (*)(const std::vector<std::string>&);

struct TNamedCommand {
  const char* name;
  TCommand run;
};

// The names main accepts as commands, apart from "help" and the dashed options, which it answers
// itself. A new command needs an entry here to be reachable.
constexpr TNamedCommand kCommands[] = {
    {"make", RunMakeCommand},   {"text", RunTextCommand},   {"info", RunInfoCommand},
    {"check", RunCheckCommand}, {"users", RunUsersCommand}, {"install", RunInstallCommand},
};

// Handles a failed write here, since main has no try block of its own: the reason goes to standard
// error and the exit code is 1.
int Print(const std::string& text) {
  try {
    qm::cli::WriteStandardOutput(text);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << qm::cli::FailureText(error.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << qm::cli::UsageText("no command given");
    return 2;
  }
  const std::string& command = args[0];
  // Words after "--version" or "--help" are ignored, unlike those after "help", which are checked.
  if (command == "--version") return Print(qm::cli::VersionText());
  if (command == "--help" || command == "-h") return Print(qm::cli::HelpText());
  if (command == "help") {
    if (args.size() == 1) return Print(qm::cli::HelpText());
    const std::string help = qm::cli::CommandHelpText(args[1]);
    // An empty help text marks an unknown command. With more than one name the complaint is about
    // the count, even if the first name is known.
    if (!help.empty() && args.size() == 2) return Print(help);
    std::cerr << qm::cli::UsageText(args.size() > 2 ? "too many operands"
                                                    : "unknown command \"" + args[1] + "\"");
    return 2;
  }
  // The command receives only the words after its own name, and its result becomes the exit code.
  for (const TNamedCommand& c : kCommands)
    if (command == c.name) return c.run({args.begin() + 1, args.end()});
  std::cerr << qm::cli::UsageText("unknown command \"" + command + "\"");
  return 2;
}
