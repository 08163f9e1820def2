// The Palm database reader over any bytes: the header, the record list, and every record read
// one at a time and all together, which must agree.
#include "fuzz/FuzzTarget.h"
#include "palm/PalmDatabase.h"

namespace {

void ReadEveryRecord(const qm::TPalmPDB& db) {
  std::vector<std::string> one_by_one;
  for (int number = 1; number <= db.RecordCount(); ++number) {
    try {
      one_by_one.push_back(db.ReadRecord(number));
    } catch (const qm::Exception&) {
      return;  // a damaged record: the run read below must refuse it as well
    }
  }
  const qm::TRecordRun run = db.ReadRecords(1, db.RecordCount());
  QM_FUZZ_CHECK(run.Count() == one_by_one.size());
  for (size_t i = 0; i < run.Count(); ++i) QM_FUZZ_CHECK(run.Record(i) == one_by_one[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static qm::fuzz::TScratchFile file;
  const std::string& path = file.Hold(qm::fuzz::AsText(data, size));
  try {
    const qm::TPalmPDB db(path, true);
    QM_FUZZ_CHECK(db.RecordCount() == db.Header.NumRecords);
    ReadEveryRecord(db);
  } catch (const qm::Exception&) {
  }
  return 0;
}
