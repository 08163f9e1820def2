#pragma once
// A private folder for files that live only while a command runs.
#include <string>

namespace qm {

// A folder below $TMPDIR (else /tmp), removed with what it holds when destroyed. EInOutError
// when it cannot be made.
class TScratchFolder {
 public:
  TScratchFolder();
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace qm
