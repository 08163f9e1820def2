// Runs the built quillmere-doc on temporary files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <optional>
#include <regex>
#include <thread>

#include "cli/Output.h"
#include "ebook/DocFile.h"
#include "fixtures/PdbBytes.h"
#include "util/SafeFile.h"

using namespace qm;
using qm::testing::BookmarkRecord;
using qm::testing::DocHeaderRecord;
using qm::testing::Poke;
using qm::testing::TPdbFile;
using qm::testing::TTempDir;
using qm::testing::WriteFixture;

namespace {

// A full path because execv does not search PATH. The peer tests skip themselves when nothing
// executable is there.
const char kTxt2PdbDoc[] = "/usr/bin/txt2pdbdoc";

// exit_code stays -1 for a run that a signal ended, which keeps it apart from any real exit code.
// `out` stays empty when the run appended to a file instead.
struct TRunResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// The default initializers let a test name just the fields it needs, as in {.input = text}.
struct TRunSetup {
  std::string input{};                                     // standard input
  std::vector<std::pair<std::string, std::string>> env{};  // set for the run
  std::string input_file{};   // a file to be standard input in place of `input`
  std::string append_file{};  // a file standard output appends to (none is read back then)
  bool one_core = false;      // the run may use one core only, as under `taskset -c N`
};

// Runs `program` in `dir` with `args`, its standard streams files of `dir`.
TRunResult RunProgram(const TTempDir& dir, const std::string& program,
                      const std::vector<std::string>& args, const TRunSetup& setup = {}) {
  // The stream files have dot names inside `dir` and are removed before returning, so tests that
  // count the directory's entries see their own files alone.
  const std::string in_path = WriteFixture(dir, ".stdin", setup.input);
  const std::string out_path = dir / ".stdout";
  const std::string err_path = dir / ".stderr";
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Opened before the chdir below, so a relative input_file would be looked up from the test's
    // own directory and not from `dir`.
    const int in =
        ::open((setup.input_file.empty() ? in_path : setup.input_file).c_str(), O_RDONLY);
    // An append_file is opened without O_CREAT or O_TRUNC: it has to exist already, and its
    // content must still be there for the program to find that its output is its input.
    const int out = setup.append_file.empty()
                        ? ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                        : ::open(setup.append_file.c_str(), O_WRONLY | O_APPEND);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // Set after the fork, so the variables reach the program but leave the test process and later
    // runs alone.
    for (const auto& [name, value] : setup.env) ::setenv(name.c_str(), value.c_str(), 1);
    if (setup.one_core) {
      cpu_set_t allowed, one;
      ::sched_getaffinity(0, sizeof allowed, &allowed);
      // Takes the lowest core this process may use and not simply core 0, which a container or
      // taskset may have ruled out. The choice survives execv, so the program sees one core from
      // its start.
      int core = 0;
      while (!CPU_ISSET(core, &allowed)) ++core;
      CPU_ZERO(&one);
      CPU_SET(core, &one);
      if (::sched_setaffinity(0, sizeof one, &one) != 0) ::_exit(125);
    }
    // Relative names in `args` are resolved in `dir` from here on. Exit codes 125 to 127 mark a
    // failed setup step, apart from the 0, 1 and 2 the tests expect of the program.
    if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
    // execv wants pointers to non-const char but does not write through them. They point into
    // `program` and `args`, which stay alive until the call, and the list must end with a null
    // pointer.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  // The stream files are read only after the child has ended, so they are complete. Files, unlike
  // pipes, also cannot fill up and stall a run that writes a lot.
  int status = 0;
  ::waitpid(pid, &status, 0);
  TRunResult run;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (setup.append_file.empty()) run.out = ReadFileBytes(out_path);
  run.err = ReadFileBytes(err_path);
  std::filesystem::remove(in_path);
  // With an append_file this path was not created. Removing a path that does not exist returns
  // false and does not throw.
  std::filesystem::remove(out_path);
  std::filesystem::remove(err_path);
  return run;
}

TRunResult Doc(const TTempDir& dir, const std::vector<std::string>& args,
               const TRunSetup& setup = {}) {
  // QM_DOC_CLI is a macro with the path of the program under test. All runs except the killed and
  // the simultaneous ones go through here.
  return RunProgram(dir, QM_DOC_CLI, args, setup);
}

// The value of one "key: value" line of info's output.
std::string InfoValue(const std::string& info, const std::string& key) {
  // The ": " is part of what is matched, so asking for "record" does not find the "records: 3"
  // line. The first match wins, and an absent key gives "(missing)", which differs from a key with
  // an empty value.
  const std::string prefix = key + ": ";
  for (size_t at = 0; at < info.size();) {
    const size_t end = info.find('\n', at);
    // Without a final newline `end` is npos and the length becomes huge. substr then stops at the
    // end of the string, and the step below ends the loop.
    const std::string line = info.substr(at, end - at);
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    at = end == std::string::npos ? info.size() : end + 1;
  }
  return "(missing)";
}

// The bytes of every record of a Palm database file, record 1 first.
std::vector<std::string> Records(const std::string& path) {
  // ReadRecord counts from 1 but the vector from 0: element 0 is the Doc header record and element
  // 1 the first text record.
  TPalmPDB db(path, true);
  std::vector<std::string> records;
  for (int i = 1; i <= db.RecordCount(); ++i) records.push_back(db.ReadRecord(i));
  return records;
}

// The text's words: runs of bytes between blanks and line ends.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // The added blank ends the last word, which would otherwise be dropped when the text does not
  // end in a separator. Runs of separators add no empty words.
  for (const char c : text + ' ') {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  return words;
}

// Gives the same text for the same length, so a test can call it again in place of keeping the
// result. It opens "the then a sat", breaks the line with LF after each 13th word, and is cut to
// exactly `length` bytes, perhaps inside a word. It holds no "#", so a bookmark scan finds nothing
// in it.
std::string SampleText(size_t length) {
  const char* words[] = {"the", "cat", "sat", "on", "a", "mat", "and", "then", "slept", "there"};
  std::string text;
  for (size_t i = 0; text.size() < length; ++i) {
    text += words[(i * 7 + i / 3) % 10];
    text += i % 13 == 12 ? '\n' : ' ';
  }
  text.resize(length);
  return text;
}

// ---- make, text and info -----------------------------------------------------------------------

TEST(CliInfo, PrintsEveryFieldRecordAndBookmark) {
  TTempDir dir;
  TPdbFile file{.name = "Sample Book", .attributes = 0x0048, .version = 1};
  // The bookmark is stored at 9, the "L" of "Line two", and info reports 10 because it counts the
  // CR that the display text has before the LF. The header's third value, 17, is the length of the
  // text.
  file.records = {DocHeaderRecord(1, 1, 17), "Line one\nLine two", BookmarkRecord("Two", 9)};
  std::string bytes = file.Bytes();
  // Pokes go straight into the database header: creation date at 36, modification date at 40,
  // modification number at 48, unique id seed at 68. The backup date at 44 is left zero and so
  // prints as the start of 1970.
  Poke(bytes, 36, 1000000000, 4);
  Poke(bytes, 40, 1000086400, 4);
  Poke(bytes, 48, 12, 4);
  // The top bit is set, so the seed prints as a signed number: 0x90000000 less 2^32 is
  // -1879048192.
  Poke(bytes, 68, 0x90000000u, 4);
  const TRunResult run = Doc(dir, {"info", WriteFixture(dir, "sample.pdb", bytes)});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The offsets add up from the layout: 78 header bytes and three 8-byte entries put record 1 at
  // 102, its 16 bytes put record 2 at 118, 17 bytes of text put record 3 at 135, and 20 more end
  // the file at 155.
  EXPECT_EQ(run.out,
            "name: Sample Book\n"
            "type: TEXt\n"
            "creator: REAd\n"
            "kind: doc\n"
            "code-page: 1252\n"
            "compressed: no\n"
            "attributes: 0x0048\n"
            "version: 1\n"
            "created: 2001-09-09 01:46:40\n"
            "modified: 2001-09-10 01:46:40\n"
            "backed-up: 1970-01-01 00:00:00\n"
            "modification-number: 12\n"
            "app-info-id: 0\n"
            "sort-info-id: 0\n"
            "unique-id-seed: -1879048192\n"
            "next-record-list-id: 0\n"
            "records: 3\n"
            "text-records: 1\n"
            "record-size: 4096\n"
            "file-size: 155\n"
            "record: 1 102 16\n"
            "record: 2 118 17\n"
            "record: 3 135 20\n"
            "bookmark: 0 10 Two\n");
  EXPECT_EQ(run.err, "");
}

TEST(CliMake, SavesTheTextAsTheTextAreaWouldHoldIt) {
  // A title taken from the input keeps its ".txt". The name field has 32 bytes with its closing
  // zero, so a long title is cut to 31.
  struct Case {
    std::vector<std::string> options;
    std::string name;
    std::string compressed;
  } cases[] = {
      {{}, "My Story.txt", "yes"},
      {{"--plain"}, "My Story.txt", "no"},
      {{"--title", "Chosen"}, "Chosen", "yes"},
      {{"--title=A title well over thirty-one letters"}, "A title well over thirty-one le", "yes"},
  };
  TTempDir dir;
  // Holds all three kinds of line break, and a final 0xE9 that is not complete UTF-8, so the bytes
  // are taken as they stand and not decoded.
  const std::string input = WriteFixture(dir, "My Story.txt", "one\ntwo\rthree\r\nfour\xe9");
  for (const Case& c : cases) {
    std::vector<std::string> args{"make"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // The same out.pdb is written in each round, so later cases also cover replacing an existing
    // book.
    args.insert(args.end(), {input, dir / "out.pdb"});
    const TRunResult made = Doc(dir, args);
    ASSERT_EQ(made.exit_code, 0) << made.err;
    EXPECT_EQ(made.out, "");

    const TRunResult info = Doc(dir, {"info", dir / "out.pdb"});
    EXPECT_EQ(InfoValue(info.out, "name"), c.name);
    EXPECT_EQ(InfoValue(info.out, "compressed"), c.compressed);
    EXPECT_EQ(InfoValue(info.out, "attributes"), "0x0008");
    // The date is the time of the run, so only its shape can be checked.
    EXPECT_TRUE(std::regex_match(InfoValue(info.out, "created"),
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
    // Input that is not UTF-8 is the code page's already; text writes UTF-8.
    EXPECT_EQ(Doc(dir, {"text", dir / "out.pdb"}).out, "one\r\ntwo\r\nthree\r\nfour\xc3\xa9");
    // Only a plain record shows its text directly. It has single LFs for all three kinds of break,
    // though the text command above writes CR LF.
    if (c.compressed == "no") {
      EXPECT_EQ(Records(dir / "out.pdb")[1], "one\ntwo\nthree\nfour\xe9");
    }
  }
}

// The "bookmark:" lines of info's output.
std::vector<std::string> BookmarkLines(const std::string& info) {
  // Walks the lines as InfoValue does but collects all matches, since a book may have several
  // bookmarks.
  std::vector<std::string> lines;
  for (size_t at = 0; at < info.size();) {
    const size_t end = info.find('\n', at);
    const std::string line = info.substr(at, end - at);
    if (line.rfind("bookmark: ", 0) == 0) lines.push_back(line);
    at = end == std::string::npos ? info.size() : end + 1;
  }
  return lines;
}

TEST(CliMake, TurnsMarkersIntoBookmarksUnlessAsked) {
  // A "#" at a line's start marks a bookmark, but only if the last line is a "<"...">" pair naming
  // that mark; the marks and that last line are then taken out. In the first case "One" and CR LF
  // make 5, and the 23 letters of the chapter line with its CR LF lead to 30. Names are cut to 16
  // bytes.
  struct Case {
    const char* why;
    std::string input;
    std::vector<std::string> options;
    std::string text;
    std::vector<std::string> bookmarks;
  } cases[] = {
      {"LF line breaks, positions count CR LF",
       "One\n#Chapter Two starts here\n#Three\n<#>\n",
       {},
       "One\r\nChapter Two starts here\r\nThree\r\n",
       {"bookmark: 0 5 Chapter Two star", "bookmark: 1 30 Three"}},
      {"kept as text", "One\n#Two\n<#>", {"--no-bookmark-scan"}, "One\r\n#Two\r\n<#>", {}},
      {"a last line that only ends with '>'", "#a\nb >\n", {}, "#a\r\nb >\r\n", {}},
      {"lone CR breaks",
       "#a\r#b\r<#>",
       {"--plain"},
       "a\r\nb\r\n",
       {"bookmark: 0 0 a", "bookmark: 1 3 b"}},
  };
  TTempDir dir;
  for (const Case& c : cases) {
    const std::string input = WriteFixture(dir, "marked.txt", c.input);
    std::vector<std::string> args{"make"};
    // The options go between the command and its operands, and the scan runs unless one of them
    // turns it off.
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {input, dir / "marked.pdb"});
    const TRunResult made = Doc(dir, args);
    ASSERT_EQ(made.exit_code, 0) << c.why << ": " << made.err;
    EXPECT_EQ(Doc(dir, {"text", dir / "marked.pdb"}).out, c.text) << c.why;
    EXPECT_EQ(BookmarkLines(Doc(dir, {"info", dir / "marked.pdb"}).out), c.bookmarks) << c.why;
  }
}

TEST(CliText, WritesTheWholeTextToAFileOrStandardOutput) {
  TTempDir dir;
  // 300000 bytes fill 74 records of 4096, so the text is put together from many pieces and not
  // from one.
  const std::string text = SampleText(300000);
  WriteFixture(dir, "in.txt", text);
  ASSERT_EQ(Doc(dir, {"make", dir / "in.txt", dir / "book.pdb"}).exit_code, 0);
  const std::string display = text::ExpandLineBreaks(text);

  const TRunResult to_stdout = Doc(dir, {"text", dir / "book.pdb"});
  EXPECT_EQ(to_stdout.exit_code, 0);
  // Compared inside EXPECT_TRUE so that a failure does not print hundreds of thousands of bytes.
  EXPECT_TRUE(to_stdout.out == display);

  const TRunResult to_file = Doc(dir, {"text", dir / "book.pdb", dir / "out.txt"});
  EXPECT_EQ(to_file.exit_code, 0);
  EXPECT_EQ(to_file.out, "");
  EXPECT_TRUE(ReadFileBytes(dir / "out.txt") == display);
}

// On one core the text is made without workers, in larger blocks: the bytes written, and what
// a damaged book leaves, are those of all cores.
TEST(CliText, OneCoreWritesWhatAllCoresWrite) {
  TTempDir dir;
  // 日 across every record's end, so that a block's end cuts one too.
  std::string across = "a";
  // 日 takes two bytes in code page 932, so each round adds 4096 stored bytes. After the leading
  // "a" its first byte falls on 4095, the last byte of record 1, and its second on 4096, and the
  // same happens at each later record end.
  for (int k = 0; k < 100; ++k) across += std::string(4094, 'a') + "\xe6\x97\xa5";
  TPdbFile damaged;
  damaged.records = {DocHeaderRecord(2, 100)};
  for (int k = 0; k < 99; ++k) damaged.records.push_back(CompressRecord(SampleText(4096)));
  // The byte 0x05 announces five literal bytes but just two follow. The sound records before this
  // one let the run get well under way before it fails.
  damaged.records[70] = std::string("ab\x05xy", 5);  // a literal run past the end
  WriteFixture(dir, "damaged.pdb", damaged.Bytes());
  const std::vector<std::string> k932{"--code-page", "932"};
  struct Case {
    const char* what;
    std::string input;  // made into book.pdb unless empty
    std::vector<std::string> make_options, text_options;
    // Empty where there is nothing simple to compare with. Those cases still require the one-core
    // and all-core runs to agree.
    std::optional<std::string> text;  // what text writes, where it is the input with CR LF
  } cases[] = {
      {"a byte above 0x7F first seen past the first blocks",
       SampleText(700000) + "caf\xc3\xa9\n" + SampleText(1000),
       {},
       {},
       text::ExpandLineBreaks(SampleText(700000) + "caf\xc3\xa9\n" + SampleText(1000))},
      {"a double-byte character across each block's end", across, k932, k932, across},
      {"the same, as stored", across, k932, {"--raw"}, std::nullopt},
      {"a damaged record in the middle", "", {}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string book = dir / "damaged.pdb";
    if (!c.input.empty()) {
      book = dir / "book.pdb";
      WriteFixture(dir, "in.txt", c.input);
      std::vector<std::string> make{"make", "--plain", dir / "in.txt", book};
      // begin() + 1 puts the options right after the command name. --plain keeps the stored bytes
      // uncompressed, so the characters stay on the record ends worked out above.
      make.insert(make.begin() + 1, c.make_options.begin(), c.make_options.end());
      ASSERT_EQ(Doc(dir, make).exit_code, 0);
    }
    // An empty input marks the case that uses the damaged book, and that one must fail on one core
    // and on all.
    const int exit_code = c.input.empty() ? 1 : 0;
    std::vector<std::string> text{"text"};
    text.insert(text.end(), c.text_options.begin(), c.text_options.end());
    text.push_back(book);
    const TRunResult all = Doc(dir, text);
    // The same command on one core. Exit code and standard output must match the run above, even
    // for the damaged book.
    const TRunResult one = Doc(dir, text, {.one_core = true});
    EXPECT_EQ(all.exit_code, exit_code);
    EXPECT_EQ(one.exit_code, exit_code);
    EXPECT_TRUE(one.out == all.out) << one.out.size() << " bytes against " << all.out.size();
    if (c.text) {
      EXPECT_TRUE(one.out == *c.text);
    }
    // Written anew in each round so that a failed run can be seen to leave "old text" and a good
    // one to replace it.
    const std::string output = WriteFixture(dir, "out.txt", "old text");
    text.push_back(output);
    EXPECT_EQ(Doc(dir, text, {.one_core = true}).exit_code, exit_code);
    EXPECT_TRUE(ReadFileBytes(output) == (exit_code == 0 ? all.out : "old text"));
  }
}

TEST(CliText, RemovesPeanutPressCodesUnlessAsked) {
  TTempDir dir;
  TPdbFile file{.type = "PNRD", .creator = "PPRS"};
  std::string masked = "\\bHello\\b\n\\iworld\\i";
  // XOR with 0xA5 is its own inverse, so this masks the text the way the reader unmasks it: "H",
  // 0x48, becomes 0xED. The newline is masked too.
  for (char& c : masked) c = static_cast<char>(c ^ 0xA5);
  // The count of 2 includes the header record, as in the Peanut Press fixtures of the bookmark
  // tests, so `masked` is the one text record.
  file.records = {DocHeaderRecord(1, 2), masked};
  const std::string path = WriteFixture(dir, "p.pdb", file.Bytes());
  EXPECT_EQ(Doc(dir, {"text", path}).out, "Hello\r\nworld");
  EXPECT_EQ(Doc(dir, {"text", "--peanut-codes", path}).out, "\\bHello\\b\r\n\\iworld\\i");
  EXPECT_EQ(InfoValue(Doc(dir, {"info", path}).out, "kind"), "peanut");
}

// ---- Code pages -------------------------------------------------------------------------------

TEST(CliCodePage, MakeStoresUtf8InTheCodePageAndTextGivesItBack) {
  // Follows a text through both conversions: UTF-8 to code page bytes in the record, then back
  // with CR LF breaks. Byte 0x81 has no character in 1252 and comes back as U+0081. With --replace
  // a character becomes a single "?" however many UTF-8 bytes it had, so 日 and the emoji give two.
  struct Case {
    std::vector<std::string> options;
    std::string input;
    std::string stored;  // the text record
    std::string text;    // what text writes with the same code page options
  } cases[] = {
      {{}, "caf\xc3\xa9 \xe2\x82\xac\n", "caf\xe9 \x80\n", "caf\xc3\xa9 \xe2\x82\xac\r\n"},
      {{},
       "\xef\xbb\xbf"
       "caf\xc3\xa9",
       "caf\xe9",
       "caf\xc3\xa9"},                                            // byte-order mark
      {{}, "caf\xe9\x81", "caf\xe9\x81", "caf\xc3\xa9\xc2\x81"},  // not UTF-8: bytes as they are
      {{"--code-page", "1251"},
       "\xd0\x96\xd1\x83\xd0\xba",
       "\xc6\xf3\xea",
       "\xd0\x96\xd1\x83\xd0\xba"},
      {{"--code-page=932"},
       "\xe6\x97\xa5\xe6\x9c\xac\n",
       "\x93\xfa\x96\x7b\n",
       "\xe6\x97\xa5\xe6\x9c\xac\r\n"},
      {{"--raw"}, "caf\xc3\xa9\n", "caf\xc3\xa9\n", "caf\xc3\xa9\r\n"},
      {{"--replace"},
       "a\xe6\x97\xa5\xf0\x9f\x98\x80"
       "b",
       "a??b",
       "a??b"},
  };
  TTempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options) + " " + ::testing::PrintToString(c.input));
    const std::string input = WriteFixture(dir, "in.txt", c.input);
    std::vector<std::string> make{"make", "--plain", input, dir / "out.pdb"};
    make.insert(make.begin() + 1, c.options.begin(), c.options.end());
    const TRunResult made = Doc(dir, make);
    ASSERT_EQ(made.exit_code, 0) << made.err;
    // Element 1 is the first text record, readable as it stands because of --plain.
    EXPECT_EQ(Records(dir / "out.pdb")[1], c.stored);

    std::vector<std::string> text{"text"};
    // --replace belongs to make and is not among the options of text, so it is left out when the
    // book is read back.
    for (const std::string& option : c.options)
      if (option != "--replace") text.push_back(option);
    text.push_back(dir / "out.pdb");
    EXPECT_EQ(Doc(dir, text).out, c.text);
    text.push_back(dir / "out.txt");
    ASSERT_EQ(Doc(dir, text).exit_code, 0);
    EXPECT_EQ(ReadFileBytes(dir / "out.txt"), c.text);
  }
}

TEST(CliCodePage, MakeStopsOnCharactersTheCodePageCannotHold) {
  TTempDir dir;
  // é fits code page 1252 but α, 日 and 本 do not, which makes three. The column counts characters:
  // t, w, é and the blank come before α, so it is 5, although é takes two bytes.
  const std::string input =
      WriteFixture(dir, "in.txt", "one\ntw\xc3\xa9 \xce\xb1 \xe6\x97\xa5\xe6\x9c\xac\n");
  // Not a real book, just bytes whose survival shows that the refused run did not touch its
  // output.
  const std::string book = WriteFixture(dir, "book.pdb", "old book");
  const TRunResult run = Doc(dir, {"make", input, book});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "quillmere-doc: Cannot convert \"" + input +
                         "\": 3 characters do not fit code page 1252, the first \"\xce\xb1\" "
                         "(U+03B1) at line 2, column 5; --replace writes \"?\" for each, "
                         "--code-page N picks another code page\n");
  EXPECT_EQ(ReadFileBytes(book), "old book");
  EXPECT_EQ(Doc(dir, {"make", "--code-page", "932", input, book}).exit_code, 1);  // no é in 932
  EXPECT_EQ(Doc(dir, {"make", "--code-page", "936", input, book}).exit_code, 0);

