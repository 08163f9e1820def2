// The Palm Desktop user file reader. Input: the last user's name, a zero byte, the file.
#include <cstring>

#include "desktop/DesktopIntegrate.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qm::fuzz::TFields input = qm::fuzz::SplitFields(qm::fuzz::AsText(data, size), 1);
  const auto file = qm::DecodeUsersFile(input.Rest, input.Fields[0]);
  if (!file) return 0;
  QM_FUZZ_CHECK(file->Users.size() <= static_cast<uint8_t>(input.Rest.empty() ? 0 : input.Rest[0]));
  QM_FUZZ_CHECK(
      file->LastUserIndex == 0 ||
      (file->LastUserIndex > 0 && static_cast<size_t>(file->LastUserIndex) < file->Users.size()));
  for (const qm::PalmUser& user : file->Users) {
    // Both fields end within their 32 bytes.
    QM_FUZZ_CHECK(std::memchr(user.UserName, 0, sizeof user.UserName) != nullptr);
    QM_FUZZ_CHECK(std::memchr(user.UserDirectory, 0, sizeof user.UserDirectory) != nullptr);
  }
  return 0;
}
