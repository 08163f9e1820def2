#include "cli/DesktopCommands.h"

#include <iostream>
#include <optional>

#include "desktop/DesktopIntegrate.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

int Usage(const char* synopsis) {
  std::cerr << "usage: quillmere-doc " << synopsis << "\n";
  return kUsage;
}

struct TInstallRequest {
  std::optional<std::string> UserName;
  std::vector<std::string> Books;
};

std::optional<TInstallRequest> ParseInstallArgs(const std::vector<std::string>& args) {
  TInstallRequest request;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--user") {
      if (i + 1 == args.size() || request.UserName) return std::nullopt;
      request.UserName = args[++i];
    } else if (args[i].rfind("--", 0) == 0) {
      return std::nullopt;
    } else {
      request.Books.push_back(args[i]);
    }
  }
  if (request.Books.empty()) return std::nullopt;
  return request;
}

// The first user of that exact name; -1 when there is none.
int IndexOfUser(const qm::TUserData& users, const std::string& name) {
  for (int i = 0; i < users.UserCount(); ++i)
    if (users.UserNameAt(i) == name) return i;
  return -1;
}

}  // namespace

int RunUsersCommand(const std::vector<std::string>& args) {
  if (!args.empty()) return Usage("users");
  try {
    const qm::TUserData users;
    for (int i = 0; i < users.UserCount(); ++i) {
      std::cout << "user: " << (i == users.LastUserIndex() ? "*" : "") << i << '\t'
                << users.UserIDAt(i) << '\t' << users.UserNameAt(i) << '\t'
                << users.UserDirectoryAt(i) << '\n';
    }
    std::cout.flush();
    return std::cout ? 0 : kFailed;
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return kFailed;
  }
}

int RunInstallCommand(const std::vector<std::string>& args) {
  const std::optional<TInstallRequest> request = ParseInstallArgs(args);
  if (!request) return Usage("install [--user NAME] BOOK...");
  try {
    const qm::TUserData users;
    const int index =
        request->UserName ? IndexOfUser(users, *request->UserName) : users.LastUserIndex();
    if (request->UserName && index < 0)
      std::cerr << "No Palm Desktop user is named \"" << *request->UserName << "\"\n";
    bool refused = false;
    for (const std::string& book : request->Books) {
      const qm::TInstallResult result = users.InstallFile(index, book);
      if (result.Queued()) continue;
      std::cerr << result.Message(book) << "\n";
      refused = true;
    }
    return refused ? kFailed : 0;
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return kFailed;
  }
}