  // The title, given or taken from the file name, is held to the same rule.
  const std::string plain = WriteFixture(dir, "plain.txt", "plain");
  const TRunResult title = Doc(dir, {"make", "--title", "\xe6\x97\xa5", plain, dir / "t.pdb"});
  EXPECT_EQ(title.exit_code, 1);
  EXPECT_TRUE(
      title.err.starts_with("quillmere-doc: Cannot convert the title: 1 character does not "
                            "fit code page 1252"))
      << title.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "t.pdb"));
  // With no --title the name comes from the input file, so a character in the file name can stop
  // the run although the text itself is plain ASCII.
  const std::string named = WriteFixture(dir, "\xe6\x97\xa5.txt", "plain");
  EXPECT_EQ(Doc(dir, {"make", named, dir / "t.pdb"}).exit_code, 1);
  ASSERT_EQ(Doc(dir, {"make", "--replace", named, dir / "t.pdb"}).exit_code, 0);
  EXPECT_EQ(InfoValue(Doc(dir, {"info", dir / "t.pdb"}).out, "name"), "?.txt");
}

TEST(CliCodePage, InfoSaysWhichCodePageItReadTheNamesIn) {
  TTempDir dir;
  const std::string input = WriteFixture(dir, "in.txt", "text");
  const std::string book = dir / "b.pdb";
  ASSERT_EQ(Doc(dir, {"make", "--code-page", "1250", "--title",
                      "\xc5\xbdlu\xc5\xa5ou\xc4\x8dk\xc3\xbd", input, book})
                .exit_code,
            0);
  const TRunResult as_1250 = Doc(dir, {"info", "--code-page", "1250", book});
  EXPECT_EQ(InfoValue(as_1250.out, "code-page"), "1250");
  EXPECT_EQ(InfoValue(as_1250.out, "name"), "\xc5\xbdlu\xc5\xa5ou\xc4\x8dk\xc3\xbd");
  // The same stored bytes read in another code page: 0x8E is Ž in both, 0x9D has no character in
  // 1252 and comes out as U+009D, and 0xE8 turns from č into è. --raw shows the bytes unconverted.
  const TRunResult as_1252 = Doc(dir, {"info", book});
  EXPECT_EQ(InfoValue(as_1252.out, "code-page"), "1252");
  EXPECT_EQ(InfoValue(as_1252.out, "name"), "\xc5\xbdlu\xc2\x9dou\xc3\xa8k\xc3\xbd");
  const TRunResult raw = Doc(dir, {"info", "--raw", book});
  EXPECT_EQ(InfoValue(raw.out, "code-page"), "1252 (names as stored)");
  EXPECT_EQ(InfoValue(raw.out, "name"), "\x8elu\x9dou\xe8k\xfd");
}

