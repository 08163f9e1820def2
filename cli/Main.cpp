// quillmere-doc: the e-book converter for scripts.
#include <iostream>
#include <string>
#include <vector>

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

constexpr TNamedCommand kCommands[] = {
    {"make", RunMakeCommand},   {"text", RunTextCommand},       {"info", RunInfoCommand},
    {"users", RunUsersCommand}, {"install", RunInstallCommand},
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << qm::cli::UsageText("no command given");
    return 2;
  }
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    try {
      qm::cli::WriteStandardOutput(qm::cli::HelpText());
      return 0;
    } catch (const std::exception& error) {
      std::cerr << error.what() << "\n";
      return 1;
    }
  }
  for (const TNamedCommand& c : kCommands)
    if (command == c.name) return c.run({args.begin() + 1, args.end()});
  std::cerr << qm::cli::UsageText("unknown command \"" + command + "\"");
  return 2;
}
