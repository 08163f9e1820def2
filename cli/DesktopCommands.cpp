#include "cli/DesktopCommands.h"

#include <iostream>
#include <optional>

#include "cli/Arguments.h"
#include "cli/Output.h"
#include "cli/Usage.h"
#include "desktop/DesktopIntegrate.h"
#include "desktop/WinePaths.h"

namespace {

using namespace qm::cli;

constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Parses the arguments; prints the help or the usage error itself and gives the exit code
// for those, nothing when the command should run.
std::optional<int> ParseOrAnswer(const std::vector<std::string>& args, const TKnownOptions& known,
                                 size_t min_operands, size_t max_operands, const char* command,
                                 const char* synopsis, TArguments& parsed) {
  try {
    parsed = ParseArguments(args, known, min_operands, max_operands);
  } catch (const EUsageError& wrong) {
    std::cerr << UsageText(wrong.what(), synopsis);
    return kUsage;
  }
  if (!parsed.Has("--help")) return std::nullopt;
  std::cout << CommandHelpText(command);
  std::cout.flush();
  return std::cout ? 0 : kFailed;
}

// The users of the current Wine prefix; a failure to read them names the prefix, since a
// wrong WINEPREFIX is the usual cause.
qm::TUserData ReadUsers() {
  try {
    return qm::TUserData();
  } catch (const std::exception& error) {
    std::string message = error.what();
    if (!message.empty() && message.back() != '.') message += '.';
    throw qm::Exception(message + " Looked in the Wine prefix \"" + qm::WinePrefix() +
                        "\"; set WINEPREFIX to look in another.");
  }
}

// The first user of that exact name; -1 when there is none.
int IndexOfUser(const qm::TUserData& users, const std::string& name) {
  for (int i = 0; i < users.UserCount(); ++i)
    if (users.UserNameAt(i) == name) return i;
  return -1;
}

// The user a name typed on the terminal means: the names are Windows-1252 bytes and are shown
// in the terminal's set, so the name is first taken in that set, then as the bytes given.
int IndexOfTypedUser(const qm::TUserData& users, const std::string& typed) {
  if (const auto name = Cp1252FromTerminal(typed)) {
    if (const int index = IndexOfUser(users, *name); index >= 0) return index;
  }
  return IndexOfUser(users, typed);
}

}  // namespace

int RunUsersCommand(const std::vector<std::string>& args) {
  TArguments a;
  if (const auto answered = ParseOrAnswer(args, {}, 0, 0, "users", kUsersSynopsis, a))
    return *answered;
  try {
    const qm::TUserData users = ReadUsers();
    for (int i = 0; i < users.UserCount(); ++i) {
      std::cout << "user: " << (i == users.LastUserIndex() ? "*" : "") << i << '\t'
                << users.UserIDAt(i) << '\t' << Cp1252ForTerminal(users.UserNameAt(i)) << '\t'
                << Cp1252ForTerminal(users.UserDirectoryAt(i)) << '\n';
    }
    std::cout.flush();
    return std::cout ? 0 : kFailed;
  } catch (const std::exception& error) {
    std::cerr << FailureText(error.what());
    return kFailed;
  }
}

int RunInstallCommand(const std::vector<std::string>& args) {
  TArguments a;
  if (const auto answered =
          ParseOrAnswer(args, {{}, {"--user"}}, 1, SIZE_MAX, "install", kInstallSynopsis, a))
    return *answered;
  const auto user_name = a.Values.find("--user");
  try {
    const qm::TUserData users = ReadUsers();
    const int index = user_name != a.Values.end() ? IndexOfTypedUser(users, user_name->second)
                                                  : users.LastUserIndex();
    if (user_name != a.Values.end() && index < 0)
      std::cerr << FailureText("No Palm Desktop user is named \"" + user_name->second + "\"");
    bool refused = false;
    for (const std::string& book : a.Operands) {
      const qm::TInstallResult result = users.InstallFile(index, book);
      if (result.Queued()) continue;
      std::cerr << FailureText(result.Message(book));
      refused = true;
    }
    return refused ? kFailed : 0;
  } catch (const std::exception& error) {
    std::cerr << FailureText(error.what());
    return kFailed;
  }
}