TEST(CliCodePage, DoubleByteCharactersComeOutWholeAcrossRecordsAndTheTitle) {
  TTempDir dir;
  // A character across the first record's end and across the converter's first piece.
  std::string text(4095, 'a');
  text += "\xe6\x97\xa5";  // 日, bytes 4095 and 4096 in code page 932
  // Counted in stored bytes: 4097 are there already, so this fills up to 131071, one byte short of
  // 128 KiB, and the next character straddles that mark.
  text += std::string((128 << 10) - 1 - 4097, 'b');
  text += "\xe6\x9c\xac";  // 本, bytes 131071 and 131072
  const std::string input = WriteFixture(dir, "in.txt", text);
  std::string title;
  // The name field keeps 31 bytes, which would cut the 16th character in half. It is dropped
  // whole, leaving 15 characters, or 45 bytes of UTF-8.
  for (int i = 0; i < 16; ++i) title += "\xe6\x97\xa5";  // 32 bytes in 932
  const std::string book = dir / "b.pdb";
  ASSERT_EQ(Doc(dir, {"make", "--code-page", "932", "--title", title, input, book}).exit_code, 0);
  EXPECT_EQ(Doc(dir, {"text", "--code-page", "932", book}).out, text);
  EXPECT_EQ(InfoValue(Doc(dir, {"info", "--code-page", "932", book}).out, "name"),
            title.substr(0, 15 * 3));
}

