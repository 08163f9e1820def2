#include "cli/Usage.h"

namespace qm::cli {

const char kMakeSynopsis[] =
    "make [--plain] [--title TITLE] [--no-bookmark-scan] INPUT.txt OUTPUT.pdb";
const char kTextSynopsis[] = "text [--peanut-codes] BOOK.pdb [OUTPUT.txt]";
const char kInfoSynopsis[] = "info BOOK.pdb";

std::string HelpText() {
  return std::string(
             "usage: quillmere-doc COMMAND [OPTIONS] ARGUMENTS\n"
             "\n"
             "Converts between text files and Palm Doc e-books (.pdb, .prc).\n"
             "\n"
             "  ") +
         kMakeSynopsis +
         "\n"
         "      Saves INPUT's text as a Doc e-book, compressed unless --plain is given.\n"
         "      Line breaks may be LF, CR or CR LF; the e-book stores each as one LF.\n"
         "      The title defaults to INPUT's file name, extension included; titles\n"
         "      are cut to 31 characters. A text holding a zero byte is refused, since\n"
         "      handheld readers may stop reading at one.\n"
         "      When the last line is a marker between angle brackets, such as <#>,\n"
         "      each earlier line's first marker becomes a bookmark named after the\n"
         "      (up to 16) characters that follow it, and the markers and that last\n"
         "      line leave the text; --no-bookmark-scan keeps them as text.\n"
         "  " +
         kTextSynopsis +
         "\n"
         "      Writes the text of a Doc or Peanut Press e-book, with CR LF line breaks,\n"
         "      to OUTPUT, or to standard output when OUTPUT is not given. Peanut Press\n"
         "      formatting codes are removed unless --peanut-codes is given.\n"
         "  " +
         kInfoSynopsis +
         "\n"
         "      Prints one \"key: value\" line for each header and Doc field, then\n"
         "      \"record: NUMBER OFFSET SIZE\" for every record and\n"
         "      \"bookmark: INDEX POSITION NAME\" for every bookmark. Dates are local\n"
         "      time as YYYY-MM-DD HH:MM:SS; a bookmark's position counts a line break\n"
         "      as two characters, as the text command's output does.\n"
         "  users\n"
         "      Lists the Palm Desktop users.\n"
         "  install [--user NAME] BOOK...\n"
         "      Queues e-books for a Palm Desktop user's next HotSync (by default the\n"
         "      user who synchronised last).\n"
         "\n"
         "A failure prints its message on standard error and exits 1; wrong usage exits 2.\n"
         "An OUTPUT file is written whole or not at all: a failed run leaves it as it was.\n";
}

std::string UsageText(const std::string& problem, const char* synopsis) {
  std::string text = "quillmere-doc: " + problem + "\n";
  if (synopsis)
    text += std::string("usage: quillmere-doc ") + synopsis + "\n";
  else
    text += "usage: quillmere-doc make|text|info|users|install ... (see --help)\n";
  return text;
}

}  // namespace qm::cli
