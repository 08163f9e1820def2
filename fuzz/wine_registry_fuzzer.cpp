// The Wine registry text reader and writer: a file read keeps every byte, a value written reads
// back the same after the text is read again, any other value stays as it was, and deleting
// another key's tree takes the value along only when its key lies in that tree. Input: key
// path, value name, value (a type byte, then its data), another key path and name, each ended by
// a zero byte, then the file.
#include "desktop/WineRegistry.h"
#include "desktop/WineText.h"
#include "fuzz/FuzzTarget.h"

namespace {

// The key a path names: backslashes at either end or doubled do not count, nor does case.
std::u16string FoldedKey(std::string_view path) {
  std::u16string out;
  for (const std::u16string& part : [&] {
         std::vector<std::u16string> parts;
         size_t start = 0;
         while (start <= path.size()) {
           size_t stop = path.find('\\', start);
           if (stop == std::string_view::npos) stop = path.size();
           if (stop > start) parts.push_back(qm::Utf16FromCp1252(path.substr(start, stop - start)));
           start = stop + 1;
         }
         return parts;
       }()) {
    if (!out.empty()) out.push_back(u'\\');
    out += part;
  }
  return qm::FoldCase(out);
}

bool IsAtOrBelow(const std::u16string& key, const std::u16string& top) {
  return !top.empty() && key.size() >= top.size() && key.compare(0, top.size(), top) == 0 &&
         (key.size() == top.size() || key[top.size()] == u'\\');
}

qm::TRegValue ValueOf(std::string_view field) {
  if (field.empty()) return qm::StringValue(u"");
  const auto type = static_cast<uint8_t>(field.front());
  field.remove_prefix(1);
  if (type == 'S') return qm::StringValue(qm::Utf16FromCp1252(field));
  return {type, std::string(field)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qm::fuzz::TFields input = qm::fuzz::SplitFields(qm::fuzz::AsText(data, size), 5);
  const std::string_view path = input.Fields[0], name = input.Fields[1],
                         other_path = input.Fields[3], other_name = input.Fields[4];
  const qm::TRegValue value = ValueOf(input.Fields[2]);

  qm::TRegistryDocument doc;
  try {
    doc = qm::TRegistryDocument::Parse(std::string(input.Rest));
  } catch (const qm::ERegistryError&) {
    return 0;
  }
  QM_FUZZ_CHECK(doc.Text() == input.Rest);
  doc.KeyExists(other_path);
  const auto other_before = doc.FindValue(other_path, other_name);

  doc.SetValue(path, qm::Utf16FromCp1252(name), value, 1700000000);
  const std::string written = doc.Text();
  const qm::TRegistryDocument again = qm::TRegistryDocument::Parse(written);
  QM_FUZZ_CHECK(again.Text() == written);
  QM_FUZZ_CHECK(again.KeyExists(path));
  QM_FUZZ_CHECK(again.FindValue(path, name) == value);
  const bool same =
      FoldedKey(path) == FoldedKey(other_path) &&
      qm::FoldCase(qm::Utf16FromCp1252(name)) == qm::FoldCase(qm::Utf16FromCp1252(other_name));
  if (!same) QM_FUZZ_CHECK(again.FindValue(other_path, other_name) == other_before);

  qm::TRegistryDocument pruned = again;
  const bool deleted = pruned.DeleteTree(other_path, 1700000001);
  const std::string rewritten = pruned.Text();
  const qm::TRegistryDocument after = qm::TRegistryDocument::Parse(rewritten);
  QM_FUZZ_CHECK(after.Text() == rewritten);
  if (!deleted) {
    QM_FUZZ_CHECK(rewritten == written);
    return 0;
  }
  QM_FUZZ_CHECK(!after.KeyExists(other_path));
  if (IsAtOrBelow(FoldedKey(path), FoldedKey(other_path)))
    QM_FUZZ_CHECK(!after.FindValue(path, name));
  else
    QM_FUZZ_CHECK(after.FindValue(path, name) == value);
  return 0;
}