TEST(CliCodePage, AnUnknownCodePageIsWrongUsage) {
  TTempDir dir;
  const std::string input = WriteFixture(dir, "in.txt", "text");
  // A code page outside the known list, a number with a letter after it and an empty value are all
  // refused alike, as wrong usage with exit code 2.
  for (const char* number : {"65001", "1255", "12x", ""}) {
    const TRunResult run = Doc(dir, {"make", "--code-page", number, input, dir / "o.pdb"});
    EXPECT_EQ(run.exit_code, 2) << number;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
              std::string("quillmere-doc: unknown code page \"") + number +
                  "\" (known: 1250, 1251, 1252, 1253, 1254, 1257, 932, 936, 949, 950)");
  }
  // x.pdb does not exist, and a failed open would exit with 1. Getting 2 shows that the options
  // are checked before the file is opened.
  EXPECT_EQ(Doc(dir, {"text", "--code-page", "0", "x.pdb"}).exit_code, 2);
}

// ---- Failures and usage ------------------------------------------------------------------------

TEST(CliErrors, FailuresExitOneWithTheirMessageAndWrongUsageExitsTwo) {
  TTempDir dir;
  const std::string good = WriteFixture(dir, "good.pdb", [] {
    TPdbFile f;
    f.records = {DocHeaderRecord(1, 1), "text"};
    return f.Bytes();
  }());
  // The record layout is that of a good book, so it is the type and creator in the database header
  // that get it refused.
  const std::string not_doc = WriteFixture(dir, "other.pdb", [] {
    TPdbFile f{.type = "DATA", .creator = "MOBI"};
    f.records = {DocHeaderRecord(1, 1), "text"};
    return f.Bytes();
  }());
  const std::string damaged = WriteFixture(dir, "damaged.pdb", [] {
    TPdbFile f;
    // After "ab" the pair 0x80 0x18 asks for a copy from 3 bytes back when just 2 have been
    // decoded, so it would start before the record's text.
    f.records = {DocHeaderRecord(2, 1), std::string("ab\x80\x18", 4)};
    return f.Bytes();
  }());
  // The length is given because a plain literal would end at its zero byte.
  const std::string zero = WriteFixture(dir, "zero.txt", std::string("a\0b", 3));
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // opened, it would wait for a writer
  // Exit code 2 is for a command line that is wrong in itself, 1 for a run that failed on its
  // files. "a" and "b" need not exist in the usage cases, since those fail before a file is
  // opened.
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string err;  // the first line of standard error
  } cases[] = {
      {{}, 2, "quillmere-doc: no command given"},
      {{"convert"}, 2, "quillmere-doc: unknown command \"convert\""},
      {{"make", good}, 2, "quillmere-doc: missing operand"},
      {{"make", "a", "b", "c"}, 2, "quillmere-doc: too many operands"},
      {{"make", "--fast", "a", "b"}, 2, "quillmere-doc: unknown option --fast"},
      {{"make", "a", "b", "--title"}, 2, "quillmere-doc: option --title needs a value"},
      {{"text", "--plain", good}, 2, "quillmere-doc: unknown option --plain"},
      {{"info"}, 2, "quillmere-doc: missing operand"},
      {{"info", dir / "absent.pdb"},
       1,
       "quillmere-doc: Cannot open file \"" + dir / "absent.pdb" + "\": No such file or directory"},
      {{"info", dir.path().string()},
       1,
       "quillmere-doc: Cannot open file \"" + dir.path().string() + "\": Is a directory"},
      {{"text", fifo, dir / "f.txt"},
       1,
       "quillmere-doc: Cannot open file \"" + fifo + "\": Is a named pipe, not a file"},
      {{"info", not_doc}, 1, "quillmere-doc: " + not_doc + ": Not a valid Doc file"},
      {{"info", damaged}, 1, "quillmere-doc: Error reading Doc file"},
      {{"text", damaged}, 1, "quillmere-doc: Error reading Doc file"},
      {{"make", zero, dir / "z.pdb"},
       1,
       "quillmere-doc: Cannot convert \"" + zero +
           "\": it holds a zero byte, where handheld readers may stop reading"},
      {{"make", "/dev/zero", dir / "z.pdb"},  // endless: refused at its first byte
       1,
       "quillmere-doc: Cannot convert \"/dev/zero\": it holds a zero byte, where handheld "
       "readers may stop reading"},
  };
  for (const Case& c : cases) {
    const TRunResult run = Doc(dir, c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.err;
    // Only the first line is compared, because more text, such as the usage, may follow it.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.err);
    EXPECT_EQ(run.out, "") << c.err;
  }
  EXPECT_EQ(Doc(dir, {"make", dir / "absent.txt", dir / "x.pdb"}).exit_code, 1);
  // A refused run must leave no output file behind, whether the input was absent, unsuitable or a
  // pipe.
  EXPECT_FALSE(std::filesystem::exists(dir / "z.pdb"));
  EXPECT_FALSE(std::filesystem::exists(dir / "x.pdb"));
  EXPECT_FALSE(std::filesystem::exists(dir / "f.txt"));
}

// An output that is the input, by any path or link, is refused before anything is written.
TEST(CliErrors, AnOutputThatIsTheInputIsRefusedAndBothStayAsTheyWere) {
  TTempDir dir;
  const std::string text = WriteFixture(dir, "x.txt", "my only copy");
  const std::string book = WriteFixture(dir, "book.pdb", [] {
    TPdbFile f;
    f.records = {DocHeaderRecord(1, 1), "text"};
    return f.Bytes();
  }());
  const std::string book_bytes = ReadFileBytes(book);
  // A hard link is a second name for the same file and a symbolic link leads to it. Comparing path
  // strings would miss both, and the "./" spelling as well.
  std::filesystem::create_hard_link(text, dir / "x-hard.txt");
  std::filesystem::create_symlink(text, dir / "x-link.txt");
  const struct {
    std::vector<std::string> args;
    std::string output;
  } cases[] = {
      {{"make", text, text}, text},
      {{"make", "--plain", text, dir / "./x.txt"}, dir / "./x.txt"},
      {{"make", text, dir / "x-hard.txt"}, dir / "x-hard.txt"},
      {{"make", dir / "x-link.txt", text}, text},
      {{"text", book, book}, book},
  };
  for (const auto& c : cases) {
    const TRunResult run = Doc(dir, c.args);
    EXPECT_EQ(run.exit_code, 1) << c.output;
    // rfind with position 0 tests that the message begins this way. It must name the output as it
    // was typed, not the path it resolves to.
    EXPECT_EQ(
        run.err.rfind("quillmere-doc: Cannot write \"" + c.output + "\": it is the input file", 0),
        0u)
        << run.err;
    EXPECT_EQ(ReadFileBytes(text), "my only copy");
    EXPECT_EQ(ReadFileBytes(book), book_bytes);
  }
  // Standard input or output opened on the other end is that file too.
  const struct {
    std::vector<std::string> args;
    TRunSetup setup;
    std::string err;
  } stream_cases[] = {
      {{"text", "-", book},
       {.input_file = book},
       "Cannot write \"" + book + "\": it is the file standard input reads"},
      {{"make", "-", text},
       {.input_file = dir / "x-hard.txt"},
       "Cannot write \"" + text + "\": it is the file standard input reads"},
      {{"text", book},
       {.append_file = book},
       "Cannot write to standard output: it is the input file \"" + book + "\""},
      {{"make", text, "-"},
       {.append_file = text},
       "Cannot write to standard output: it is the input file \"" + text + "\""},
      {{"text", "-", "-"},
       {.input_file = book, .append_file = book},
       "Cannot write to standard output: it is the file standard input reads"},
  };
  // Here the clash is between an operand and an already open stream, or between two streams.
  // RunProgram opens the append_file without truncating it, so the content checks below would show
  // anything the program added.
  for (const auto& c : stream_cases) {
    const TRunResult run = Doc(dir, c.args, c.setup);
    EXPECT_EQ(run.exit_code, 1) << c.err;
    EXPECT_EQ(run.err, "quillmere-doc: " + c.err + ", which would be lost\n");
    EXPECT_EQ(ReadFileBytes(text), "my only copy");
    EXPECT_EQ(ReadFileBytes(book), book_bytes);
  }
  // x.txt, book.pdb and the two links. A fifth entry would be a temporary file left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4);
}

