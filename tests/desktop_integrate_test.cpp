/*
 * Checks how books are queued for a HotSync user of Palm Desktop inside a Wine prefix, and how the
 * add-on key is written and removed. The fixture builds such a prefix in a temporary folder: a
 * registry file, a drive C, a users.dat and a book. TUserData goes from the registry to the Palm
 * folder and its user list; InstallFile then copies the book into a user's Install folder and sets
 * that user's flag in the registry. Many tests compare folders and registry after a refusal, since
 * a refused request must leave them as they were. The last part runs the command-line commands on
 * the same prefix.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <vector>

#include "cli/DesktopCommands.h"
#include "desktop/DesktopIntegrate.h"
#include "desktop/WineRegistry.h"
#include "desktop/WineServer.h"
#include "support/FakeWineServer.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "support/WorkingFolderGuard.h"
#include "util/SafeFile.h"

namespace fs = std::filesystem;
using namespace qm;

using qm::testing::TFileSizeLimit;
using qm::testing::TTempDir;

namespace {

// These two bytes announce the next entry; between entries a reader has to search for them.
const std::string kMarker("\x01\x80", 2);
const std::string kMessage = "The PalmPilot Desktop software is not correctly installed.";

// Thirteen bytes with the number of users in the first, so the first entry begins at offset 13.
std::string UsersHeader(uint8_t count) {
  std::string header(13, '\x7e');  // the reserved bytes are never read
  header[0] = static_cast<char>(count);
  return header;
}

// The ID with its low byte first, two reserved bytes, the name and the folder, each after a byte
// with its length, and one closing byte. That is 7 bytes plus the two texts. The tests keep the
// texts below 256 characters, since each length has a single byte.
std::string Entry(uint16_t id, const std::string& name, const std::string& folder) {
  std::string entry;
  entry.push_back(static_cast<char>(id & 0xFF));
  entry.push_back(static_cast<char>(id >> 8));
  entry += "\x01\x80";  // reserved: not a marker here
  entry.push_back(static_cast<char>(name.size()));
  entry += name;
  entry.push_back(static_cast<char>(folder.size()));
  entry += folder;
  // Must be consumed as part of the entry. A search for the marker that began here would take 01
  // 01 as a pair and miss a marker that follows at once.
  entry.push_back('\x01');  // read and ignored
  return entry;
}

// A Palm database without records, its edition after the header.
std::string Book(const std::string& edition) {
  // The 78 bytes of a Palm database header, all zero but for the name. The record count in the
  // last two bytes is therefore 0, and what follows belongs to no record list.
  std::string bytes(78, '\0');
  bytes.replace(0, 5, "story");
  return bytes + edition;
}

// Users 7 and 9 with two stray bytes between the first entry and the marker. The header and the
// first entry take 13 + 23 = 36 bytes.
std::string TwoUsers() {
  return UsersHeader(2) + Entry(7, "Smith John", "SmithJ") + "\x33\x44" + kMarker +
         Entry(9, "Jones", "JonesB");
}

// ---- users.dat ----

TEST(UsersFile, EntriesAreFoundAfterEachMarker) {
  // The search reads a 01 together with the byte after it. In 01 01 80 the first two make a pair,
  // and the 80 left over starts nothing. In the last row the pair and the lone 80 are passed, and
  // then the real 01 80 is found.
  const struct {
    const char* what;
    std::string between;
  } cases[] = {
      {"marker at once", kMarker},
      {"data, then the marker", "\x10\x20\x30" + kMarker},
      {"01 01 80 is a pair and a lone 80", std::string("\x01\x01\x80\x55", 4) + kMarker},
      {"01 then 01 80 is not a marker", std::string("\x01\x01\x80\x01\x80", 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = DecodeUsersFile(
        UsersHeader(2) + Entry(7, "Smith John", "SmithJ") + c.between + Entry(9, "Jones", "JonesB"),
        "");
    ASSERT_TRUE(file.has_value());
    ASSERT_EQ(file->Users.size(), 2u);
    // The second user tells where the search stopped: a wrong stop would give another ID or
    // garbled names.
    EXPECT_EQ(file->Users[1].UserID, 9);
    EXPECT_STREQ(file->Users[1].UserName, "Jones");
    EXPECT_STREQ(file->Users[1].UserDirectory, "JonesB");
  }
}

TEST(UsersFile, ReadsLittleEndianIdsAndNoMarkerAfterTheLastEntry) {
  // The ID is stored as 34 12. No marker follows the entry, because none is needed once the
  // counted number of users is read.
  const auto file = DecodeUsersFile(UsersHeader(1) + Entry(0x1234, "A", "B"), "");
  ASSERT_TRUE(file.has_value());
  ASSERT_EQ(file->Users.size(), 1u);
  EXPECT_EQ(file->Users[0].UserID, 0x1234);
}

TEST(UsersFile, CountZeroReadsNothingFurther) {
  // A file of one byte is accepted although the header has thirteen, since a count of 0 makes the
  // rest irrelevant. The second string begins with a zero byte, so its length has to be given.
  for (const std::string& bytes : {std::string(1, '\0'), std::string("\0\x05garbage", 9)}) {
    const auto file = DecodeUsersFile(bytes, "");
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(file->Users.empty());
    EXPECT_EQ(file->LastUserIndex, 0);
  }
}

// Tries each shorter length from 0 up. The longest cut lacks just the final byte, whose value is
// ignored, and it is still refused: a list is taken whole or not at all.
TEST(UsersFile, EveryCutOfAGoodFileIsRefused) {
  const std::string good = TwoUsers();
  ASSERT_TRUE(DecodeUsersFile(good, ""));
  for (size_t size = 0; size < good.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(DecodeUsersFile(good.substr(0, size), ""));
  }
}

// The name must match whole and in case; "bob" and "Bo" do not match "Bob". Of two users with the
// same name the later one wins. With no match the index is 0, so a list with users has a current
// one even then.
TEST(UsersFile, LastUserIsTheLaterExactMatchElseTheFirst) {
  const struct {
    const char* last;
    std::vector<std::string> names;
    int32_t expected;
  } cases[] = {
      {"Bob", {"Ann", "Bob", "Bob"}, 2},
      {"Bob", {"Ann", "Bob", "Cid"}, 1},
      {"bob", {"Ann", "Bob"}, 0},
      {"Bo", {"Ann", "Bob"}, 0},
      {"", {"Ann", ""}, 1},  // an unset last user matches a user without a name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    std::string bytes = UsersHeader(static_cast<uint8_t>(c.names.size()));
    for (size_t i = 0; i < c.names.size(); ++i)
      bytes += (i ? kMarker : "") + Entry(static_cast<uint16_t>(i), c.names[i], "F");
    EXPECT_EQ(DecodeUsersFile(bytes, c.last)->LastUserIndex, c.expected);
  }
}

// 31 characters is the most that is kept. A cut name still serves for display, but a cut folder
// name could point to a different folder, so an overlong one is flagged instead, and InstallFile
// refuses such a user.
TEST(UsersFile, OverlongNamesAreCutAndTheirFolderIsMarked) {
  const std::string long_name(40, 'n');
  const auto file = DecodeUsersFile(UsersHeader(2) + Entry(1, long_name, std::string(31, 'f')) +
                                        kMarker + Entry(2, "x", std::string(32, 'f')),
                                    long_name);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(std::string(file->Users[0].UserName), std::string(31, 'n'));
  EXPECT_TRUE(file->Users[0].UserDirectoryFits);
  EXPECT_FALSE(file->Users[1].UserDirectoryFits);
  EXPECT_EQ(file->LastUserIndex, 0);
}

// ---- a Wine prefix with the Palm Desktop software ----

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // The registry file puts a backslash before each backslash and quote, so C:\\Palm in the file
    // stands for a path with one backslash.
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

// The defaults describe a complete installation. A test changes the one part it is about, and an
// empty optional leaves out the registry section that would hold the value.
struct TVendorSetup {
  std::string Vendor = "Software\\U.S. Robotics";
  std::optional<std::string> DesktopPath = "C:\\Palm";
  std::optional<std::string> LastUser = "Jones";
  bool HotSyncKey = true;
};

std::string VendorSections(const TVendorSetup& setup) {
  // Escaped here once. The pieces of key names added below are written with their backslashes
  // already doubled for the file.
  const std::string key = Escaped(setup.Vendor + "\\Pilot Desktop");
  std::string text;
  // Without a desktop path the vendor key still needs something below it to exist at all. The
  // section named Other serves for that, and makes the case "vendor key present, Core key missing"
  // possible.
  if (setup.DesktopPath)
    text += "\n[" + key + "\\\\Core] 1\n\"Path\"=\"" + Escaped(*setup.DesktopPath) + "\"\n";
  else
    text += "\n[" + key + "\\\\Other] 1\n";
  // The flag of a user who is not in users.dat, set to 0. An install for somebody else must leave
  // it that way.
  if (setup.HotSyncKey) text += "\n[" + key + "\\\\HotSync Manager] 1\n\"Install3\"=dword:0\n";
  if (setup.LastUser)
    text +=
        "\n[" + key + "\\\\Preferences] 1\n\"LastUserName\"=\"" + Escaped(*setup.LastUser) + "\"\n";
  return text;
}

// A registry without a vendor key. Written on its own it stands for a prefix in which Palm Desktop
// is not installed.
const std::string kRegistryStart =
    "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n"
    "#arch=win32\n\n[Control Panel\\\\Desktop] 1\n\"Wallpaper\"=\"\"\n";

// The initializer runs before main, so the environment is registered in time for the test run.
// GoogleTest takes ownership of the object, so it must not be deleted here.
[[maybe_unused]] const auto* const kWorkingFolderGuard =
    ::testing::AddGlobalTestEnvironment(new qm::testing::TNothingLandsInTheWorkingFolder(
        {"user.reg", "drive_c", "dosdevices", "users.dat", "story.pdb"}));

// A new prefix for each test. Tests change its files through Write and WriteRegistry and read
// results back from disk, not from objects that may hold older content.
class PalmPrefix : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.path();
    palm_ = root_ / "drive_c" / "Palm";
    registry_ = root_ / "user.reg";
    book_ = root_ / "drive_c" / "Books" / "story.pdb";
    fs::create_directories(root_ / "dosdevices");
    // Wine looks up drive letters through these links. The target is relative to the folder that
    // holds the link, so "C:\\Palm" leads to drive_c/Palm within this prefix.
    fs::create_symlink("../drive_c", root_ / "dosdevices" / "c:");
    // The folder of Smith John alone is made. Tests that install for Jones create JonesB
    // themselves, since a missing user folder is an error.
    fs::create_directories(palm_ / "SmithJ");
    fs::create_directories(root_ / "drive_c" / "Books");
    Write(book_, Book("first edition"));
    Write(palm_ / "users.dat", TwoUsers());
    WriteRegistry({TVendorSetup{}});
    // Never the real /tmp: a wineserver running there for some prefix is none of ours.
    server_root_ = root_ / "tmp";
    fs::create_directories(server_root_);
    SetWineTempRoots({server_root_.string()});
  }
  // The list is set through a free function and outlasts the fixture, so it must not keep naming a
  // folder that is about to go.
  void TearDown() override { SetWineTempRoots({}); }

  // Replaces a file that exists. The stream closes at the end of the statement, so the bytes can
  // be read back at once.
  static void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Sections appear in the order of the list, which lets a test put the vendors in a chosen order.
  void WriteRegistry(const std::vector<TVendorSetup>& vendors) {
    std::string text = kRegistryStart;
    for (const TVendorSetup& vendor : vendors) text += VendorSections(vendor);
    Write(registry_, text);
  }
  std::string Registry() const { return ReadFileBytes(registry_); }
  // Parses the file anew on each call, so it sees what was really stored. The result is empty if
  // the key or the value is missing.
  std::optional<TRegValue> Value(const std::string& key, const std::string& name) const {
    return TRegistryDocument::Parse(Registry()).FindValue(key, name);
  }
  std::string Prefix() const { return root_.string(); }

  TTempDir dir_;
  fs::path root_;
  fs::path server_root_;
  fs::path palm_;
  fs::path registry_;
  fs::path book_;
  // Holds one value per user, "Install" followed by the user's ID in decimal: Install7 for Smith
  // John.
  const std::string kHotSync = "Software\\U.S. Robotics\\Pilot Desktop\\HotSync Manager";
};

// Follows the whole way: the Core key gives the path, the link for drive C leads to the folder,
// and users.dat there gives the list. "Jones" from the registry is the second entry, hence index
// 1.
TEST_F(PalmPrefix, ReadsTheUserListThroughTheRegistry) {
  const TUserData users(Prefix());
  EXPECT_EQ(users.DesktopPath(), "C:\\Palm");
  ASSERT_EQ(users.UserCount(), 2);
  EXPECT_EQ(users.LastUserIndex(), 1);
  EXPECT_EQ(users.UserIDAt(0), 7);
  EXPECT_EQ(users.UserNameAt(0), "Smith John");
  EXPECT_EQ(users.UserDirectoryAt(1), "JonesB");
}

// The Path value may also be a path of the host system, without a drive letter. It is then used
// without going through the drive links.
TEST_F(PalmPrefix, AHostDesktopPathIsUsedAsItIs) {
  WriteRegistry({{.DesktopPath = palm_.string()}});
  const TUserData users(Prefix());
  EXPECT_EQ(users.UserCount(), 2);
  ASSERT_TRUE(users.InstallFile(0, book_.string()).Queued());
  EXPECT_TRUE(fs::exists(palm_ / "SmithJ" / "Install" / "story.pdb"));
}

TEST_F(PalmPrefix, IndexesOutsideTheListGiveNothing) {
  const TUserData users(Prefix());
  // Just below the list, just past its end, and far outside. The getters answer with 0 or an empty
  // text, and the install with a status, so none of them throws for a stale index.
  for (const int index : {-1, 2, 1000}) {
    EXPECT_EQ(users.UserIDAt(index), 0);
    EXPECT_EQ(users.UserNameAt(index), "");
    EXPECT_EQ(users.UserDirectoryAt(index), "");
    EXPECT_EQ(users.InstallFile(index, book_.string()).Status, TInstallStatus::NoSuchUser);
  }
  EXPECT_FALSE(fs::exists(palm_ / "SmithJ" / "Install"));
}

TEST_F(PalmPrefix, OnlyTheFirstVendorKeyIsRead) {
  fs::create_directories(root_ / "drive_c" / "Other");
  // A different user and folder, so that reading the wrong vendor shows at once in the count and
  // the ID.
  Write(root_ / "drive_c" / "Other" / "users.dat", UsersHeader(1) + Entry(99, "Other", "O"));
  // Listed second in the file, still looked at last.
  WriteRegistry({{"Software\\Palm Computing", "C:\\Other", "Other"}, TVendorSetup{}});
  const TUserData users(Prefix());
  EXPECT_EQ(users.UserCount(), 2);
  EXPECT_EQ(users.UserIDAt(0), 7);
  ASSERT_TRUE(users.InstallFile(0, book_.string()).Queued());
  // The flag has to go below the vendor key the users were read from.
  EXPECT_EQ(Value(kHotSync, "Install7"), DwordValue(1));
  EXPECT_FALSE(Value("Software\\Palm Computing\\Pilot Desktop\\HotSync Manager", "Install7"));
}

TEST_F(PalmPrefix, SecondVendorKeyServesWhenTheFirstIsMissing) {
  WriteRegistry({{"Software\\Palm Computing", "C:\\Palm", "Smith John"}});
  const TUserData users(Prefix());
  EXPECT_EQ(users.UserCount(), 2);
  EXPECT_EQ(users.LastUserIndex(), 0);
}

TEST_F(PalmPrefix, NoVendorKeyMeansNoPalmDesktop) {
  // Shared by two situations that must end in the same error: a registry without the vendor key,
  // and no registry file at all. FAIL leaves just this lambda, so the second call still runs.
  const auto expect_missing = [&] {
    try {
      TUserData users(Prefix());
      FAIL() << "constructed";
    } catch (const EPalmDesktopError& error) {
      EXPECT_EQ(error.what(), kMessage);
    }
  };
  Write(registry_, kRegistryStart);
  expect_missing();
  fs::remove(registry_);
  expect_missing();
}

TEST_F(PalmPrefix, VendorKeyWithoutCoreHasNoUsers) {
  // The vendor key alone decides whether Palm Desktop counts as installed. Without a path the list
  // is empty, which is no error.
  WriteRegistry({{.DesktopPath = std::nullopt}});
  const TUserData users(Prefix());
  EXPECT_EQ(users.UserCount(), 0);
  EXPECT_EQ(users.DesktopPath(), "");
  EXPECT_EQ(users.InstallFile(0, book_.string()).Status, TInstallStatus::NoSuchUser);
}

TEST_F(PalmPrefix, ValuesTooLongForTheirBuffersAreNotRead) {
  // 32 characters leave no room for the closing zero, so the value counts as unset and the index
  // falls back to the first user.
  WriteRegistry({{.LastUser = std::string(32, 'J')}});
  EXPECT_EQ(TUserData(Prefix()).LastUserIndex(), 0);
  WriteRegistry({{.DesktopPath = "C:\\" + std::string(253, 'p')}});  // 256 with the zero
  // A path that is not read gives an empty list, the same as no path. This differs from a path
  // that is read but leads to no users.dat, which throws in the next test.
  EXPECT_EQ(TUserData(Prefix()).UserCount(), 0);
}

TEST_F(PalmPrefix, UnreadableUserFileFailsConstruction) {
  // 30 bytes end inside the first entry, which runs to 36. A damaged list and a missing one raise
  // the same kind of error.
  Write(palm_ / "users.dat", TwoUsers().substr(0, 30));
  EXPECT_THROW(TUserData users(Prefix()), EInOutError);
  fs::remove(palm_ / "users.dat");
  EXPECT_THROW(TUserData users(Prefix()), EInOutError);
}

TEST_F(PalmPrefix, PresenceProbeFollowsTheVendorKey) {
  ::setenv("WINEPREFIX", Prefix().c_str(), 1);
  // The probe finds the prefix through the environment variable. It answers yes for a vendor key
  // without a Core key, in line with the constructor, which accepts that too.
  WriteRegistry({{.DesktopPath = std::nullopt}});
  EXPECT_TRUE(desktop::PalmDesktopInstalled());
  Write(registry_, kRegistryStart);
  EXPECT_FALSE(desktop::PalmDesktopInstalled());
  ::unsetenv("WINEPREFIX");
}

// Installs the same book twice with different content. The second copy has to replace the first
// and leave the flag at 1.
TEST_F(PalmPrefix, InstallCopiesTheBookAndSetsTheUsersFlag) {
  const TUserData users(Prefix());
  ASSERT_TRUE(users.InstallFile(0, book_.string()).Queued());
  EXPECT_EQ(ReadFileBytes((palm_ / "SmithJ" / "Install" / "story.pdb").string()),
            Book("first edition"));
  EXPECT_EQ(Value(kHotSync, "Install7"), DwordValue(1));
  EXPECT_EQ(Value(kHotSync, "Install3"), DwordValue(0));  // other users' flags untouched

  Write(book_, Book("second edition"));
  ASSERT_TRUE(users.InstallFile(0, book_.string()).Queued());
  EXPECT_EQ(ReadFileBytes((palm_ / "SmithJ" / "Install" / "story.pdb").string()),
            Book("second edition"));
  EXPECT_EQ(
      std::distance(fs::directory_iterator(palm_ / "SmithJ" / "Install"), fs::directory_iterator()),
      1);  // no temporary file left beside it
  EXPECT_EQ(Value(kHotSync, "Install7"), DwordValue(1));
}

// Windows file names ignore case, so "install" and "STORY.PDB" are the folder and file the Palm
// software would see. Creating "Install" beside them would give two entries that differ in case
// alone, so the existing ones are used.
TEST_F(PalmPrefix, InstallUsesFoldersWhateverTheirCase) {
  fs::create_directories(palm_ / "SmithJ" / "install");
  Write(palm_ / "SmithJ" / "install" / "STORY.PDB", "old");
  ASSERT_TRUE(TUserData(Prefix()).InstallFile(0, book_.string()).Queued());
  EXPECT_EQ(ReadFileBytes((palm_ / "SmithJ" / "install" / "STORY.PDB").string()),
            Book("first edition"));
  EXPECT_FALSE(fs::exists(palm_ / "SmithJ" / "Install"));
}

// None of these is a plain name of a folder directly below the Palm folder. Some climb out of it,
// some are absolute or carry a drive letter, one is too long, and the last two stand for the Palm
// folder itself. Each is refused before a folder is created or the registry written.
TEST_F(PalmPrefix, HostileFolderNamesQueueNothing) {
  fs::create_directories(root_ / "drive_c" / "Elsewhere");
  for (const std::string& folder : std::vector<std::string>{
           "..", "../Elsewhere", "SmithJ/../..", "..\\Elsewhere", "C:\\Elsewhere", "C:Elsewhere",
           "/tmp", std::string(32, 'x'), ".", ""}) {
    SCOPED_TRACE(folder);
    Write(palm_ / "users.dat", UsersHeader(1) + Entry(5, "Mallory", folder));
    // The time of the last write shows more than the content would: the file was not even
    // rewritten with the same bytes.
    const auto before = fs::last_write_time(registry_);
    EXPECT_EQ(TUserData(Prefix()).InstallFile(0, book_.string()).Status,
              TInstallStatus::UnusableFolder);
    EXPECT_EQ(fs::last_write_time(registry_), before);
  }
  // Walks the whole prefix, because a folder created by mistake could have landed in any of the
  // places these names lead to.
  for (const auto& entry : fs::recursive_directory_iterator(root_))
    EXPECT_NE(entry.path().filename(), "Install") << entry.path();
  EXPECT_FALSE(Value(kHotSync, "Install5"));
}

TEST_F(PalmPrefix, FailedCopyQueuesNothing) {
  const TUserData users(Prefix());
  // A source that is missing or is a folder gets the same status as a file of the wrong kind; the
  // Reason text tells them apart.
  EXPECT_EQ(users.InstallFile(0, (root_ / "missing.pdb").string()).Status,
            TInstallStatus::NotADatabase);
  EXPECT_EQ(users.InstallFile(0, (root_ / "drive_c").string()).Status,
            TInstallStatus::NotADatabase);  // a folder
  fs::remove_all(palm_ / "SmithJ");         // only the Install level is created
  EXPECT_EQ(users.InstallFile(0, book_.string()).Status, TInstallStatus::NoInstallFolder);
  EXPECT_FALSE(Value(kHotSync, "Install7"));
}

// Plants a link at each of the three levels below the Palm folder: the user's folder, the Install
// folder and the file itself. Following one would write somewhere else, so the install must stop
// and say that it met a link.
TEST_F(PalmPrefix, LinksOnTheWayToTheInstallFolderAreRefused) {
  const fs::path elsewhere = root_ / "drive_c" / "Elsewhere";
  const fs::path victim = root_ / "drive_c" / "victim.txt";
  const struct {
    const char* what;
    // Runs after the folders have been set up afresh, so each case starts from the same state with
    // one link added.
    std::function<void()> plant;
  } cases[] = {
      {"the user's folder",
       [&] {
         // The real folder has to go first, or the link could not take its name.
         fs::remove_all(palm_ / "SmithJ");
         fs::create_directory_symlink(elsewhere, palm_ / "SmithJ");
       }},
      {"the Install folder",
       [&] { fs::create_directory_symlink(elsewhere, palm_ / "SmithJ" / "Install"); }},
      {"the book's name in the Install folder",
       [&] {
         fs::create_directories(palm_ / "SmithJ" / "Install");
         fs::create_symlink(victim, palm_ / "SmithJ" / "Install" / "story.pdb");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing a link removes the link itself and not what it points to, so this also clears what
    // the previous case planted.
    fs::remove_all(palm_ / "SmithJ");
    fs::create_directories(palm_ / "SmithJ");
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere);
    Write(victim, "keep me");
    c.plant();
    const std::string before = Registry();
    const TInstallResult result = TUserData(Prefix()).InstallFile(0, book_.string());
    EXPECT_EQ(result.Status, TInstallStatus::UnusableFolder);
    EXPECT_NE(result.Reason.find("is a symbolic link"), std::string::npos) << result.Reason;
    // Three places a followed link could have touched: the other folder, the file behind the third
    // link, and the registry.
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_EQ(ReadFileBytes(victim.string()), "keep me");
    EXPECT_EQ(Registry(), before);
  }
}

TEST_F(PalmPrefix, OnlyPalmDatabasesAreQueued) {
  std::string one_record = Book("");
  // The count is stored high byte first in bytes 76 and 77, so 1 in the last byte means one
  // record.
  one_record[77] = 1;  // one entry in the list
  // Each file fails one step of the check. The last row has a complete list entry, but its offset
  // is 0x1000, or 4096, in a file of 86 bytes.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a text file", "story, first edition"},
      {"a header cut short", Book("").substr(0, 77)},
      {"a record list longer than the file", one_record + "\0\0\0"},
      {"a record beyond the end", one_record + std::string("\0\0\x10\0\0\0\0\0", 8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(book_, c.bytes);
    const TInstallResult result = TUserData(Prefix()).InstallFile(0, book_.string());
    EXPECT_EQ(result.Status, TInstallStatus::NotADatabase);
    // Message puts the name it is given in front of the reason. The commands print the same
    // wording for each book they could not queue.
    EXPECT_EQ(result.Message("story.pdb"), "story.pdb was not queued: it is not a Palm database");
  }
  EXPECT_FALSE(fs::exists(palm_ / "SmithJ" / "Install"));
  EXPECT_FALSE(Value(kHotSync, "Install7"));

  // The offset is 0x56, or 86, exactly the size of the file: 78 for the header and 8 for the
  // entry. A record may start at the very end and be empty; only an offset beyond the end is
  // refused.
  Write(book_, one_record + std::string("\0\0\0\x56\0\0\0\0", 8));  // the record at the end
  EXPECT_TRUE(TUserData(Prefix()).InstallFile(0, book_.string()).Queued());
}

TEST_F(PalmPrefix, ARefusalSaysWhy) {
  const TUserData users(Prefix());
  const std::string missing = (root_ / "missing.pdb").string();
  EXPECT_EQ(users.InstallFile(-1, book_.string()).Reason, "no such Palm Desktop user");
  // The reason names the file and carries the system's own error text, so a user can see which
  // file is meant and what happened to it.
  EXPECT_EQ(users.InstallFile(0, missing).Reason,
            "Cannot open file \"" + missing + "\": No such file or directory");
  fs::remove_all(palm_ / "SmithJ");
  const TInstallResult gone = users.InstallFile(0, book_.string());
  EXPECT_EQ(gone.Status, TInstallStatus::NoInstallFolder);
  EXPECT_NE(gone.Reason.find("No such file or directory"), std::string::npos) << gone.Reason;
}

// The flag is a value in a key that Palm Desktop owns, so a missing key is not created. The copy
// has been made by then and is kept, and the status tells the caller that HotSync will not pick it
// up.
TEST_F(PalmPrefix, WithoutTheHotSyncKeyTheCopyStaysButIsNotQueued) {
  WriteRegistry({{.HotSyncKey = false}});
  EXPECT_EQ(TUserData(Prefix()).InstallFile(0, book_.string()).Status, TInstallStatus::NotFlagged);
  EXPECT_TRUE(fs::exists(palm_ / "SmithJ" / "Install" / "story.pdb"));
  EXPECT_FALSE(TRegistryDocument::Parse(Registry())
                   .KeyExists("Software\\U.S. Robotics\\Pilot Desktop\\HotSync Manager"));
}

// The object keeps the user list from its construction, but the registry is read again when the
// flag is set. With the vendor key gone that step throws, and the copy made before it stays in
// place.
TEST_F(PalmPrefix, VendorKeyGoneAfterStartFailsTheInstall) {
  const TUserData users(Prefix());
  Write(registry_, kRegistryStart);
  try {
    users.InstallFile(0, book_.string());
    FAIL() << "no error";
  } catch (const EPalmDesktopError& error) {
    EXPECT_EQ(error.what(), kMessage);
  }
  EXPECT_TRUE(fs::exists(palm_ / "SmithJ" / "Install" / "story.pdb"));
}

const std::string kWineRunning =
    "Wine is running for this prefix; close the Palm Desktop software (or run wineserver -k) "
    "and try again.";

// A running wineserver holds the registry in memory and writes it out later, so a change made to
// the file meanwhile could be lost. The install therefore looks for the server before it copies
// anything.
TEST_F(PalmPrefix, WhileWineRunsInstallCopiesNothingAndSetsNoFlag) {
  const TUserData users(Prefix());
  const std::string before = Registry();
  qm::testing::TFakeWineServer server(server_root_.string(), Prefix());
  server.Hold();
  EXPECT_EQ(users.InstallFile(0, book_.string()).Status, TInstallStatus::WineRunning);
  EXPECT_FALSE(fs::exists(palm_ / "SmithJ" / "Install"));
  EXPECT_EQ(Registry(), before);

  // What counts is whether the lock is held, not whether the lock file exists.
  server.Release();  // its lock file stays behind, as a server that died leaves it
  EXPECT_TRUE(users.InstallFile(0, book_.string()).Queued());
  EXPECT_TRUE(fs::exists(palm_ / "SmithJ" / "Install" / "story.pdb"));
  EXPECT_EQ(Value(kHotSync, "Install7"), DwordValue(1));
}

// A new flag makes the registry longer than before, so a limit of one byte less than the old size
// must fail the write. The book has 78 + 13 = 91 bytes and still fits.
TEST_F(PalmPrefix, AFlagThatCannotBeWrittenIsNoSuccess) {
  const TUserData users(Prefix());
  const std::string before = Registry();
  {
    // Room for the book, not for the rewritten registry.
    TFileSizeLimit limit(before.size() - 1);
    EXPECT_EQ(users.InstallFile(0, book_.string()).Status, TInstallStatus::NotFlagged);
  }
  // The old registry is still there byte for byte; a failed write must not leave it cut short.
  EXPECT_EQ(Registry(), before);
}

// ---- the add-on key ----

const std::string kAddOn = "Software\\U.S. Robotics\\Pilot Desktop\\ApplicationQuillmere";

TEST_F(PalmPrefix, RegisterWritesTheFiveValuesInOrder) {
  RegisterAddOn(Prefix(), "/usr/bin/quillmere");
  const std::string text = Registry();
  const size_t section =
      text.find("[Software\\\\U.S. Robotics\\\\Pilot Desktop\\\\ApplicationQuillmere]");
  ASSERT_NE(section, std::string::npos);
  // Each search starts at the line found before it, so the five lines must follow one another in
  // this order below the key's heading. A missing line sets the position to the end and fails the
  // ones after it too.
  size_t at = section;
  for (const char* line :
       {"\"Arguments\"=\"-Desktop\"", "\"Creator\"=dword:52454164", "\"Integrate\"=dword:00000001",
        "\"Name\"=\"Quillmere\"", "\"Module\"=\"Z:\\\\usr\\\\bin\\\\quillmere\""}) {
    const size_t next = text.find(std::string("\n") + line + "\n", at);
    EXPECT_NE(next, std::string::npos) << line;
    at = next;
  }
  const auto creator = Value(kAddOn, "Creator");
  ASSERT_TRUE(creator);
  EXPECT_EQ(creator->Type, kRegDword);
  // The number 0x52454164 spells REAd from its high byte down, the creator code of Doc books. The
  // registry keeps it low byte first, so the data reads 64 41 45 52.
  EXPECT_EQ(creator->Data, "\x64\x41\x45\x52");
  EXPECT_EQ(Value(kAddOn, "Arguments"), StringValue(u"-Desktop"));
  EXPECT_EQ(Value(kAddOn, "Name"), StringValue(u"Quillmere"));
}

TEST_F(PalmPrefix, RegisteringAgainRewritesTheSameKey) {
  RegisterAddOn(Prefix(), "/usr/bin/quillmere");
  RegisterAddOn(Prefix(), "/opt/q/quillm\xc3\xa9re");  // moved
  const std::string text = Registry();
  // The first and the last occurrence are at the same place, so there is just one. A second
  // registration that added a new section or a new value line would fail here.
  EXPECT_EQ(text.find("ApplicationQuillmere]"), text.rfind("ApplicationQuillmere]"));
  EXPECT_EQ(text.find("\"Creator\""), text.rfind("\"Creator\""));
  // The path comes in as UTF-8 bytes and is kept as UTF-16, so the two bytes of the accented
  // letter become one character. The host's root is drive Z in Wine.
  EXPECT_EQ(Value(kAddOn, "Module"), StringValue(u"Z:\\opt\\q\\quillm\u00e9re"));
}

TEST_F(PalmPrefix, AddOnKeyLivesOnlyBelowTheFirstVendor) {
  WriteRegistry({TVendorSetup{}, {.Vendor = "Software\\Palm Computing"}});
  const std::string palm_computing_add_on =
      "Software\\Palm Computing\\Pilot Desktop\\ApplicationQuillmere";
  RegisterAddOn(Prefix(), "/usr/bin/quillmere");
  const TRegistryDocument doc = TRegistryDocument::Parse(Registry());
  EXPECT_TRUE(doc.KeyExists(kAddOn));
  EXPECT_FALSE(doc.KeyExists(palm_computing_add_on));

  // Removal looks below the first vendor only, too.
  TRegKey::Root(registry_.string()).OpenOrCreate(palm_computing_add_on).WriteDword("Integrate", 1);
  // Both vendors have the add-on key at this point, the second one placed there by the test, so
  // what remains shows which of them was looked at.
  UnregisterAddOn(Prefix());
  const TRegistryDocument after = TRegistryDocument::Parse(Registry());
  EXPECT_FALSE(after.KeyExists(kAddOn));
  EXPECT_EQ(after.FindValue(palm_computing_add_on, "Integrate"), DwordValue(1));
}

TEST_F(PalmPrefix, UnregisterDeletesTheKeyTreeAndNothingElse) {
  const std::string before = Registry();
  RegisterAddOn(Prefix(), "/usr/bin/quillmere");
  // A key below the add-on key, which has to go with it. Comparing the whole file afterwards also
  // shows that removal left no blank lines or empty headings behind.
  TRegKey::Root(registry_.string()).OpenOrCreate(kAddOn + "\\Sub").WriteDword("x", 1);
  UnregisterAddOn(Prefix());
  EXPECT_EQ(Registry(), before);
  UnregisterAddOn(Prefix());  // already gone: nothing happens, nothing is reported
  EXPECT_EQ(Registry(), before);
}

TEST_F(PalmPrefix, AddOnNeedsAVendorKey) {
  Write(registry_, kRegistryStart);
  EXPECT_THROW(RegisterAddOn(Prefix(), "/usr/bin/quillmere"), EPalmDesktopError);
  EXPECT_THROW(UnregisterAddOn(Prefix()), EPalmDesktopError);
  // The missing vendor key is noticed before anything is written, so the file is unchanged.
  EXPECT_EQ(Registry(), kRegistryStart);
}

TEST_F(PalmPrefix, AFailedValueStopsRegistrationAndNamesIt) {
  // Creates the empty key first, so that its heading is already part of the size the limit is
  // based on.
  TRegKey::Root(registry_.string()).OpenOrCreate(kAddOn);
  // The Arguments line takes 23 bytes with its line end and fits into 30. The Creator line adds
  // 25, which makes 48, so the second write fails. This works because the values are stored one by
  // one.
  TFileSizeLimit limit(Registry().size() + 30);  // the first value fits, the second does not
  try {
    RegisterAddOn(Prefix(), "/usr/bin/quillmere");
    FAIL() << "no error";
  } catch (const ERegistryError& error) {
    EXPECT_STREQ(error.what(), "Failed to set data for 'Creator'");
  }
  // A value written before the failure is kept; registration does not undo it.
  EXPECT_EQ(Value(kAddOn, "Arguments"), StringValue(u"-Desktop"));
  EXPECT_FALSE(Value(kAddOn, "Creator"));
}

TEST_F(PalmPrefix, WhileWineRunsTheAddOnKeyIsNeitherWrittenNorDeleted) {
  // Uses the other layout of the fake server, so both forms are covered between this test and the
  // one for installs.
  qm::testing::TFakeWineServer server(server_root_.string(), Prefix(),
                                      qm::testing::TFakeWineServer::TLayout::NamedInPrefix);
  server.Hold();
  const std::string before = Registry();
  // Writing and deleting are both refused with the same message, and the registry is compared
  // after each.
  for (const auto& change : {std::function<void()>([&] { RegisterAddOn(Prefix(), "/q"); }),
                             std::function<void()>([&] { UnregisterAddOn(Prefix()); })}) {
    try {
      change();
      ADD_FAILURE() << "no error";
    } catch (const EWineRunning& error) {
      EXPECT_EQ(error.what(), kWineRunning);
    }
    EXPECT_EQ(Registry(), before);
  }

  // In the first round there was no add-on key to delete. Here it is written while the server is
  // released, so the second refusal has something to protect.
  server.Release();
  RegisterAddOn(Prefix(), "/q");
  server.Hold();
  EXPECT_THROW(UnregisterAddOn(Prefix()), EWineRunning);
  EXPECT_TRUE(TRegistryDocument::Parse(Registry()).KeyExists(kAddOn));
}

// ---- the converter's commands ----

struct TCommandResult {
  int ExitCode;
  std::string Out;
  std::string Err;
};

// Runs a command in this process and catches what it prints by exchanging the buffers of cout and
// cerr. The old buffers must be put back before the local streams are destroyed, or both would go
// on writing into freed memory.
TCommandResult RunCommand(int (*command)(const std::vector<std::string>&),
                          const std::vector<std::string>& args) {
  std::ostringstream out, err;
  auto* saved_out = std::cout.rdbuf(out.rdbuf());
  auto* saved_err = std::cerr.rdbuf(err.rdbuf());
  const int code = command(args);
  std::cout.rdbuf(saved_out);
  std::cerr.rdbuf(saved_err);
  return {code, out.str(), err.str()};
}

// The commands take no prefix as an argument; they find it through WINEPREFIX, which is set here
// to the fixture's folder.
class Commands : public PalmPrefix {
 protected:
  void SetUp() override {
    // Must come first, because Prefix is empty until the base class has set the root folder.
    PalmPrefix::SetUp();
    ::setenv("WINEPREFIX", Prefix().c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("WINEPREFIX");
    PalmPrefix::TearDown();
  }
};

TEST_F(Commands, UsersListsEveryUserAndMarksTheLastOne) {
  const TCommandResult result = RunCommand(RunUsersCommand, {});
  EXPECT_EQ(result.ExitCode, 0);
  // One line per user with index, ID, name and folder, parted by tabs so that names may contain
  // spaces. The star marks the user who gets books when no name is given.
  EXPECT_EQ(result.Out, "user: 0\t7\tSmith John\tSmithJ\nuser: *1\t9\tJones\tJonesB\n");
  EXPECT_EQ(result.Err, "");
}

TEST_F(Commands, UsersWithoutPalmDesktopFails) {
  Write(registry_, kRegistryStart);
  const TCommandResult result = RunCommand(RunUsersCommand, {});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Out, "");
  // The command adds the prefix it looked in, since a wrong or unset variable is a likely cause.
  // Standard output stays empty, so a script reading the list gets no stray line.
  EXPECT_EQ(result.Err, "quillmere-doc: " + kMessage + " Looked in the Wine prefix \"" + Prefix() +
                            "\"; set WINEPREFIX to look in another.\n");
}

TEST_F(Commands, UsersShowsNamesInTheTerminalsEncoding) {
  // Names in users.dat are bytes of a Windows code page. There E9 is an accented e and 80 is the
  // euro sign, which take two and three bytes in UTF-8. The C locale has neither, so each becomes
  // a question mark.
  Write(palm_ / "users.dat", UsersHeader(1) + Entry(3, "Jos\xe9 \x80", "Jos\xe9"));
  const struct {
    const char* locale;
    std::string line;
  } cases[] = {
      {"C.UTF-8", "user: *0\t3\tJos\xc3\xa9 \xe2\x82\xac\tJos\xc3\xa9\n"},
      {"C", "user: *0\t3\tJos? ?\tJos?\n"},
  };
  const char* saved = std::getenv("LC_ALL");
  // A copy, because the pointer from getenv may no longer be valid after setenv. The pointer
  // itself is used below just to tell whether the variable was set, which keeps an empty value
  // apart from none.
  const std::string saved_value = saved ? saved : "";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    ::setenv("LC_ALL", c.locale, 1);
    const TCommandResult result = RunCommand(RunUsersCommand, {});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out, c.line);
  }
  if (saved)
    ::setenv("LC_ALL", saved_value.c_str(), 1);
  else
    ::unsetenv("LC_ALL");
  // The Install dialog's text for the name, the same as a UTF-8 terminal's.
  EXPECT_EQ(TUserData(Prefix()).UserNameUtf8At(0), "Jos\xc3\xa9 \xe2\x82\xac");
}

// The name given with --user may be what the list shows in a UTF-8 terminal, or the raw byte from
// users.dat. Both must lead to the same user.
TEST_F(Commands, InstallFindsAUserByTheNameAsTheTerminalShowsIt) {
  Write(palm_ / "users.dat", UsersHeader(1) + Entry(3, "Jos\xe9", "JoseF"));
  fs::create_directories(palm_ / "JoseF");
  const char* saved = std::getenv("LC_ALL");
  const std::string saved_value = saved ? saved : "";
  ::setenv("LC_ALL", "C.UTF-8", 1);
  const TCommandResult typed = RunCommand(RunInstallCommand, {"--user", "Jos\xc3\xa9", book_});
  const TCommandResult as_bytes = RunCommand(RunInstallCommand, {"--user", "Jos\xe9", book_});
  if (saved)
    ::setenv("LC_ALL", saved_value.c_str(), 1);
  else
    ::unsetenv("LC_ALL");
  EXPECT_EQ(typed.ExitCode, 0) << typed.Err;
  EXPECT_EQ(as_bytes.ExitCode, 0) << as_bytes.Err;
  EXPECT_TRUE(fs::exists(palm_ / "JoseF" / "Install" / "story.pdb"));
  // The fixture's registry has this flag at 0, so 1 is the work of these commands.
  EXPECT_EQ(Value(kHotSync, "Install3"), DwordValue(1));
}

TEST_F(Commands, InstallQueuesForTheLastUserOrTheNamedOne) {
  fs::create_directories(palm_ / "JonesB");
  // Without --user the book goes to the last user, Jones with ID 9, whose folder had to be made
  // for this.
  EXPECT_EQ(RunCommand(RunInstallCommand, {book_.string()}).ExitCode, 0);
  EXPECT_TRUE(fs::exists(palm_ / "JonesB" / "Install" / "story.pdb"));
  EXPECT_EQ(Value(kHotSync, "Install9"), DwordValue(1));
  EXPECT_EQ(RunCommand(RunInstallCommand, {"--user", "Smith John", book_.string()}).ExitCode, 0);
  EXPECT_EQ(Value(kHotSync, "Install7"), DwordValue(1));
}

TEST_F(Commands, InstallNamesEveryBookNotQueued) {
  const std::string missing = (root_ / "missing.pdb").string();
  // The good book stands between two that fail. It must still be queued, each failure gets a line
  // of its own in the order given, and the exit code is 1 although one book went through.
  TCommandResult result =
      RunCommand(RunInstallCommand, {"--user", "Smith John", missing, book_.string(), "gone.pdb"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Err,
            "quillmere-doc: " + missing + " was not queued: Cannot open file \"" + missing +
                "\": No such file or directory\nquillmere-doc: gone.pdb was not queued: "
                "Cannot open file \"gone.pdb\": No such file or directory\n");
  EXPECT_TRUE(fs::exists(palm_ / "SmithJ" / "Install" / "story.pdb"));

  result =
      RunCommand(RunInstallCommand, {"--user", "smith john", book_.string()});  // exact names only
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Err.find(book_.string() + " was not queued: no such Palm Desktop user"),
            std::string::npos)
      << result.Err;
}

// The second book does not exist, yet it gets the same reason as the first, which shows that Wine
// is looked for before the file is opened.
TEST_F(Commands, InstallWhileWineRunsSaysWhyForEveryBook) {
  const std::string before = Registry();
  qm::testing::TFakeWineServer server(server_root_.string(), Prefix());
  server.Hold();
  const TCommandResult result =
      RunCommand(RunInstallCommand, {"--user", "Smith John", book_.string(), "other.pdb"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Err, "quillmere-doc: " + book_.string() + " was not queued: " + kWineRunning +
                            "\nquillmere-doc: other.pdb was not queued: " + kWineRunning + "\n");
  EXPECT_FALSE(fs::exists(palm_ / "SmithJ" / "Install"));
  EXPECT_EQ(Registry(), before);

  // Listing the users changes nothing, so a running Wine does not stand in its way.
  EXPECT_EQ(RunCommand(RunUsersCommand, {}).ExitCode, 0);  // reading goes on
}

// A call that cannot be understood exits with 2, apart from the 1 for work that failed. The rows
// are no arguments at all, an option without its value, a user without a book, and an unknown
// option.
TEST_F(Commands, WrongUsageExitsTwo) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"--user"}, {"--user", "Jones"}, {"--force", "a.pdb"}}) {
    EXPECT_EQ(RunCommand(RunInstallCommand, args).ExitCode, 2);
  }
  EXPECT_EQ(RunCommand(RunUsersCommand, {"extra"}).ExitCode, 2);
}

TEST_F(Commands, HelpOfEachCommandGoesToStandardOutput) {
  for (const auto command : {RunUsersCommand, RunInstallCommand}) {
    for (const char* flag : {"--help", "-h"}) {
      const TCommandResult result = RunCommand(command, {flag});
      EXPECT_EQ(result.ExitCode, 0) << flag;
      // A search from the back that may begin at 0 only succeeds if the text starts with these
      // words.
      EXPECT_EQ(result.Out.rfind("usage: quillmere-doc ", 0), 0u) << result.Out;
      EXPECT_EQ(result.Err, "");
    }
  }
  // Neither flag was taken for the name of a book to queue for the last user.
  EXPECT_FALSE(fs::exists(palm_ / "JonesB" / "Install"));
}

}  // namespace
