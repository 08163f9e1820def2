#pragma once
// A stand-in for a wineserver of a prefix: its folder and "lock" file below a temporary root of
// the test's own, and a child process that holds the lock as a running server does (a lock of
// this process would be invisible to F_GETLK here).
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "desktop/WineServer.h"

namespace qm::testing {

class TFakeWineServer {
 public:
  // Wine's own folder, or Debian's: a folder whose name the prefix's file "wineserver" holds.
  enum class TLayout { WineOwn, NamedInPrefix };

  // Leaves the folder as a server that died leaves it: a lock file nobody holds.
  TFakeWineServer(const std::string& temp_root, const std::string& prefix,
                  TLayout layout = TLayout::WineOwn) {
    struct stat st {};
    if (::stat(prefix.c_str(), &st) != 0) throw std::runtime_error("no prefix " + prefix);
    std::string parent = "/.wine-" + std::to_string(::getuid());
    if (layout == TLayout::NamedInPrefix) {
      parent = "/wine-Fake01";
      std::ofstream(prefix + "/wineserver", std::ios::binary) << "wine-Fake01";
    }
    const std::string folder =
        temp_root + parent + "/" + WineServerFolderName(st.st_dev, st.st_ino);
    std::filesystem::create_directories(folder);
    lock_file_ = folder + "/lock";
    std::ofstream(lock_file_, std::ios::binary).flush();
  }
  ~TFakeWineServer() { Release(); }
  TFakeWineServer(const TFakeWineServer&) = delete;
  TFakeWineServer& operator=(const TFakeWineServer&) = delete;

  // Returns once the child holds the lock.
  void Hold() {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) throw std::runtime_error("pipe failed");
    const char* path = lock_file_.c_str();
    child_ = ::fork();
    if (child_ < 0) throw std::runtime_error("fork failed");
    if (child_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      const int fd = ::open(path, O_RDWR);
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      const char held = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
      if (::write(ready[1], &held, 1) != 1) ::_exit(1);
      char end;
      while (::read(release[0], &end, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char held = 'n';
    const bool answered = ::read(ready[0], &held, 1) == 1;
    ::close(ready[0]);
    if (!answered || held != 'y') {
      Release();
      throw std::runtime_error("the child could not lock " + lock_file_);
    }
  }

  // The child lets go of the lock and ends.
  void Release() {
    if (child_ <= 0) return;
    ::close(release_);
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
  }

  const std::string& LockFile() const { return lock_file_; }

 private:
  std::string lock_file_;
  pid_t child_ = -1;
  int release_ = -1;
};

// Points the server search at a temporary root for the scope.
class TScopedWineTempRoot {
 public:
  explicit TScopedWineTempRoot(const std::string& root) { SetWineTempRoots({root}); }
  ~TScopedWineTempRoot() { SetWineTempRoots({}); }
  TScopedWineTempRoot(const TScopedWineTempRoot&) = delete;
  TScopedWineTempRoot& operator=(const TScopedWineTempRoot&) = delete;
};

}  // namespace qm::testing