// The converter reads a text file a few records at a time; the e-book must be the one the whole
// text saved at once gives, wherever line breaks and record or group boundaries fall.
TEST(CliMake, AStreamedBookIsTheBookOfTheWholeText) {
  // Sixteen full records, 65536 bytes, which is the group size whose edges the cases below aim at.
  const std::string group(16 * 4096, 'g');
  // The line break cases put a CR on the last byte of a group, so whether it stands alone or
  // belongs to a CR LF is known only from the next piece read. The lengths 4096 and 4097 do the
  // same for a record that is exactly full and one that spills over.
  const std::string cases[] = {
      "",
      "a",
      "\r",
      "\r\n",
      "\r\r\n\n\r",
      SampleText(4096),
      SampleText(4097),
      group,
      group + "x",
      group.substr(1) + "\r\nafter",    // CR LF across the first group's end
      group.substr(2) + "\r\r\nafter",  // a CR ends the group, the next CR LF begins
      group.substr(1) + "\r",           // a lone CR last
      std::string(3 * 4096, '\r'),      // every CR its own break
      [] {
        std::string crlf;
        while (crlf.size() < 300000) crlf += SampleText(1000) + "\r\n";
        return crlf;
      }(),
      [] {  // letters that hardly compress: the records fill several of the file's writes
        std::string noise;
        uint32_t state = 12345;
        while (noise.size() < 700000) {
          // A fixed start value gives the same letters on each run, and the unsigned arithmetic
          // wraps by definition. The bytes are printable ASCII from "!" to "~", with a line break
          // about once in 61.
          state = state * 1103515245u + 12345u;
          noise += (state >> 16) % 61 == 0 ? '\n' : static_cast<char>('!' + (state >> 16) % 94);
        }
        return noise;
      }(),
  };
  TTempDir dir;
  for (const bool plain : {false, true}) {
    for (const std::string& text : cases) {
      const std::string input = WriteFixture(dir, "in.txt", text);
      std::vector<std::string> args{"make", input, dir / "streamed.pdb"};
      if (plain) args.insert(args.begin() + 1, "--plain");
      const TRunResult made = Doc(dir, args);
      ASSERT_EQ(made.exit_code, 0) << made.err;

      // The expected book is made in this process. Its breaks are turned into LF first because
      // SaveStoredText is given the stored form of the text, not the display form.
      std::string stored = text;
      text::MakeLineBreaksLF(stored);
      // The title must be what the program takes from the input's file name, or the two database
      // headers would differ.
      auto whole = TDocFile::CreateNew(dir / "whole.pdb", "in.txt", !plain);
      whole->SaveStoredText(stored);
      std::string streamed = ReadFileBytes(dir / "streamed.pdb");
      std::string expected = ReadFileBytes(dir / "whole.pdb");
      ASSERT_EQ(streamed.size(), expected.size()) << plain << " " << text.size();
      // Blanks the creation and modification dates, four bytes each from offset 36, in both files.
      // The rest must agree byte for byte.
      streamed.replace(36, 8, 8, '\0');  // the dates: the clock may have moved on
      expected.replace(36, 8, 8, '\0');
      EXPECT_TRUE(streamed == expected) << plain << " " << text.size();
    }
  }
}

TEST(CliMake, ReadsATextFromAPipe) {
  TTempDir dir;
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string text = SampleText(100000) + "\r\nend\r";
  // Opening a pipe for writing waits until someone opens it for reading, and Doc returns only when
  // the program ends. Both in one thread would wait for each other, so the writing has a thread of
  // its own.
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    for (std::string_view rest = text; !rest.empty();) {
      // A write to a pipe may take fewer bytes than offered, so the loop goes on from where it
      // stopped and gives up on an error.
      const ssize_t n = ::write(fd, rest.data(), rest.size());
      if (n <= 0) break;
      rest.remove_prefix(static_cast<size_t>(n));
    }
    ::close(fd);
  });
  const TRunResult made = Doc(dir, {"make", fifo, dir / "out.pdb"});
  writer.join();
  ASSERT_EQ(made.exit_code, 0) << made.err;
  // The text ends with a single CR, so its breaks are first made LF and then expanded, which is
  // the path it takes through the program.
  std::string display = text;
  text::MakeLineBreaksLF(display);
  EXPECT_EQ(Doc(dir, {"text", dir / "out.pdb"}).out, text::ExpandLineBreaks(display));
}

// Killed at whatever moment, a run leaves the old output or the whole new one, and no
// temporary file.
TEST(CliErrors, ASignalDuringARunLeavesTheOldOutputOrTheNewOne) {
  TTempDir dir;
  // 4 MiB, so that the run takes long enough for a signal to fall in the middle of it.
  const std::string input = WriteFixture(dir, "in.txt", SampleText(4 << 20));
  // An undisturbed run gives the book that a finished one is compared with. Both take their title
  // from in.txt, so they can differ in the dates alone.
  ASSERT_EQ(Doc(dir, {"make", input, dir / "new.pdb"}).exit_code, 0);
  const std::string new_book = ReadFileBytes(dir / "new.pdb");
  // SIGKILL cannot be caught: what is being written has no name to leave behind.
  for (const auto& [signal_number, delay_ms] : std::vector<std::pair<int, int>>{{SIGTERM, 0},
                                                                                {SIGTERM, 5},
                                                                                {SIGTERM, 10},
                                                                                {SIGTERM, 20},
                                                                                {SIGTERM, 40},
                                                                                {SIGKILL, 5},
                                                                                {SIGKILL, 20},
                                                                                {SIGKILL, 40}}) {
    const std::string output = WriteFixture(dir, "out.pdb", "old book");
    // Forked here and not through Doc, which would wait for the program to end and leave no chance
    // to send a signal.
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execl(QM_DOC_CLI, QM_DOC_CLI, "make", input.c_str(), output.c_str(), nullptr);
      ::_exit(127);
    }
    // With no delay the signal may arrive before the program has even started, and then the old
    // output must still be there.
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    ::kill(pid, signal_number);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::string now = ReadFileBytes(output);
    // Either outcome is right, since where the signal lands depends on the machine. Only something
    // in between fails: a wrong size, or other bytes apart from the dates at 36 to 43, which are
    // copied over first.
    if (now != "old book") {
      ASSERT_EQ(now.size(), new_book.size()) << delay_ms;
      now.replace(36, 8, new_book.substr(36, 8));
      EXPECT_TRUE(now == new_book) << delay_ms;
    }
    // Looks for leftovers by the prefix of the temporary files' names, after each signal, so that
    // a failure tells which delay caused it.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      EXPECT_EQ(e.path().filename().string().rfind(".quillmere-", 0), std::string::npos)
          << delay_ms << ": " << e.path();
  }
}

// Writers started at once on one book take turns: each run succeeds and the book is one run's
// whole. A book with a second name is written in place, where bytes of two runs could mix.
TEST(CliMake, WritersAtOnceToOneBookLeaveOneWholeBook) {
  for (const bool hard_linked : {true, false}) {
    TTempDir dir;
    const std::string book = dir / "book.pdb";
    std::vector<std::string> texts, inputs;
    for (int i = 0; i < 6; ++i) {
      // Each text names its writer in the first line and is 5000 bytes longer than the one before,
      // so a mixture of two runs matches none of them.
      texts.push_back("writer " + std::to_string(i) + "\n" + SampleText((1 << 20) + i * 5000));
      inputs.push_back(WriteFixture(dir, "in" + std::to_string(i) + ".txt", texts.back()));
    }
    // The book has to exist before it can get a second name, and the rounds below then all replace
    // an existing file.
    ASSERT_EQ(Doc(dir, {"make", inputs[0], book}).exit_code, 0);
    if (hard_linked) std::filesystem::create_hard_link(book, dir / "second-name.pdb");
    for (int round = 0; round < 3; ++round) {  // a mixed book comes of most rounds unlocked
      std::vector<pid_t> writers;
      // All writers are started before any is waited for, so that they overlap. A loop over Doc
      // would run them one after another.
      for (const std::string& input : inputs) {
        const pid_t pid = ::fork();
        if (pid == 0) {
          ::execl(QM_DOC_CLI, QM_DOC_CLI, "make", "--no-bookmark-scan", input.c_str(), book.c_str(),
                  nullptr);
          ::_exit(127);
        }
        writers.push_back(pid);
      }
      for (const pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      }
      const TRunResult check = Doc(dir, {"check", book});
      EXPECT_EQ(check.exit_code, 0);
      EXPECT_EQ(check.out, book + ": no problems found\n");
      const TRunResult text = Doc(dir, {"text", book});
      ASSERT_EQ(text.exit_code, 0);
      // The text command writes CR LF, so each candidate's LFs are changed to match before
      // comparing. Which writer came last is left open; what counts is that the book equals one
      // whole text.
      const auto written = std::find_if(texts.begin(), texts.end(), [&](std::string t) {
        return text.out == std::regex_replace(t, std::regex("\n"), "\r\n");
      });
      EXPECT_NE(written, texts.end()) << text.out.substr(0, 20);
      if (hard_linked) {
        // Both names must still lead to one file. Putting a new file in the place of book.pdb
        // would have left the second name with the old content.
        EXPECT_TRUE(IsSameFile(book, dir / "second-name.pdb"));
      }
      // Six inputs and the book make 7, and the second name makes 8.
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}),
                hard_linked ? 8 : 7)
          << "a temporary file or backup was left behind";
    }
  }
}

