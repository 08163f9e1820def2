#pragma once
// Root may write anything, so a test of a refused write runs that write as an ordinary user
// (nobody) in a child process when the tests run as root.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace qm::testing {

// What `attempt` answers, asked as an ordinary user; false when the switch itself fails.
inline bool AnswerAsOrdinaryUser(const std::function<bool()>& attempt) {
  if (::geteuid() != 0) return attempt();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(attempt() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether `write` raises the error type E when run as an ordinary user.
template <typename E, typename Write>
bool RaisesAsOrdinaryUser(const Write& write) {
  return AnswerAsOrdinaryUser([&] {
    try {
      write();
    } catch (const E&) {
      return true;
    }
    return false;
  });
}

}  // namespace qm::testing
