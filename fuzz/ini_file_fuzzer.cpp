// The ini reader, and a read-write-read round trip: what is written reads back as written, and
// every other value reads as before. Input: section, key, value, another section and key, each
// ended by a zero byte, then the file.
#include "fuzz/FuzzTarget.h"
#include "settings/IniFile.h"

namespace {

std::string Folded(std::string_view name) {
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qm::fuzz::TFields input = qm::fuzz::SplitFields(qm::fuzz::AsText(data, size), 5);
  const std::string_view section = input.Fields[0], key = input.Fields[1], value = input.Fields[2],
                         other_section = input.Fields[3], other_key = input.Fields[4];
  qm::TIniFile ini(input.Rest);
  QM_FUZZ_CHECK(ini.Bytes() == input.Rest);
  const auto other_before = ini.Find(other_section, other_key);
  ini.ReadInteger(other_section, other_key, 0);
  ini.ReadFloat(other_section, other_key, 0);

  try {
    ini.WriteString(section, key, value);
  } catch (const qm::EIniFileError&) {
    QM_FUZZ_CHECK(ini.Bytes() == input.Rest);  // refused before anything changed
    return 0;
  }
  const std::string written = ini.Bytes();
  const qm::TIniFile again(written);
  QM_FUZZ_CHECK(again.Bytes() == written);
  QM_FUZZ_CHECK(again.Find(section, key) == std::string(value.substr(0, qm::kIniMaxValueLength)));
  if (Folded(other_section) != Folded(section) || Folded(other_key) != Folded(key))
    QM_FUZZ_CHECK(again.Find(other_section, other_key) == other_before);
  return 0;
}