TEST(CliErrors, AFailedRunLeavesAnExistingOutputAsItWas) {
  TTempDir dir;
  const std::string damaged = WriteFixture(dir, "damaged.pdb", [] {
    TPdbFile f;
    // 0x05 announces five literal bytes and two follow, so decoding fails within the record.
    f.records = {DocHeaderRecord(2, 1), std::string("ab\x05xy", 5)};
    return f.Bytes();
  }());
  const std::string output = WriteFixture(dir, "out.txt", "old text");
  EXPECT_EQ(Doc(dir, {"text", damaged, output}).exit_code, 1);
  EXPECT_EQ(ReadFileBytes(output), "old text");

  const std::string book = WriteFixture(dir, "book.pdb", "old book");
  WriteFixture(dir, "zero.txt", std::string("a\0b", 3));
  EXPECT_EQ(Doc(dir, {"make", dir / "zero.txt", book}).exit_code, 1);
  EXPECT_EQ(ReadFileBytes(book), "old book");

  // A directory as the output must make the run fail and must itself stay in place.
  std::filesystem::create_directory(dir / "folder");
  WriteFixture(dir, "in.txt", "text");
  EXPECT_EQ(Doc(dir, {"make", dir / "in.txt", dir / "folder"}).exit_code, 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
}

TEST(CliErrors, AFailureLateInALongBookLeavesTheOutputAndItsFolderAsTheyWere) {
  TTempDir dir;
  // The output gets a folder to itself, so one entry there means the old file and nothing else,
  // whatever lies in `dir`.
  std::filesystem::create_directory(dir / "out");
  TPdbFile file;
  file.records = {DocHeaderRecord(2, 100)};
  for (int k = 0; k < 99; ++k) file.records.push_back(CompressRecord(SampleText(4096)));
  // The hundredth and last text record, so the failure comes after 99 records have decoded well.
  file.records.push_back(std::string("ab\x05xy", 5));  // a literal run past the end
  const std::string damaged = WriteFixture(dir, "damaged.pdb", file.Bytes());
  const std::string output = WriteFixture(dir, "out/book.txt", "old text");

  const TRunResult to_file = Doc(dir, {"text", damaged, output});
  EXPECT_EQ(to_file.exit_code, 1);
  EXPECT_EQ(to_file.err, "quillmere-doc: Error reading Doc file\n");
  EXPECT_EQ(ReadFileBytes(output), "old text");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "out"), {}), 1);

  // Just the exit code and message are checked here: unlike a file, standard output cannot take
  // back what has already gone out.
  const TRunResult to_stdout = Doc(dir, {"text", damaged});
  EXPECT_EQ(to_stdout.exit_code, 1);
  EXPECT_EQ(to_stdout.err, "quillmere-doc: Error reading Doc file\n");
}

TEST(CliText, AReplacedOutputKeepsItsPermissionBits) {
  TTempDir dir;
  WriteFixture(dir, "in.txt", SampleText(5000));
  ASSERT_EQ(Doc(dir, {"make", dir / "in.txt", dir / "book.pdb"}).exit_code, 0);
  const std::string output = WriteFixture(dir, "out.txt", "old text");
  // The mode is set on the old file, and the text written over it must not bring permission bits
  // of its own.
  std::filesystem::permissions(output, std::filesystem::perms(0640));
  ASSERT_EQ(Doc(dir, {"text", dir / "book.pdb", output}).exit_code, 0);
  EXPECT_EQ(ReadFileBytes(output), text::ExpandLineBreaks(SampleText(5000)));
  EXPECT_EQ(std::filesystem::status(output).permissions(), std::filesystem::perms(0640));
}

// ---- check ------------------------------------------------------------------------------------

TEST(CliCheck, PrintsEachBooksFindingsAndExitsOneOnlyForAnError) {
  TTempDir dir;
  // The books differ in the second record and the compression value. The third header value, 4, is
  // the text length.
  const auto book = [&](const std::string& name, const std::string& record2, uint16_t compression) {
    TPdbFile f;
    f.records = {DocHeaderRecord(compression, 1, 4), record2};
    return WriteFixture(dir, name, f.Bytes());
  };
  const std::string good = book("good.pdb", "text", 1);
  const std::string doubtful = book("doubtful.pdb", "text", 17480);
  const std::string damaged = book("damaged.pdb", std::string("ab\x80\x18", 4), 2);
  // The offsets come from the layout: 78 header bytes and two 8-byte entries put record 1 at 94
  // and its 16 bytes put record 2 at 110. The bad copy follows "ab", hence 112. A warning alone
  // leaves the exit code at 0, and one damaged book makes it 1 whichever place it has on the
  // command line.
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string out;
  } cases[] = {
      {{"check", good}, 0, good + ": no problems found\n"},
      {{"check", doubtful},
       0,
       doubtful + ": offset 94, record 1: warning: compression value 17480 is neither 1 (plain) "
                  "nor 2 (compressed): it is read here as plain, and other readers may refuse "
                  "the book\n"},
      {{"check", good, damaged},
       1,
       good + ": no problems found\n" + damaged +
           ": offset 112, record 2: error: text record 2 is damaged: a copy from 3 bytes back "
           "points before the start of the record's text (2 bytes decoded so far)\n"},
      {{"check", "--json", damaged, good},
       1,
       "[{\"file\": \"" + damaged +
           "\", \"errors\": 1, \"warnings\": 0, \"findings\": [\n"
           "  {\"severity\": \"error\", \"offset\": 112, \"record\": 2, \"message\": \"text "
           "record 2 is damaged: a copy from 3 bytes back points before the start of the "
           "record's text (2 bytes decoded so far)\"}\n]},\n{\"file\": \"" +
           good + "\", \"errors\": 0, \"warnings\": 0, \"findings\": []}]\n"},
  };
  for (const Case& c : cases) {
    const TRunResult run = Doc(dir, c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args.back();
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
  }
  // "-" is standard input, and its report names it so.
  const TRunResult piped = Doc(dir, {"check", "-"}, {.input_file = damaged});
  EXPECT_EQ(piped.exit_code, 1);
  EXPECT_EQ(piped.out.rfind("-: offset 112, record 2: error: text record 2 is damaged", 0), 0u)
      << piped.out;
  // A book that cannot be opened is reported on standard output as a finding at offset 0, in the
  // same form as damage inside a book.
  const TRunResult missing = Doc(dir, {"check", dir / "absent.pdb"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.out.find("absent.pdb: offset 0: error: "), std::string::npos);
  EXPECT_NE(missing.out.find("No such file or directory"), std::string::npos) << missing.out;
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"check"}, {"check", "--fix", good}}) {
    const TRunResult run = Doc(dir, wrong);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find("usage: quillmere-doc check [--json] BOOK..."), std::string::npos);
  }
}

// JSON is valid UTF-8: a UTF-8 name passes as it is, and a byte that is no UTF-8 comes as the
// lone surrogate U+DC00 + byte, so a script gets the very name back (Python: surrogateescape).
TEST(CliCheck, JsonNamesEveryFileSoThatItsBytesComeBack) {
  TTempDir dir;
  TPdbFile f;
  f.records = {DocHeaderRecord(1, 1, 4), "text"};
  // Bytes that look like UTF-8 but are not valid are escaped one at a time: a sequence cut short,
  // the overlong C0 AF, and an encoded surrogate. For example 0xF6 gives U+DC00 + 0xF6, which is
  // U+DCF6. Quotes and tabs get their ordinary JSON escapes.
  const struct {
    std::string name;
    std::string json;
  } cases[] = {
      {"b\xC3\xB6k \xE2\x82\xAC \xF0\x9F\x93\x96.pdb",
       "b\xC3\xB6k \xE2\x82\xAC \xF0\x9F\x93\x96.pdb"},
      {"latin1-\xF6.pdb", "latin1-\\udcf6.pdb"},
      {"cut-\xE2\x82.pdb", "cut-\\udce2\\udc82.pdb"},
      {"overlong-\xC0\xAF.pdb", "overlong-\\udcc0\\udcaf.pdb"},
      {"surrogate-\xED\xA0\x80.pdb", "surrogate-\\udced\\udca0\\udc80.pdb"},
      {"quote\"tab\t.pdb", "quote\\\"tab\\t.pdb"},
  };
  for (const auto& c : cases) {
    WriteFixture(dir, c.name, f.Bytes());
    // The bare name works because RunProgram changes into `dir` first, and it keeps the
    // directory's path out of the expected JSON.
    const TRunResult run = Doc(dir, {"check", "--json", c.name});
    EXPECT_EQ(run.exit_code, 0) << c.json;
    EXPECT_EQ(run.out, "[{\"file\": \"" + c.json +
                           "\", \"errors\": 0, \"warnings\": 0, \"findings\": []}]\n");
  }
  // A message holding the name escapes it the same way.
  const TRunResult missing = Doc(dir, {"check", "--json", "gone-\xF6.pdb"});
  EXPECT_NE(missing.out.find("\"message\": \"Cannot open file \\\"gone-\\udcf6.pdb\\\": No such"),
            std::string::npos)
      << missing.out;
}

