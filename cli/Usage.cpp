/*
 * Builds the texts the command-line tool prints about itself: the full help, one command's help,
 * the version line, and the messages for wrong usage and for failures. One table pairs a command's
 * name with its synopsis and description, and both help functions read from it, so the two cannot
 * disagree about a command. Shared notes on streams, code pages, exit status and output files
 * follow the descriptions. The functions just return strings; printing them and choosing the exit
 * status is left to the caller.
 */
#include "cli/Usage.h"

#ifndef QM_VERSION
// A fallback for builds that do not define the version themselves. Any definition has to be a
// string literal, since VersionText joins it to its neighbours as one.
#define QM_VERSION "2.0"
#endif

namespace qm::cli {

// The synopses leave out the program's name because their users lead in differently: the list
// indents them by two blanks, while a usage line puts "usage: quillmere-doc " in front. The
// header's extern declarations give these const arrays external linkage, so the include above must
// stay.
const char kMakeSynopsis[] =
    "make [--plain] [--title TITLE] [--no-bookmark-scan] [--code-page N] [--raw] [--replace] "
    "INPUT.txt OUTPUT.pdb";
const char kTextSynopsis[] = "text [--peanut-codes] [--code-page N] [--raw] BOOK.pdb [OUTPUT.txt]";
const char kInfoSynopsis[] = "info [--code-page N] [--raw] BOOK.pdb";
const char kCheckSynopsis[] = "check [--json] BOOK...";
const char kUsersSynopsis[] = "users";
const char kInstallSynopsis[] = "install [--user NAME] BOOK...";

// Ends in a blank, so a message can be joined on directly.
const char kMessagePrefix[] = "quillmere-doc: ";

namespace {

// CommandHelpText depends on the layout of Description: each line starts with six blanks, which it
// cuts off, and ends in a newline, the last one too. Without that last newline its loop would not
// advance and would run forever.
struct TCommandText {
  const char* Name;
  const char* Synopsis;
  const char* Description;  // lines indented by six blanks
};

// HelpText lists the commands in the order of this table. A new command also needs a look at
// ReadsStreams, at the output note in CommandHelpText and at the command list in UsageText, which
// are kept by hand.
const TCommandText kCommandTexts[] = {
    {"make", kMakeSynopsis,
     "      Saves INPUT's text as a Doc e-book, compressed unless --plain is given.\n"
     "      Line breaks may be LF, CR or CR LF; the e-book stores each as one LF.\n"
     "      The title defaults to INPUT's file name, extension included (reading\n"
     "      standard input, to OUTPUT's name without its extension); titles are cut\n"
     "      to 31 characters. A text holding a zero byte is refused, since handheld\n"
     "      readers may stop reading at one, and so is one longer than an e-book\n"
     "      holds (65,535 records). OUTPUT may not be INPUT itself. UTF-8 input (and\n"
     "      the title) is converted into the code page; a character it cannot hold\n"
     "      stops the run, unless --replace writes \"?\" for it. Input that is not\n"
     "      UTF-8, or any input with --raw, is taken as bytes of the code page as\n"
     "      they are.\n"},
    {"text", kTextSynopsis,
     "      Writes the text of an e-book (Doc of any creator, Peanut Press, eReader,\n"
     "      zTXT or Mobipocket, told apart by their bytes), with CR LF line breaks,\n"
     "      to OUTPUT, or to standard output when OUTPUT is not given, in UTF-8, or\n"
     "      as the bytes the book holds with --raw. Peanut Press and eReader\n"
     "      formatting codes are removed unless --peanut-codes is given; a\n"
     "      Mobipocket book's markup and images always are. A book protected by DRM\n"
     "      is refused. OUTPUT may not be BOOK itself.\n"},
    {"info", kInfoSynopsis,
     "      Prints one \"key: value\" line for each header and Doc field (\"kind\" is\n"
     "      doc, peanut, ereader, ztxt or mobi), then\n"
     "      \"record: NUMBER OFFSET SIZE\" for every record and\n"
     "      \"bookmark: INDEX POSITION NAME\" for every bookmark. Dates are local\n"
     "      time as YYYY-MM-DD HH:MM:SS; a bookmark's position counts a line break\n"
     "      as two characters, as the text command's output does. \"code-page\" says\n"
     "      which code page the names are read in (shown in UTF-8, or as stored\n"
     "      with --raw).\n"},
    {"check", kCheckSynopsis,
     "      Reads each book tolerantly and prints one line per finding: its offset\n"
     "      in the file, \"error\" for what stops this program or common readers\n"
     "      from opening the book, \"warning\" for what is read here but may trip\n"
     "      other readers, \"note\" for how the book is read, and what it means, in\n"
     "      the order of their offsets; each kind is held to its own rules. Exits 1\n"
     "      when a book has an error.\n"
     "      --json prints the findings as a JSON array, one object per book, in\n"
     "      UTF-8: a byte of a name that is no UTF-8 comes as \\uDCXX (XX the\n"
     "      byte). BOOK \"-\" is the book standard input holds.\n"},
    {"users", kUsersSynopsis,
     "      Lists the Palm Desktop users of the Wine prefix ($WINEPREFIX, else\n"
     "      ~/.wine), one \"user: INDEX ID NAME FOLDER\" line each, tab-separated;\n"
     "      the user who synchronised last has a \"*\" before the index.\n"},
    {"install", kInstallSynopsis,
     "      Queues e-books for a Palm Desktop user's next HotSync (by default the\n"
     "      user who synchronised last). NAME is spelled as users shows it.\n"},
};

const char kStreamsNote[] =
    "For make, text and info, \"-\" as INPUT, BOOK or OUTPUT means standard input\n"
    "or standard output.\n";

const char kCodePageNote[] =
    "--code-page N names the code page of the e-book's bytes: 1252 (the default,\n"
    "Western European), 1250 (Central European), 1251 (Cyrillic), 1253 (Greek),\n"
    "1254 (Turkish), 1257 (Baltic), 932 (Japanese), 936 (Simplified Chinese),\n"
    "949 (Korean) or 950 (Traditional Chinese).\n";

const char kExitNote[] =
    "A failure prints its message on standard error and exits 1; wrong usage exits 2.\n";

const char kOutputNote[] =
    "An OUTPUT file is written whole or not at all: a failed run leaves it as it was.\n";

// Picks the commands whose help gets both the stream note and the code page note; these three are
// also the ones with --code-page in their synopsis. The check command takes "-" too, but its own
// description says so.
bool ReadsStreams(const std::string& command) {
  return command == "make" || command == "text" || command == "info";
}

// Relies on Description ending in a newline to keep the next synopsis on a line of its own.
void AppendCommand(std::string& text, const TCommandText& command) {
  text += "  ";
  text += command.Synopsis;
  text += '\n';
  text += command.Description;
}

}  // namespace

std::string HelpText() {
  std::string text =
      "usage: quillmere-doc COMMAND [OPTIONS] ARGUMENTS\n"
      "       quillmere-doc COMMAND --help\n"
      "       quillmere-doc --version\n"
      "\n"
      "Converts between text files and Palm Doc e-books (.pdb, .prc).\n"
      "\n";
  for (const TCommandText& command : kCommandTexts) AppendCommand(text, command);
  text += '\n';
  text += kStreamsNote;
  text += kCodePageNote;
  text += kExitNote;
  text += kOutputNote;
  return text;
}

// The name must match exactly, case included. A known command's text is never empty, so the caller
// can take an empty result as "no such command".
std::string CommandHelpText(const std::string& name) {
  for (const TCommandText& command : kCommandTexts) {
    if (name != command.Name) continue;
    std::string text = std::string("usage: quillmere-doc ") + command.Synopsis + "\n\n";
    // The description without the list's indentation.
    for (size_t at = 0; command.Description[at];) {
      // This holds the whole rest of the description, not one line; the search below finds where
      // its first line ends.
      const std::string line(command.Description + at);
      const size_t end = line.find('\n');
      // Drops the six blanks and keeps the newline. For "      Lists\n" the newline is at 11, so
      // 11 - 6 + 1 = 6 characters from position 6 give "Lists\n", and the next line starts 12
      // further on.
      text += line.substr(6, end - 6 + 1);
      at += end + 1;
    }
    text += '\n';
    if (ReadsStreams(name)) text += kStreamsNote;
    if (ReadsStreams(name)) text += kCodePageNote;
    text += kExitNote;
    // These are the two commands with an OUTPUT argument.
    if (name == "make" || name == "text") text += kOutputNote;
    return text;
  }
  return {};
}

std::string VersionText() {
  return "quillmere-doc " QM_VERSION "\n";
}

// With a null synopsis, as when no valid command was named, the second line lists the commands
// instead.
std::string UsageText(const std::string& problem, const char* synopsis) {
  std::string text = kMessagePrefix + problem + "\n";
  if (synopsis)
    text += std::string("usage: quillmere-doc ") + synopsis + "\n";
  else
    text += "usage: quillmere-doc make|text|info|check|users|install ... (see --help)\n";
  return text;
}

std::string FailureText(const std::string& message) {
  return kMessagePrefix + message + "\n";
}

}  // namespace qm::cli
