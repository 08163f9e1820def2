/*
 * Makes a uniquely named folder on construction and deletes it with its contents on destruction.
 */
#include "util/ScratchFolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "util/Exception.h"
#include "util/SafeFile.h"

namespace qm {

TScratchFolder::TScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillmere-doc.XXXXXX";
  // mkdtemp overwrites the X's in place, so it gets a writable, zero-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data()))
    throw EInOutError("Cannot create a folder in \"" + pattern.substr(0, pattern.rfind('/')) +
                      "\": " + SystemErrorText(errno));
  path_ = name.data();
}

TScratchFolder::~TScratchFolder() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing from the destructor.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace qm