TEST(CliHelp, TheGeneralHelpListsEveryCommand) {
  TTempDir dir;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {"help"}}) {
    const TRunResult run = Doc(dir, args);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    // Looks for pieces of the text and not the whole, so the wording around them can change
    // without breaking this.
    for (const char* command :
         {"make [--plain]", "--no-bookmark-scan", "text [--peanut-codes]", "info [--code-page N]",
          "check [--json] BOOK...", "users", "install [--user NAME]"})
      EXPECT_NE(run.out.find(command), std::string::npos) << command;
  }
}

// A command's help is its own, on standard output, even where running the command would fail
// (no Palm Desktop in the prefix, operands missing or wrong).
TEST(CliHelp, EachCommandsHelpDescribesThatCommandOnly) {
  TTempDir dir;
  const struct {
    std::vector<std::string> args;
    std::string usage;  // the first line
  } cases[] = {
      {{"make", "--help"},
       "make [--plain] [--title TITLE] [--no-bookmark-scan] [--code-page N] [--raw] [--replace] "
       "INPUT.txt OUTPUT.pdb"},
      {{"make", "a.txt", "-h"},
       "make [--plain] [--title TITLE] [--no-bookmark-scan] [--code-page N] [--raw] [--replace] "
       "INPUT.txt OUTPUT.pdb"},
      {{"text", "-h"}, "text [--peanut-codes] [--code-page N] [--raw] BOOK.pdb [OUTPUT.txt]"},
      {{"info", "--help", "absent.pdb"}, "info [--code-page N] [--raw] BOOK.pdb"},
      {{"users", "--help"}, "users"},
      {{"install", "-h"}, "install [--user NAME] BOOK..."},
      {{"help", "text"}, "text [--peanut-codes] [--code-page N] [--raw] BOOK.pdb [OUTPUT.txt]"},
  };
  // Each ends with " [" so that it matches a command's usage line and not the same word in running
  // text. "users" takes no options and has no such line to look for.
  const char* const synopses[] = {"make [", "text [", "info [", "install ["};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const TRunResult run =
        Doc(dir, c.args, {.input = "", .env = {{"WINEPREFIX", dir / "no-prefix"}}});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "usage: quillmere-doc " + c.usage);
    // Skips the command's own synopsis and requires that the others do not appear.
    for (const char* other : synopses)
      if (c.usage.rfind(other, 0) != 0) {
        EXPECT_EQ(run.out.find(other), std::string::npos) << other;
      }
  }
  // Asking for help must not create the output, the Wine prefix or anything else.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
}

TEST(CliHelp, VersionAndWrongHelpRequests) {
  TTempDir dir;
  const TRunResult version = Doc(dir, {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "quillmere-doc 2.0\n");
  // Help for a command that does not exist is wrong usage: exit code 2, and the message goes to
  // standard error with nothing on standard output.
  const TRunResult unknown = Doc(dir, {"help", "convert"});
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err.substr(0, unknown.err.find('\n')),
            "quillmere-doc: unknown command \"convert\"");
}

TEST(CliUsers, AFailureNamesTheWinePrefixItLookedIn) {
  TTempDir dir;
  // The directory is not created, so the run fails, and the message must repeat the very path
  // taken from the environment.
  const std::string prefix = dir / "prefix";
  const TRunResult run = Doc(dir, {"users"}, {.input = "", .env = {{"WINEPREFIX", prefix}}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "quillmere-doc: The PalmPilot Desktop software is not correctly installed. Looked in "
            "the Wine prefix \"" +
                prefix + "\"; set WINEPREFIX to look in another.\n");
}

// ---- Standard input and output -----------------------------------------------------------------

TEST(CliStreams, ADashIsStandardInputOrOutput) {
  TTempDir dir;
  const std::string text = SampleText(9000);
  const std::string input = WriteFixture(dir, "in.txt", text);
  ASSERT_EQ(Doc(dir, {"make", input, dir / "file.pdb"}).exit_code, 0);
  const std::string book = ReadFileBytes(dir / "file.pdb");
  const std::string display = text::ExpandLineBreaks(text);

  // make: the same records whichever way the text comes and the book goes.
  const TRunResult from_stdin = Doc(dir, {"make", "-", dir / "Piped Book.pdb"}, {.input = text});
  ASSERT_EQ(from_stdin.exit_code, 0) << from_stdin.err;
  // Comparing records leaves the database header out, and that is where the two books differ, in
  // their names.
  EXPECT_EQ(Records(dir / "Piped Book.pdb"), Records(dir / "file.pdb"));
  // With the text on standard input there is no input name to use, so the title comes from the
  // output's file name, without its ".pdb".
  EXPECT_EQ(InfoValue(Doc(dir, {"info", dir / "Piped Book.pdb"}).out, "name"), "Piped Book");

  const TRunResult to_stdout = Doc(dir, {"make", "--title", "T", input, "-"});
  ASSERT_EQ(to_stdout.exit_code, 0) << to_stdout.err;
  EXPECT_EQ(Records(WriteFixture(dir, "caught.pdb", to_stdout.out)), Records(dir / "file.pdb"));
  EXPECT_EQ(InfoValue(Doc(dir, {"info", "-"}, {.input = to_stdout.out}).out, "name"), "T");
  // With both ends on the standard streams there is no file name at all, and the title falls back
  // to "Untitled".
  EXPECT_EQ(
      InfoValue(
          Doc(dir, {"info", "-"}, {.input = Doc(dir, {"make", "-", "-"}, {.input = "x"}).out}).out,
          "name"),
      "Untitled");

  // Markers still become bookmarks on the way from standard input to standard output.
  const TRunResult marked = Doc(dir, {"make", "-", "-"}, {.input = "One\n#Two\n<#>\n"});
  ASSERT_EQ(marked.exit_code, 0) << marked.err;
  // "One" and its CR LF take 5 bytes, so the bookmark stands at 5.
  EXPECT_EQ(BookmarkLines(Doc(dir, {"info", "-"}, {.input = marked.out}).out),
            std::vector<std::string>{"bookmark: 0 5 Two"});

  // text: "-" as the book, as the output, or both.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"text", "-"},
                                               {"text", "-", "-"},
                                               {"text", dir / "file.pdb", "-"}}) {
    // All three runs get the book on standard input, though the last one names a file and must
    // give the same text from there.
    const TRunResult run = Doc(dir, args, {.input = book});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(run.out == display) << args.size();
  }
  ASSERT_EQ(Doc(dir, {"text", "-", dir / "out.txt"}, {.input = book}).exit_code, 0);
  EXPECT_TRUE(ReadFileBytes(dir / "out.txt") == display);
  // The dash must not have been taken for a file name.
  EXPECT_FALSE(std::filesystem::exists(dir / "-"));
}

TEST(CliStreams, BadInputOnStandardInputFailsWithItsMessage) {
  TTempDir dir;
  TPdbFile damaged;
  damaged.records = {DocHeaderRecord(2, 1), std::string("ab\x80\x18", 4)};
  // An empty input and one with a zero byte are reported as "standard input", there being no path
  // to name. The second input is a book that opens and then fails while its text is decoded.
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string err;
  } cases[] = {
      {{"text", "-"},
       "",
       "quillmere-doc: standard input: Not a Palm database or database corrupt\n"},
      {{"text", "-"}, damaged.Bytes(), "quillmere-doc: Error reading Doc file\n"},
      {{"make", "-", dir / "z.pdb"},
       std::string("a\0b", 3),
       "quillmere-doc: Cannot convert standard input: it holds a zero byte, where handheld "
       "readers may stop reading\n"},
  };
  for (const auto& c : cases) {
    const TRunResult run = Doc(dir, c.args, {.input = c.input});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "z.pdb"));
}

// ---- Names in the terminal's encoding ----------------------------------------------------------

