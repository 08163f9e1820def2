/*
 * Checks the low-level helpers: byte parsing, saving files, path and ASCII text, calendar days,
 * ordered threads, UTF-8 and iconv. Each file test works in a fresh temporary folder. The save
 * tests open a writer, feed it pieces and commit or break it off, then read the target back and
 * often count the folder's entries, since a leftover temporary file or backup shows up as one
 * entry too many. To provoke failures they change permissions, limit the file size, hold a lock or
 * fork a child that kills itself. The decoding and calendar tests pair tables of boundary values
 * with long sweeps that compare two independent ways to the same answer.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <thread>

#include "tests/support/FileSizeLimit.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"
#include "util/Ascii.h"
#include "util/ByteReader.h"
#include "util/Calendar.h"
#include "util/CodePage.h"
#include "util/Exception.h"
#include "util/Iconv.h"
#include "util/OrderedWork.h"
#include "util/PathNames.h"
#include "util/SafeFile.h"
#include "util/Utf8.h"

using qm::testing::TTempDir;

namespace fs = std::filesystem;
using namespace qm;

namespace {

// Points TMPDIR, where backups of files written in place go, at a test's own folder.
class TTempFolderOverride {
 public:
  // The environment belongs to the whole process, so threads and forked children started while
  // this object lives see the folder too. Declare it after the TTempDir: it is then destroyed
  // first, and TMPDIR is put back before the folder object goes.
  explicit TTempFolderOverride(const std::string& folder) {
    // Copied into a string at once, because the setenv that follows may invalidate the pointer
    // getenv returned.
    if (const char* old = std::getenv("TMPDIR")) saved_ = old;
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TTempFolderOverride() {
    if (saved_.empty())
      ::unsetenv("TMPDIR");
    else
      ::setenv("TMPDIR", saved_.c_str(), 1);
  }

 private:
  // Empty when TMPDIR was unset or empty; in both cases the destructor leaves it unset.
  std::string saved_;
};

// Hidden names count, "." and ".." do not, and a subfolder is one entry that is not entered. The
// {} is the end iterator.
size_t EntriesIn(const std::string& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(ByteReader, ReadsBigAndLittleEndianFields) {
  // The same six bytes are split 2+4 for big-endian and 4+2 for little-endian, so a four-byte
  // field also starts at offset 2. Little-endian takes the lowest byte first: 12 34 56 78 becomes
  // 0x78563412.
  const std::string data("\x12\x34\x56\x78\x9a\xbc", 6);
  TByteReader be(data);
  EXPECT_EQ(be.U16BE(), 0x1234);
  EXPECT_EQ(be.U32BE(), 0x56789abcu);
  EXPECT_TRUE(be.ok());
  TByteReader le(data);
  EXPECT_EQ(le.U32LE(), 0x78563412u);
  EXPECT_EQ(le.U16LE(), 0xbc9a);
}

TEST(ByteReader, ReadPastTheEndIsStickyAndYieldsZeros) {
  const std::string data("\x01\x02\x03", 3);
  TByteReader r(data);
  // Three bytes cannot fill a four-byte field, so the read fails as a whole and gives 0, not
  // 0x010203.
  EXPECT_EQ(r.U32BE(), 0u);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.U8(), 0);  // nothing more is read once failed
  // The three bytes were never handed out, yet none remain after a failure, so a loop that runs
  // while something remains comes to an end.
  EXPECT_EQ(r.remaining(), 0u);
}

TEST(ByteReader, ZeroTerminatedFieldStopsAtFirstZero) {
  // The length 9 is needed because the string would otherwise end at the embedded zero. The bytes
  // are two fixed fields, five wide and four wide.
  const std::string data(
      "ab\0cd"
      "efgh",
      9);
  TByteReader r(data);
  // The text stops at the zero but all five bytes are consumed, so "cd" is skipped and the next
  // field starts at 'e'.
  EXPECT_EQ(r.ZeroTerminated(5), "ab");
  // A field filled to its width has no terminating zero; that is valid and must not read on.
  EXPECT_EQ(r.ZeroTerminated(4), "efgh");
  EXPECT_TRUE(r.ok());
}

TEST(SafeFile, WritesAndReadsBackEveryByte) {
  TTempDir dir;
  std::string bytes;
  // All 256 byte values, zero and line ends among them, so text handling on the way in or out
  // would show.
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  WriteFileAtomically(dir / "f.bin", bytes);
  EXPECT_EQ(ReadFileBytes(dir / "f.bin"), bytes);
  // The third argument turns the flush to disk off; the bytes read back must be the same.
  WriteFileAtomically(dir / "unsynced.bin", bytes, false);
  EXPECT_EQ(ReadFileBytes(dir / "unsynced.bin"), bytes);
}

TEST(SafeFile, APipeOrDeviceTargetIsWrittenIntoNotReplaced) {
  TTempDir dir;
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // More than the 64 KiB a Linux pipe holds by default, so the write has to continue while the
  // other side drains it.
  const std::string bytes(100000, 'p');
  std::string received;
  // Opening a pipe blocks until its other end is opened, hence a thread of its own. The read ends
  // when the writer closes the pipe, which lets join return.
  std::thread reader([&] { received = ReadFileBytes(fifo); });
  WriteFileAtomically(fifo, bytes, false);
  reader.join();
  EXPECT_EQ(received, bytes);
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  // Renaming a temporary file over the name would have turned the pipe into a regular file.
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  const auto entries = std::distance(fs::directory_iterator(fs::path(fifo).parent_path()), {});
  EXPECT_EQ(entries, 1) << "a temporary file was left behind";
}

TEST(SafeFile, ReadsFilesOfAnySizeWhole) {
  TTempDir dir;
  // Empty, one byte, exactly 64 KiB, and an odd length well past it, to meet both full and partial
  // last blocks.
  for (const size_t size : {size_t{0}, size_t{1}, size_t{65536}, size_t{200001}}) {
    std::string bytes(size, '\0');
    // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte 256
    // is 1792 + 1, which is 1 in a char. A block that is dropped or read twice changes the result.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    WriteFileAtomically(dir / "f.bin", bytes);
    EXPECT_EQ(ReadFileBytes(dir / "f.bin"), bytes) << size;
  }
  // A file that reports no size still reads to its end.
  const std::string status = ReadFileBytes("/proc/self/status");
  EXPECT_NE(status.find("Name:"), std::string::npos);
  // The text ends with a line end, so a read broken off inside a line is noticed.
  EXPECT_EQ(status.back(), '\n');
}

TEST(SafeFile, KeepsTheTargetsPermissionBits) {
  TTempDir dir;
  const std::string path = dir / "book.pdb";
  WriteFileAtomically(path, "old");
  // 0640 differs from the usual mode of a new file, so finding it afterwards means it was carried
  // over.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  WriteFileAtomically(path, "new");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(ReadFileBytes(path), "new");
}

TEST(SafeFile, ReplacesAFileWholeKeepingItsLinksWithOrWithoutTheFlush) {
  for (const bool sync : {true, false}) {
    TTempDir dir;
    // dir / "" is the folder itself. With backups sent there too, one count at the end covers
    // temporary files and backups alike.
    TTempFolderOverride tmp(dir / "");
    const std::string path = dir / "book.txt";
    WriteFileAtomically(path, "old contents");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    fs::create_hard_link(path, dir / "other-name");
    fs::create_symlink(path, dir / "link");
    // Saved through the symbolic link while the file behind it has two hard names, so both kinds
    // of link are tested by one write.
    WriteFileAtomically(dir / "link", "new", sync);
    EXPECT_EQ(ReadFileBytes(path), "new") << sync;
    EXPECT_TRUE(fs::is_symlink(dir / "link")) << sync;
    // A rename would give the path a new file and leave this name with the old contents; writing
    // in place keeps the two together.
    EXPECT_EQ(ReadFileBytes(dir / "other-name"), "new") << "the other name is the same file";
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << sync;
    EXPECT_EQ(st.st_nlink, 2u) << sync;
    // The three are book.txt, other-name and link.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / ""), {}), 3)
        << "a temporary file or a backup was left behind";
  }
}

TEST(SafeFile, ADanglingLinkGetsItsFileAndStaysALink) {
  TTempDir dir;
  // The target is relative, so it is resolved against the link's folder and not against the
  // current directory of the test.
  fs::create_symlink("made-later.pdb", dir / "link");
  WriteFileAtomically(dir / "link", "new");
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(ReadFileBytes(dir / "made-later.pdb"), "new");
}

TEST(SafeFile, WriteAtGoesBackOverWrittenBytesOnly) {
  TTempDir dir;
  TAtomicFileWriter writer(dir / "f");
  ASSERT_TRUE(writer.CanWriteAt());
  writer.Write("....body");
  writer.WriteAt(0, "head");
  // Eight bytes are written so far, and offset 6 plus three bytes would end at 9. The call is
  // refused whole: the final contents show that not even the two bytes that fit were changed.
  EXPECT_THROW(writer.WriteAt(6, "xyz"), EInOutError);
  writer.Commit();
  EXPECT_EQ(ReadFileBytes(dir / "f"), "headbody");
}

// A new file is allocated a megabyte ahead while it is written; what the bytes did not fill must
// not stay, neither in its size nor on the disk.
TEST(SafeFile, AFileWrittenInPiecesEndsAtItsLastByteOnDisk) {
  constexpr size_t kMiB = size_t{1} << 20;
  // The sums matter as well as the pieces. One MiB is met exactly and passed by one byte; 700,000
  // twice crosses it inside the second piece; 0, 2 MiB - 1, 1, 1 starts with an empty piece, lands
  // exactly on two MiB and then goes one byte over.
  const std::vector<std::vector<size_t>> cases = {
      {3}, {kMiB}, {kMiB + 1}, {700'000, 700'000, 5}, {0, 2 * kMiB - 1, 1, 1}, {4096, 300'000}};
  enum class TTarget { New, Existing, HardLinked };
  for (const TTarget target : {TTarget::New, TTarget::Existing, TTarget::HardLinked}) {
    for (const auto& pieces : cases) {
      TTempDir dir;
      const std::string path = dir / "book.pdb";
      // Three MiB is longer than the result of each case, so a write in place has to cut the old
      // tail off.
      if (target != TTarget::New) WriteFileAtomically(path, std::string(3 * kMiB, 'o'));
      if (target == TTarget::HardLinked) fs::create_hard_link(path, dir / "other");
      std::string expected;
      {
        TAtomicFileWriter writer(path, false);
        for (size_t k = 0; k < pieces.size(); ++k) {
          // Each piece has its own letter, so pieces that are swapped or overlap are noticed.
          const std::string piece(pieces[k], static_cast<char>('a' + k));
          writer.Write(piece);
          expected += piece;
        }
        // Going back to the start just before the commit must not make the file end there. The
        // first byte exists in each case, as the shortest result has three bytes.
        writer.WriteAt(0, "H");
        expected[0] = 'H';
        writer.Commit();
      }
      const std::string where = "target " + std::to_string(static_cast<int>(target)) + ", " +
                                std::to_string(pieces.size()) + " pieces, " +
                                std::to_string(expected.size()) + " bytes";
      EXPECT_EQ(ReadFileBytes(path), expected) << where;
      struct stat st {};
      ASSERT_EQ(::stat(path.c_str(), &st), 0);
      EXPECT_EQ(static_cast<size_t>(st.st_size), expected.size()) << where;
      // st_blocks counts units of 512 bytes. The 256 KiB of slack leaves room for rounding by the
      // file system, yet a three-byte file that kept its megabyte would have 2048 blocks and fail.
      EXPECT_LT(static_cast<size_t>(st.st_blocks) * 512, expected.size() + 256 * 1024) << where;
      EXPECT_EQ(EntriesIn(dir / ""), target == TTarget::HardLinked ? 2u : 1u) << where;
    }
  }
}

TEST(SafeFile, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  TTempDir dir;
  const std::string target = dir / "target";
  fs::create_directory(target);  // renaming a file over a folder fails
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // before the saves are tried.
  std::ofstream(target + "/inside") << "keep";
  EXPECT_THROW(WriteFileAtomically(target, "new"), EInOutError);
  EXPECT_THROW(WriteFileAtomically(target, "new", false), EInOutError);
  EXPECT_EQ(ReadFileBytes(target + "/inside"), "keep");
  int entries = 0;
  // Counts names other than the target, so a temporary file left beside the folder makes the sum
  // nonzero.
  for (auto& e : fs::directory_iterator(dir / "")) entries += e.path().filename() != "target";
  EXPECT_EQ(entries, 0);
}

TEST(SafeFile, MissingFileAndMissingFolderRaiseInOutError) {
  TTempDir dir;
  EXPECT_THROW(ReadFileBytes(dir / "absent"), EInOutError);
  // A save does not create the missing folders on its way.
  EXPECT_THROW(WriteFileAtomically(dir / "no/such/folder/f", "x"), EInOutError);
}

// Root passes over permission bits, so a refused save can be seen only as an ordinary user. The
// result tells that EInOutError was raised; what became of the file is checked by the caller.
bool RaisesInOutErrorAsOrdinaryUser(const std::function<void()>& write) {
  return qm::testing::RaisesAsOrdinaryUser<EInOutError>(write);
}

TEST(SafeFile, AReadOnlyTargetIsRefusedAndKept) {
  TTempDir dir;
  const std::string path = dir / "book.pdb";
  WriteFileAtomically(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  // The folder itself is writable, so only the target's own permission can refuse the save.
  ASSERT_EQ(::chmod(fs::path(path).parent_path().c_str(), 0777), 0);
  EXPECT_TRUE(RaisesInOutErrorAsOrdinaryUser([&] { WriteFileAtomically(path, "new"); }));
  EXPECT_EQ(ReadFileBytes(path), "old");
}

TEST(SafeFile, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
  TTempDir dir;
  // The ordinary user must be able to pass through the outer folder to reach the two inside it.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string folder = dir / "card";
  const std::string backups = dir / "tmp";
  fs::create_directory(folder);
  fs::create_directory(backups);
  // The backup is created by the ordinary user, who therefore needs write access here.
  ASSERT_EQ(::chmod(backups.c_str(), 0777), 0);
  const std::string path = folder + "/book.pdb";
  // The old text is the longer one, so a write in place that did not shorten the file would leave
  // its tail after "new book".
  WriteFileAtomically(path, "the old book, longer than the new");
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  // Without write permission on the folder no file can be created beside the book or renamed over
  // it; the book's own 0666 still allows writing into it. This comes last because the book had to
  // be created here first.
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  TTempFolderOverride tmp(backups);
  EXPECT_TRUE(qm::testing::AnswerAsOrdinaryUser([&] {
    WriteFileAtomically(path, "new book");
    return true;
  }));
  EXPECT_EQ(ReadFileBytes(path), "new book");
  EXPECT_EQ(EntriesIn(folder), 1u);
  EXPECT_EQ(EntriesIn(backups), 0u) << "the backup outlived a save that worked";
}

// A disk that fills up in the middle of a save: the target keeps its old bytes, both when it
// is replaced by renaming and when it is written in place (it has a second name).
TEST(SafeFile, ADiskFullInTheMiddleOfASaveLeavesTheOldFile) {
  // The second name decides how the target is saved, so each round takes a different way back to
  // the old bytes.
  for (const bool hard_linked : {false, true}) {
    TTempDir dir;
    TTempFolderOverride tmp(dir / "");
    const std::string path = dir / "book.pdb";
    const std::string old_bytes(3000, 'o');
    WriteFileAtomically(path, old_bytes);
    if (hard_linked) fs::create_hard_link(path, dir / "second-name");
    {
      // The limit plays the full disk: a file cannot grow past 4096 bytes. The old 3000 bytes and
      // a backup of them still fit. The block ends before the checks, so they run after the limit
      // object is gone.
      const qm::testing::TFileSizeLimit full(4096);
      try {
        TAtomicFileWriter writer(path);
        writer.Write(std::string(2000, 'n'));
        // The first 2000 bytes fit and these would take the file to 10,000, so the save breaks
        // when part of the new text has already been handed over.
        writer.Write(std::string(8000, 'n'));
        writer.Commit();
        ADD_FAILURE() << "a write past the limit succeeded";
      } catch (const EInOutError& error) {
        // Unwinding has destroyed the writer before this handler runs, so its cleanup is over when
        // the folder is counted. The text is the system's message for a file past its size limit.
        EXPECT_NE(std::string(error.what()).find("File too large"), std::string::npos)
            << error.what();
      }
    }
    EXPECT_EQ(ReadFileBytes(path), old_bytes) << hard_linked;
    EXPECT_EQ(EntriesIn(dir / ""), hard_linked ? 2u : 1u) << "something was left behind";
  }
}

// A save interrupted by a signal: the temporary file is removed, or the old bytes put back,
// before the process ends; SIGKILL cannot be caught, but never touches the old file either.
TEST(SafeFile, ASignalInTheMiddleOfASaveLeavesTheOldFile) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    for (const bool hard_linked : {false, true}) {
      if (signal_number == SIGKILL && hard_linked) continue;  // in place: nothing could undo it
      TTempDir dir;
      TTempFolderOverride tmp(dir / "");
      const std::string path = dir / "book.pdb";
      WriteFileAtomically(path, "old book");
      if (hard_linked) fs::create_hard_link(path, dir / "second-name");
      const pid_t child = ::fork();
      // The child dies with an uncommitted save open. Should the signal not end it, _exit leaves
      // at once, without running the destructors of objects copied from the parent or going on
      // with the tests; the parent then sees a normal exit and fails the check.
      if (child == 0) {
        TAtomicFileWriter writer(path);
        writer.Write(std::string(100000, 'n'));
        ::raise(signal_number);
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      // The process must be reported as killed by the same signal, so cleaning up may not turn the
      // death into an ordinary exit.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
      EXPECT_EQ(ReadFileBytes(path), "old book") << signal_number << " " << hard_linked;
      EXPECT_EQ(EntriesIn(dir / ""), hard_linked ? 2u : 1u)
          << signal_number << ": a temporary file or backup was left behind";
    }
  }
}

// A second writer to the same file waits for the first to finish, whether the first replaces
// the file by renaming (the lock follows to the new file) or writes it in place; each result is
// one writer's bytes whole.
TEST(SafeFile, WritersToOneFileTakeTurns) {
  for (const bool hard_linked : {false, true}) {
    TTempDir dir;
    TTempFolderOverride tmp(dir / "");
    const std::string path = dir / "book.pdb";
    WriteFileAtomically(path, "old book");
    if (hard_linked) fs::create_hard_link(path, dir / "second-name");
    std::atomic<bool> second_started = false, second_done = false;
    // Held in an optional so that the test chooses when the writer is destroyed, while the second
    // thread is still waiting.
    std::optional<TAtomicFileWriter> first(std::in_place, path);
    first->Write(std::string(5000, '1'));
    std::thread second([&] {
      // Set before the writer is constructed, because the constructor is where the second one
      // waits.
      second_started = true;
      TAtomicFileWriter writer(path);
      writer.Write(std::string(3000, '2'));
      writer.Commit();
      second_done = true;
    });
    while (!second_started) std::this_thread::yield();
    // Long enough for a writer that does not wait to finish and be caught. A slow machine can make
    // this check pass too easily, but not fail wrongly.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(second_done) << "the second writer did not wait";
    // The first writer ends with 10,000 bytes and the second writes 3000. Finding exactly 3000 at
    // the end shows that the second came later and left nothing of the longer text.
    first->Write(std::string(5000, '1'));
    first->Commit();
    first.reset();
    second.join();
    EXPECT_EQ(ReadFileBytes(path), std::string(3000, '2')) << hard_linked;
    if (hard_linked) {
      // The second name must show the same bytes, so the waiting writer also wrote in place
      // instead of separating the names.
      EXPECT_EQ(ReadFileBytes(dir / "second-name"), std::string(3000, '2'));
    }
    EXPECT_EQ(EntriesIn(dir / ""), hard_linked ? 2u : 1u);
  }
}

TEST(SafeFile, AWriterThatWaitsTooLongGivesUpAndTouchesNothing) {
  TTempDir dir;
  const std::string path = dir / "book.pdb";
  WriteFileAtomically(path, "old book");
  // A flock lock belongs to the open file description, not to the process, so this separate open
  // conflicts with the writer's own just as another program's would.
  const int holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);  // as another program writing the book
  try {
    // The last argument is the longest wait. The message counts whole seconds, so 100 milliseconds
    // appear as 0.
    TAtomicFileWriter writer(path, true, std::chrono::milliseconds(100));
    ADD_FAILURE() << "the writer did not wait for the lock";
  } catch (const EInOutError& error) {
    EXPECT_STREQ(error.what(), ("Cannot write file \"" + path +
                                "\": another program has been writing it for 0 seconds; try "
                                "again once it is done")
                                   .c_str());
  }
  ::close(holder);
  EXPECT_EQ(ReadFileBytes(path), "old book");
  EXPECT_EQ(EntriesIn(dir / ""), 1u);
  WriteFileAtomically(path, "new book");  // the failed writer holds no lock
  EXPECT_EQ(ReadFileBytes(path), "new book");
}

// While a new file is written it has no name at all, so no kill can leave one behind.
TEST(SafeFile, AFileBeingWrittenHasNoNameUntilItIsCommitted) {
  TTempDir dir;
  // Both rounds use one folder: the first creates the book, the second replaces it.
  for (const bool exists : {false, true}) {
    const std::string path = dir / "book.pdb";
    if (exists) WriteFileAtomically(path, "old");
    TAtomicFileWriter writer(path, false);
    writer.Write("new");
    // Counted between Write and Commit: the folder shows the old book or nothing, and no temporary
    // name.
    EXPECT_EQ(EntriesIn(dir / ""), exists ? 1u : 0u);
    writer.Commit();
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(EntriesIn(dir / ""), 1u);
  }
}

TEST(SafeFile, ADescriptorIsTheSameFileAsAnyPathToIt) {
  TTempDir dir;
  const std::string path = dir / "book.pdb";
  WriteFileAtomically(path, "book");
  // The same contents under another name, so equal bytes alone must not make two files the same.
  WriteFileAtomically(dir / "other", "book");
  fs::create_hard_link(path, dir / "hard");
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_TRUE(IsSameFile(fd, dir / "hard"));
  EXPECT_FALSE(IsSameFile(fd, dir / "other"));
  EXPECT_FALSE(IsSameFile(fd, dir / "absent"));
  ::close(fd);
  // The number no longer refers to an open file, and the answer is false instead of an error.
  // Nothing may be opened between the close and this line, since the system would give the freed
  // number out again.
  EXPECT_FALSE(IsSameFile(fd, path)) << "a closed descriptor";
}

TEST(SafeFile, SameFileIsFoundThroughAnyPathOrLink) {
  TTempDir dir;
  const std::string path = dir / "book.txt";
  WriteFileAtomically(path, "text");
  WriteFileAtomically(dir / "other.txt", "text");
  fs::create_hard_link(path, dir / "hard");
  fs::create_symlink(path, dir / "soft");
  // The rows take one file by its own path, by another spelling, by a hard link and by a symbolic
  // link. A copy with equal text is a different file, and an absent path is the same as nothing.
  const struct {
    std::string other;
    bool same;
  } cases[] = {
      {path, true},         {dir / "./book.txt", true}, {dir / "hard", true},
      {dir / "soft", true}, {dir / "other.txt", false}, {dir / "absent.txt", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSameFile(path, c.other), c.same) << c.other;
}

TEST(SafeFile, ReadProblemsAreTheSystemsReasons) {
  TTempDir dir;
  WriteFileAtomically(dir / "book.pdb", "x");
  fs::create_directory(dir / "folder");
  // Nobody opens the other end, so a plain open for reading would wait here forever.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  // Two links that point at each other never reach a file, which the system reports as too many
  // levels.
  fs::create_symlink(dir / "loop-b", dir / "loop-a");
  fs::create_symlink(dir / "loop-a", dir / "loop-b");
  // An empty problem means the file can be read.
  const struct {
    std::string path;
    std::string problem;
  } cases[] = {
      {dir / "book.pdb", ""},
      {dir / "absent.pdb", "No such file or directory"},
      {dir / "folder", "Is a directory"},
      {dir / "pipe", "Is a named pipe, not a file"},  // and asking did not block
      {dir / "loop-a", "Too many levels of symbolic links"},
      {"/dev/null", "Is a device, not a file"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileReadProblem(c.path), c.problem) << c.path;

  // The folder is opened to others so that the refusal comes from the book's own mode 0600. The
  // comparison is made inside the lambda because its bool is what comes back from the ordinary
  // user.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod((dir / "book.pdb").c_str(), 0600), 0);
  EXPECT_TRUE(qm::testing::AnswerAsOrdinaryUser(
      [&] { return FileReadProblem(dir / "book.pdb") == "Permission denied"; }));
}

TEST(SafeFile, WritesThroughASymbolicLinkKeepingTheLink) {
  TTempDir dir;
  WriteFileAtomically(dir / "real", "old");
  // The file behind the link has a single name here, so it may be replaced by renaming, and the
  // rename has to aim at the file and not at the link.
  fs::create_symlink(dir / "real", dir / "link");
  WriteFileAtomically(dir / "link", "new");
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(ReadFileBytes(dir / "real"), "new");
}

// ---- Ordered work ------------------------------------------------------------------------------

TEST(SafeFile, WriteAllReportsARefusedDescriptor) {
  TTempDir dir;
  const std::string path = dir / "read-only-descriptor";
  WriteFileAtomically(path, "kept", false);
  // Opened for reading alone, so the system refuses each write with EBADF.
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // Cleared first, so the value checked below comes from WriteAll. It is read before close, which
  // could change it.
  errno = 0;
  EXPECT_FALSE(WriteAll(fd, "lost"));
  EXPECT_EQ(errno, EBADF);
  ::close(fd);
  EXPECT_EQ(ReadFileBytes(path), "kept");
}

TEST(PathNames, SplitsFolderAndName) {
  struct Case {
    const char* path;
    const char* folder;
    // Differs from folder in the rows where the path has no slash: the folder is then empty, while
    // this one is ".", a path that can be opened.
    const char* current;
    const char* name;
  };
  // Slashes directly before the name are dropped, those inside the folder stay:
  // "home//u///book.pdb" gives "home//u" and "book.pdb". The root keeps its one slash, and a path
  // that ends in a slash has an empty name.
  const Case cases[] = {
      {"book.pdb", "", ".", "book.pdb"},
      {"", "", ".", ""},
      {"/book.pdb", "/", "/", "book.pdb"},
      {"//book.pdb", "/", "/", "book.pdb"},
      {"/home/u/book.pdb", "/home/u", "/home/u", "book.pdb"},
      {"home//u///book.pdb", "home//u", "home//u", "book.pdb"},
      {"/home/u/", "/home/u", "/home/u", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(FolderOrCurrent(c.path), c.current) << c.path;
    EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
  }
}

TEST(PathNames, WithoutTrailingSlashesKeepsTheRoot) {
  // A path of slashes alone shrinks to one and not to nothing, since an empty path would no longer
  // mean the root. An empty path stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"/home/u///", "/home/u"}, {"/home/u", "/home/u"}, {"///", "/"}, {"/", "/"}, {"", ""}};
  for (const auto& [path, kept] : cases) EXPECT_EQ(WithoutTrailingSlashes(path), kept) << path;
}

TEST(Ascii, FoldsOnlyAsciiLetters) {
  EXPECT_TRUE(SameAsciiText("Book.PDB", "book.pdb"));
  EXPECT_FALSE(SameAsciiText("book.pdb", "book.pd"));
  // Code page letters above 127 and the neighbours of the letter ranges stay as they are.
  EXPECT_FALSE(SameAsciiText("\xe9", "\xc9"));
  // '@' and '`' lie 0x20 apart, as do '[' and '{', just like 'A' and 'a'. Folding by that bit
  // without checking the range would make these two texts equal.
  EXPECT_FALSE(SameAsciiText("@[`{", "`{@["));
  EXPECT_EQ(UpperAscii(std::string("a\xe9z@[`{")), "A\xe9Z@[`{");
  EXPECT_EQ(LowerAscii('Q'), 'q');
  EXPECT_EQ(LowerAscii('\xc9'), '\xc9');
}

TEST(Ascii, HexDigitValues) {
  // The refused characters are mostly the direct neighbours of the three ranges, such as '/' and
  // ':' around the digits. '\xb0' is '0' with the high bit set, which is negative where char is
  // signed.
  const std::pair<char, int> cases[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'f', 15},   {'A', 10},
                                        {'F', 15}, {'g', -1}, {'G', -1}, {'/', -1},   {':', -1},
                                        {'@', -1}, {'`', -1}, {' ', -1}, {'\xb0', -1}};
  for (const auto& [c, value] : cases) EXPECT_EQ(HexDigit(c), value) << c;
}

TEST(Calendar, KnownDatesAndTheirDayCounts) {
  struct Case {
    TCivilDate date;
    int64_t days;
  };
  // Day 0 is 1 January 1970. For 1904 that is 66 years of 365 days plus 17 leap days, 24,107 days
  // back. Years count through zero, and year 0 is a leap year: from 31 December of year -1 to 1
  // March of year 0 are 1 + 31 + 29 = 61 days, the difference of the last two rows.
  const Case cases[] = {
      {{1970, 1, 1}, 0},       {{1899, 12, 30}, -kDaysFrom1899To1970},
      {{1904, 1, 1}, -24107},  // the Palm epoch
      {{2000, 2, 29}, 11016},  {{2000, 3, 1}, 11017},
      {{1900, 3, 1}, -25508},  // 1900 has no leap day
      {{2040, 2, 6}, 25603},   {{0, 3, 1}, -719468},
      {{-1, 12, 31}, -719529},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DaysFromCivil(c.date), c.days) << c.date.Year << "-" << c.date.Month;
    const TCivilDate back = CivilFromDays(c.days);
    EXPECT_EQ(back.Year, c.date.Year) << c.days;
    EXPECT_EQ(back.Month, c.date.Month) << c.days;
    EXPECT_EQ(back.Day, c.date.Day) << c.days;
  }
}

TEST(Calendar, EveryDayRoundTripsAndFollowsTheDayBefore) {
  // One day before the loop starts, so its first day already has a predecessor to be compared
  // with.
  TCivilDate before = CivilFromDays(-800001);
  // About 2190 years to each side of 1970, so the sweep also passes through year 0 into negative
  // years.
  for (int64_t days = -800000; days <= 800000; ++days) {
    const TCivilDate date = CivilFromDays(days);
    ASSERT_EQ(DaysFromCivil(date), days);
    // The round trip alone would accept two functions that share the same mistake; comparing with
    // the day before also ties the dates to their order.
    const bool next_day =
        date.Year == before.Year && date.Month == before.Month && date.Day == before.Day + 1;
    const bool next_month =
        date.Day == 1 && (date.Month == before.Month + 1 ||
                          (date.Month == 1 && before.Month == 12 && date.Year == before.Year + 1));
    ASSERT_TRUE(next_day || next_month) << days;
    before = date;
  }
}

TEST(OrderedWork, UsesEveryResultOnceInOrderWhileLaterJobsRun) {
  struct Case {
    // The rows include no jobs, no threads, a window of one, and more threads and window than
    // jobs. The work must be complete and in order in each of them.
    size_t count, threads, ahead;
  } cases[] = {{0, 3, 2}, {1, 3, 2}, {7, 0, 1}, {7, 1, 1}, {100, 3, 1}, {100, 4, 5}, {5, 8, 9}};
  for (const Case& c : cases) {
    // One slot for each job of the window; SIZE_MAX marks a slot not filled yet.
    std::vector<size_t> slots(c.ahead, SIZE_MAX);
    std::vector<size_t> used;
    // With a window of 5, jobs 2 and 7 share slot 2, so job 7 may run only after the result of job
    // 2 has been used.
    RunOrderedWork({c.count, c.threads, c.ahead,
                    [&](size_t job) { slots[job % c.ahead] = job * 10; },
                    [&](size_t job) {
                      // A job run too early would have overwritten this slot's result.
                      EXPECT_EQ(slots[job % c.ahead], job * 10) << c.count << " " << c.ahead;
                      // No lock guards this vector: uses come one at a time, even though jobs run
                      // on several threads.
                      used.push_back(job);
                    }});
    std::vector<size_t> expected(c.count);
    for (size_t i = 0; i < c.count; ++i) expected[i] = i;
    EXPECT_EQ(used, expected) << c.count << " jobs, " << c.threads << " threads";
  }
}

TEST(OrderedWork, AFailedJobReachesTheCallerAfterTheJobsBeforeIt) {
  for (const size_t threads : {size_t{0}, size_t{3}}) {
    size_t used = 0;
    const auto run = [&] {
      RunOrderedWork({20, threads, 4,
                      [](size_t job) {
                        // With a window of 4, jobs after this one may already have run when it
                        // fails, but their results are not used.
                        if (job == 6) throw EInOutError("job 6");
                      },
                      [&](size_t) { ++used; }});
    };
    EXPECT_THROW(run(), EInOutError);
    // Jobs 0 to 5 come before the failed one and are used first, which makes six, with worker
    // threads or without.
    EXPECT_EQ(used, 6u) << threads;
  }
}

TEST(OrderedWork, AFailedUseStopsTheWorkAndNoWorkerOutlivesTheCall) {
  // Atomic because the jobs change both counters from several threads at once.
  std::atomic<int> running = 0;
  std::atomic<size_t> produced = 0;
  const auto run = [&] {
    RunOrderedWork({1000, 4, 8,
                    [&](size_t) {
                      ++running;
                      // Keeps jobs under way at the moment the use of job 3 throws.
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                      ++produced;
                      --running;
                    },
                    [](size_t job) {
                      if (job == 3) throw EInOutError("disk full");
                    }});
  };
  EXPECT_THROW(run(), EInOutError);
  // Zero right after the exception means the workers had finished before it left the call. They
  // must, since the jobs refer to local variables of this test.
  EXPECT_EQ(running, 0);
  // Jobs 0 to 2 were used before the failure, and the window reaches 8 further, so at most jobs 0
  // to 10 ran: 11 of the 1000.
  EXPECT_LE(produced, 3u + 8u) << "jobs ran past the window";
}

// ---- UTF-8 ----

struct TDecodeCase {
  std::string bytes;
  size_t length;  // 0: not valid UTF-8
  // Not looked at when length is 0.
  char32_t code_point;
};

TEST(Utf8, DecodesTheSmallestAndLargestOfEachLengthAndRefusesWhatRfc3629Forbids) {
  // The valid rows stand on both sides of each change of length: 7F is the last single byte, C2 80
  // the first pair. ED 9F BF and EE 80 80 enclose the surrogates. The overlong rows would decode
  // to values that have a shorter form, as C0 80 would to 0.
  const TDecodeCase cases[] = {
      {"A", 1, U'A'},
      {std::string(1, '\0'), 1, 0},
      {"\x7f", 1, 0x7F},
      {"\xc2\x80", 2, 0x80},
      {"\xdf\xbf", 2, 0x7FF},
      {"\xe0\xa0\x80", 3, 0x800},
      {"\xed\x9f\xbf", 3, 0xD7FF},
      {"\xee\x80\x80", 3, 0xE000},
      {"\xef\xbf\xbf", 3, 0xFFFF},
      {"\xf0\x90\x80\x80", 4, 0x10000},
      {"\xf4\x8f\xbf\xbf", 4, 0x10FFFF},
      {"\xc3\xa9z", 2, U'é'},  // what follows is not read
      // Overlong forms.
      {"\xc0\x80", 0, 0},
      {"\xc1\xbf", 0, 0},
      {"\xe0\x80\x80", 0, 0},
      {"\xe0\x9f\xbf", 0, 0},
      {"\xf0\x80\x80\x80", 0, 0},
      {"\xf0\x8f\xbf\xbf", 0, 0},
      // Surrogates.
      {"\xed\xa0\x80", 0, 0},
      {"\xed\xbf\xbf", 0, 0},
      // Above U+10FFFF, and bytes that never start a character.
      {"\xf4\x90\x80\x80", 0, 0},
      {"\xf5\x80\x80\x80", 0, 0},
      {"\xf7\xbf\xbf\xbf", 0, 0},
      {"\xfe", 0, 0},
      {"\xff", 0, 0},
      {"\x80", 0, 0},
      {"\xbf\x80", 0, 0},
      // Cut short, at the end or by a byte that is no continuation.
      {"", 0, 0},
      {"\xc3", 0, 0},
      {"\xe2\x82", 0, 0},
      {"\xf0\x9f\x98", 0, 0},
      {"\xc3z", 0, 0},
      {"\xe2z\xac", 0, 0},
      {"\xf0\x9f\x98z", 0, 0},
      {"\xe2\x82\xc3\xa9", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    // A value that no row expects, so a decoder that reports a length without storing the
    // character is noticed.
    char32_t code_point = 0x12345;
    EXPECT_EQ(DecodeUtf8(c.bytes, 0, code_point), c.length);
    if (c.length) {
      EXPECT_EQ(code_point, c.code_point);
    }
    // The byte view sees no further than it is told: the string's own terminating zero is
    // no continuation, and a limit inside a sequence cuts it.
    if (c.length > 1) {
      EXPECT_EQ(DecodeUtf8(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.length - 1,
                           code_point),
                0u);
    }
  }
  char32_t code_point = 0;
  // Decoding starts at byte 2, and the result is the length of the character, 3, not the position
  // after it.
  EXPECT_EQ(DecodeUtf8("ab\xe2\x82\xac", 2, code_point), 3u);
  EXPECT_EQ(code_point, U'€');
}

// Every code point there is, and the C library's decoder on every first two bytes completed
// with continuation bytes.
TEST(Utf8, AgreesWithTheEncoderAndTheCLibraryEverywhere) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    // Surrogates have no UTF-8 form. The jump lands on U+E000, which is then tested in this same
    // round.
    if (c == 0xD800) c = 0xE000;
    std::string bytes;
    AppendUtf8(c, bytes);
    char32_t decoded = 0;
    ASSERT_EQ(DecodeUtf8(bytes, 0, decoded), bytes.size()) << static_cast<uint32_t>(c);
    ASSERT_EQ(decoded, c);
  }
  // Serves as an independent judge. Its output has four bytes for each character, so its size
  // tells how many there were.
  std::optional<TIconv> judge = TIconv::Open("UTF-32LE", "UTF-8");
  ASSERT_TRUE(judge);
  for (int first = 0x80; first < 0x100; ++first) {
    for (int second = 0; second < 0x100; ++second) {
      // Adding no, one or two bytes gives sequences of two, three and four bytes.
      for (const std::string& rest :
           {std::string(), std::string("\x80"), std::string("\x80\xbf")}) {
        std::string bytes{static_cast<char>(first), static_cast<char>(second)};
        bytes += rest;
        const std::optional<std::string> wide = judge->Convert(bytes);
        char32_t decoded = 0;
        const size_t length = DecodeUtf8(bytes, 0, decoded);
        SCOPED_TRACE(::testing::PrintToString(bytes));
        // Both sides ask whether the bytes are exactly one character. A valid pair with a stray
        // byte behind it is a no on both: the decoder stops at 2 of 3 bytes, and iconv refuses the
        // whole.
        ASSERT_EQ(length == bytes.size(), wide && wide->size() == 4);
        if (length == bytes.size()) {
          // UTF-32LE has the memory layout of a char32_t on a little-endian machine, which this
          // comparison relies on.
          ASSERT_EQ(std::memcmp(wide->data(), &decoded, 4), 0);
        }
      }
    }
  }
}

TEST(Utf8, ACutCharacterIsAValidStartThatEndsEarly) {
  // True means that further bytes could still complete the character. E0 A0 can go on, while E0 9F
  // can lead just to an overlong form, so it is broken and not cut; ED A0 and F4 90 end the same
  // way, in a surrogate and above U+10FFFF.
  const std::pair<std::string, bool> cases[] = {
      {"\xc3", true},
      {"\xe0", true},
      {"\xe2\x82", true},
      {"\xe0\xa0", true},
      {"\xed\x9f", true},
      {"\xf0", true},
      {"\xf0\x90", true},
      {"\xf4\x8f\xbf", true},
      {"\xf0\x9f\x98", true},
      {"", false},
      {"a", false},
      {"\xc3\xa9", false},  // whole
      {"\xe2\x82\xac", false},
      {"\x80", false},
      {"\xc1", false},
      {"\xf5", false},
      {"\xe0\x9f", false},
      {"\xed\xa0", false},  // overlong, surrogate
      {"\xf0\x8f", false},
      {"\xf4\x90", false},
      {"\xe2z", false},
      {"\xf0\x9f\x98z", false},
  };
  for (const auto& [bytes, cut] : cases) {
    EXPECT_EQ(IsCutUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), cut)
        << ::testing::PrintToString(bytes);
  }
}

TEST(Utf8, StepsAndCountsOverValidText) {
  const std::string text = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z";  // a é € 😀 z
  // The offsets are running sums of the lengths: 1, 2, 3, 4 and 1 bytes put the characters at 0,
  // 1, 3, 6 and 10, eleven bytes in all.
  const struct {
    size_t at;
    char32_t at_here;
    size_t length;
  } steps[] = {{0, U'a', 1}, {1, U'é', 2}, {3, U'€', 3}, {6, U'😀', 4}, {10, U'z', 1}};
  // Zero stands for no character before, which skips the backward check at the start of the text.
  char32_t before = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.at);
    size_t length = 0;
    EXPECT_EQ(CodePointAt(text, step.at, &length), step.at_here);
    EXPECT_EQ(length, step.length);
    if (before) {
      EXPECT_EQ(CodePointBefore(text, step.at), before);
    }
    // Stepping back from the end of a character must find that same character, also at the end of
    // the text.
    EXPECT_EQ(CodePointBefore(text, step.at + step.length), step.at_here);
    before = step.at_here;
    for (size_t k = 1; k < step.length; ++k) EXPECT_TRUE(IsUtf8Continuation(text[step.at + k]));
    EXPECT_FALSE(IsUtf8Continuation(text[step.at]));
  }
  // Bytes that break the promise still move on, one replacement character a byte.
  size_t length = 0;
  EXPECT_EQ(CodePointAt("\xe2\x82z", 0, &length), U'\uFFFD');
  // Just E2 is passed over, although 82 could have followed it, so the next step starts at 82.
  EXPECT_EQ(length, 1u);
  EXPECT_EQ(CountCodePoints(text), 5u);
}

TEST(Utf8, CountsCharactersAsANaiveCountDoes) {
  const std::string pieces[] = {
      "a", " ", "\xc3\xa9", "\xd0\x96", "\xe2\x82\xac", "\xe6\x97\xa5", "\xf0\x9f\x98\x80"};
  // A fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 random(3);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    size_t characters = 0;
    // Long runs of one kind too, so that the eight-byte steps meet every mix and every tail.
    const size_t count = random() % 60;
    const bool runs = random() % 2;
    // Drawn in both modes, but used only when the text repeats a single piece.
    const std::string& run = pieces[random() % std::size(pieces)];
    for (; characters < count; ++characters)
      text += runs ? run : pieces[random() % std::size(pieces)];
    ASSERT_EQ(CountCodePoints(text), characters) << ::testing::PrintToString(text);
    // The same text started at every offset of the first word.
    for (size_t skip = 1; skip < 8 && skip < text.size(); ++skip) {
      // The cut may fall inside a character, and the bytes left over from it count as nothing: a
      // lone euro sign from offset 1 on is two continuation bytes and no character.
      const std::string_view rest = std::string_view(text).substr(skip);
      size_t naive = 0;
      for (const char c : rest) naive += !IsUtf8Continuation(c);
      ASSERT_EQ(CountCodePoints(rest), naive);
    }
  }
}

// ---- iconv ----

TEST(Iconv, ConvertsWholeTextsAndRefusesWhatDoesNotConvert) {
  // An unknown name on either side gives an empty optional, not an exception.
  EXPECT_FALSE(TIconv::Open("UTF-8", "NO-SUCH-SET"));
  EXPECT_FALSE(TIconv::Open("NO-SUCH-SET", "UTF-8"));

  std::optional<TIconv> to_1252 = TIconv::Open("WINDOWS-1252", "UTF-8");
  ASSERT_TRUE(to_1252);
  // The rows share one converter and their order matters: the last one shows that the refusals
  // before it left no state behind. An empty text converts to an empty text, which differs from a
  // refusal.
  const struct {
    std::string in;
    std::optional<std::string> out;
  } cases[] = {
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xe9 \x80"},
      {"", ""},
      {"\xe6\x97\xa5", std::nullopt},  // not in Windows-1252
      {"ab\xe2\x82", std::nullopt},    // cut short
      {"ab\xff", std::nullopt},        // not UTF-8
      {"after a refusal", "after a refusal"},
  };
  for (const auto& c : cases) EXPECT_EQ(to_1252->Convert(c.in), c.out) << c.in;

  // A result many times the input's size.
  std::optional<TIconv> to_utf32 = TIconv::Open("UTF-32LE", "WINDOWS-1252");
  ASSERT_TRUE(to_utf32);
  // Byte 80 is the euro sign in Windows-1252, U+20AC. Each byte becomes four, so 5000 grow to
  // 20,000 and the output cannot be sized by the input.
  const std::optional<std::string> wide = to_utf32->Convert(std::string(5000, '\x80'));
  ASSERT_TRUE(wide);
  ASSERT_EQ(wide->size(), 20000u);
  // The last character is AC 20 00 00, lowest byte first. The length 4 is given because the
  // literal contains zeros.
  EXPECT_EQ(wide->substr(19996), std::string("\xac\x20\0\0", 4));
}

TEST(Iconv, AStatefulSetEndsEachTextBackInItsInitialState) {
  std::optional<TIconv> to_jis = TIconv::Open("ISO-2022-JP", "UTF-8");
  ASSERT_TRUE(to_jis);
  // The text switches to the Japanese set with ESC $ B and must close with ESC ( B, back in ASCII.
  // The second round gives the same bytes only if the first left the converter in its initial
  // state.
  for (int twice = 0; twice < 2; ++twice)
    EXPECT_EQ(to_jis->Convert("\xe6\x97\xa5"), "\x1b$BF|\x1b(B");
  std::optional<TIconv> moved(std::move(*to_jis));
  to_jis.reset();  // the moved-from one closes nothing
  // The conversion works after the old object is gone, so the handle went over to the new one and
  // is still open.
  EXPECT_EQ(moved->Convert("a"), "a");
}

}  // namespace