TEST(CliCharset, WindowsNamesAreShownInTheTerminalsCharacterSet) {
  // These call the conversion directly, with no program run, so the result does not depend on the
  // locale of the test. A character the target set lacks becomes "?", as é does in KOI8-R, while
  // an unknown character set gives the bytes back unchanged.
  const struct {
    const char* charset;
    std::string name;
    std::string shown;
  } cases[] = {
      {"UTF-8", "Jos\xe9", "Jos\xc3\xa9"},
      {"UTF-8", "\x80 \x9f", "\xe2\x82\xac \xc5\xb8"},
      {"UTF-8",
       "a\x81"
       "b\x9d",
       "a?b?"},  // bytes Windows-1252 leaves undefined
      {"ISO-8859-1", "Jos\xe9", "Jos\xe9"},
      {"ISO-8859-15", "\x80", "\xa4"},
      {"KOI8-R", "Jos\xe9", "Jos?"},
      {"ANSI_X3.4-1968", "Ann \xe9", "Ann ?"},
      {"no such charset", "Jos\xe9", "Jos\xe9"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cli::Cp1252ForCharset(c.name, c.charset), c.shown) << c.charset << " " << c.name;
}

TEST(CliCharset, NamesTypedOnTheTerminalAreTakenBackToWindows1252) {
  // Unlike the display direction, this one does not substitute: a name that cannot be converted
  // exactly gives nullopt, and so does an unknown character set, even for plain ASCII.
  const struct {
    const char* charset;
    std::string typed;
    std::optional<std::string> name;
  } cases[] = {
      {"UTF-8", "Jos\xc3\xa9 \xe2\x82\xac", "Jos\xe9 \x80"},
      {"UTF-8", "Ann", "Ann"},
      {"UTF-8", "\xe6\x97\xa5", std::nullopt},  // not in Windows-1252
      {"UTF-8", "Jos\xe9", std::nullopt},       // not UTF-8
      {"ISO-8859-15", "\xa4", "\x80"},
      {"no such charset", "Ann", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cli::Cp1252FromCharset(c.typed, c.charset), c.name) << c.charset << " " << c.typed;
}

// ---- A peer converter --------------------------------------------------------------------------

TEST(CliPeer, WritesTheSameTextRecordsAsTxt2PdbDoc) {
  if (::access(kTxt2PdbDoc, X_OK) != 0) GTEST_SKIP() << "txt2pdbdoc is not installed";
  TTempDir dir;
  std::string text = SampleText(20000);
  // The lone 0xE9 and the bytes after it are not UTF-8, so our program stores them unconverted,
  // which is needed for the records to match the peer's. The tabs, double blanks and the long run
  // of "@" give the compressor different cases to handle.
  text += "caf\xe9 \x80\x81 ~\x7f tabs\there  two  spaces Acronyms A. B. C. @@@@@@@@@@@@@@";
  const std::string input = WriteFixture(dir, "in.txt", text);
  for (bool compressed : {true, false}) {
    // The peer takes the title as its first operand. For an uncompressed book it is given -c where
    // ours is given --plain.
    std::vector<std::string> peer_args{"Peer", input, dir / "peer.pdb"};
    std::vector<std::string> our_args{"make", input, dir / "ours.pdb"};
    if (!compressed) {
      peer_args.insert(peer_args.begin(), "-c");
      our_args.insert(our_args.begin() + 1, "--plain");
    }
    ASSERT_EQ(RunProgram(dir, kTxt2PdbDoc, peer_args).exit_code, 0);
    ASSERT_EQ(Doc(dir, our_args).exit_code, 0);
    const std::vector<std::string> peer = Records(dir / "peer.pdb");
    const std::vector<std::string> ours = Records(dir / "ours.pdb");
    ASSERT_EQ(peer.size(), ours.size());
    // Starts at 1 because record 0 is the Doc header. Matching compressed records means that both
    // compressors made the same choices, not merely that both can be read.
    for (size_t i = 1; i < peer.size(); ++i)
      EXPECT_TRUE(peer[i] == ours[i]) << "text record " << i << " compressed " << compressed;
    // The header record has 16 bytes, and its last four are left out of the comparison.
    EXPECT_EQ(peer[0].substr(0, 12), ours[0].substr(0, 12)) << "Doc header record";
  }
}

TEST(CliPeer, ReadsABookWrittenByTxt2PdbDoc) {
  if (::access(kTxt2PdbDoc, X_OK) != 0) GTEST_SKIP() << "txt2pdbdoc is not installed";
  TTempDir dir;
  const std::string text = SampleText(9000);
  const std::string input = WriteFixture(dir, "in.txt", text);
  ASSERT_EQ(RunProgram(dir, kTxt2PdbDoc, {"Peer Book", input, dir / "peer.pdb"}).exit_code, 0);
  const TRunResult run = Doc(dir, {"text", dir / "peer.pdb"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(run.out == text::ExpandLineBreaks(text));
  const TRunResult info = Doc(dir, {"info", dir / "peer.pdb"});
  EXPECT_EQ(InfoValue(info.out, "name"), "Peer Book");
  // 9000 bytes fill two records of 4096 and leave 808 for a third.
  EXPECT_EQ(InfoValue(info.out, "text-records"), "3");
  // Its dates count from 1904: made today, not some seventy years ago.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // tm_year counts from 1900.
  EXPECT_EQ(InfoValue(info.out, "created").substr(0, 4), std::to_string(local.tm_year + 1900));
}

// Made once with calibre's ebook-convert (--format doc) from genesis-start.txt. calibre joins
// the lines of a paragraph and drops the indentation, so the words are what must survive.
TEST(CliPeer, ReadsABookWrittenByCalibre) {
  TTempDir dir;
  const std::string fixtures = std::string(QM_SOURCE_DIR) + "/tests/fixtures/";
  const TRunResult run = Doc(dir, {"text", fixtures + "genesis-start-calibre.pdb"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Comparing words ignores where lines break and how much blank space lies between them.
  EXPECT_EQ(Words(run.out), Words(ReadFileBytes(fixtures + "genesis-start.txt")));
  const TRunResult info = Doc(dir, {"info", fixtures + "genesis-start-calibre.pdb"});
  EXPECT_EQ(InfoValue(info.out, "compressed"), "yes");
  EXPECT_EQ(InfoValue(info.out, "text-records"), "3");
}

// Every kind that opens is named by info, written by text, and checked; a refused one fails
// with its reason, never with an empty text and exit 0.
TEST(CliKinds, InfoNamesTheKindAndTextAndCheckAgreeWithIt) {
  TTempDir dir;
  const std::string books = std::string(QM_SOURCE_DIR) + "/tests/fixtures/books/";
  const struct {
    const char* file;
    const char* kind;
    const char* first_line;
  } cases[] = {
      {"ereader-zlib.pdb", "ereader", "Genesis"},
      {"ztxt-stream.pdb", "ztxt", "In the beginning God created the heaven and the earth."},
      {"tealdoc.pdb", "doc", "A TealDoc book."},
      {"mobi.mobi", "mobi", "Genesis"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const TRunResult info = Doc(dir, {"info", books + c.file});
    ASSERT_EQ(info.exit_code, 0) << info.err;
    EXPECT_EQ(InfoValue(info.out, "kind"), c.kind);
    const TRunResult text = Doc(dir, {"text", books + c.file});
    ASSERT_EQ(text.exit_code, 0) << text.err;
    // The text command ends lines with CR LF, so cutting at the first CR gives the first line.
    EXPECT_EQ(text.out.substr(0, text.out.find('\r')), c.first_line);
    EXPECT_EQ(Doc(dir, {"check", books + c.file}).exit_code, 0);
  }
  // Each of these must fail in both commands, and the empty output with a message shows that the
  // reader refused the book and did not take it for one without text.
  for (const char* file :
       {"ereader-drm.pdb", "ereader-count-negative.pdb", "ztxt-truncated.pdb", "mobi-drm.mobi"}) {
    SCOPED_TRACE(file);
    const TRunResult text = Doc(dir, {"text", books + file});
    EXPECT_EQ(text.exit_code, 1);
    EXPECT_EQ(text.out, "");
    EXPECT_NE(text.err, "");
    EXPECT_EQ(Doc(dir, {"check", books + file}).exit_code, 1);
  }
  EXPECT_EQ(InfoValue(Doc(dir, {"info", books + "mobi.mobi"}).out, "name"), "The First Book");
  // A Mobipocket book's text comes in the code page it was put in, unless one is asked for.
  EXPECT_EQ(Doc(dir, {"text", books + "mobi-cyrillic.mobi"}).out,
            "Вначале сотворил Бог небо и землю.\r\nЗемля же была безвидна и пуста.\r\n");
  EXPECT_EQ(InfoValue(Doc(dir, {"info", books + "mobi-cyrillic.mobi"}).out, "code-page"), "1251");
  // Four bytes are the first two Cyrillic letters in UTF-8. Reading the book in 1252 must give
  // something else, which shows that the option overrides the book's own code page.
  EXPECT_NE(
      Doc(dir, {"text", "--code-page", "1252", books + "mobi-cyrillic.mobi"}).out.substr(0, 4),
      "Вн");
  // A note is no problem: the book passes, and JSON names the note's kind.
  const TRunResult json = Doc(dir, {"check", "--json", books + "tealdoc.pdb"});
  EXPECT_EQ(json.exit_code, 0);
  EXPECT_NE(json.out.find("\"errors\": 0, \"warnings\": 0"), std::string::npos) << json.out;
  // Offset 64 is the creator field of the database header, which belongs to no record, so the
  // record number is 0.
  EXPECT_NE(json.out.find("{\"severity\": \"note\", \"offset\": 64, \"record\": 0"),
            std::string::npos)
      << json.out;
}

}  // namespace
