/*
 * Settles on one text for the whole run and serves it whole, by name or in pieces. TheBook tries
 * its sources in turn and takes the first non-empty result, so an empty string is how a source
 * says it has nothing. The accessors all read that one static book, which kBookLoaded forces into
 * being during static initialization.
 */
#include "bench/BookText.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "ebook/DocCodec.h"
#include "util/SafeFile.h"

namespace qm::bench {
namespace {

constexpr size_t kBibleSize = 4'300'000;

std::string FromEnvironment() {
  const char* path = std::getenv("QUILLMERE_BENCH_TEXT");
  if (!path || !*path) return {};
  return ReadFileBytes(path);
}

std::string FromBibleProgram() {
  const std::filesystem::path temp =
      std::filesystem::temp_directory_path() / ("quillmere-bench-" + std::to_string(getpid()));
  const std::string command = "bible -l 72 'Gen1:1-Rev22:21' > '" + temp.string() + "' 2>/dev/null";
  std::string text;
  // A missing program makes the shell return nonzero, which leaves the text empty and lets TheBook
  // move on.
  if (std::system(command.c_str()) == 0) {
    try {
      text = ReadFileBytes(temp.string());
    } catch (const std::exception&) {
      text.clear();
    }
  }
  // Needed after a failure too: the shell creates the redirect's target before it runs the
  // command.
  std::error_code ignored;
  std::filesystem::remove(temp, ignored);
  return text;
}

// Lines of words drawn with English-like frequencies, so the codec meets repeats at every
// distance as it does in a real book.
std::string Generated() {
  static const char* const words[] = {
      "the",  "and",  "of",    "to",    "that", "in",     "he",   "shall", "unto",   "for",
      "i",    "his",  "a",     "lord",  "they", "be",     "is",   "him",   "not",    "them",
      "it",   "with", "all",   "thou",  "thy",  "was",    "god",  "which", "my",     "me",
      "said", "but",  "ye",    "their", "have", "will",   "thee", "from",  "as",     "are",
      "when", "this", "out",   "were",  "upon", "man",    "by",   "you",   "israel", "king",
      "son",  "up",   "there", "hath",  "then", "people", "came", "had",   "house",  "into"};
  constexpr size_t kWords = sizeof words / sizeof words[0];
  // The fixed seed gives the same text on every run of a build, so timings stay comparable.
  std::mt19937 rng(42);
  // Index 0 comes up with chance 0.08 and each later one 0.92 times as often; the modulo wraps
  // index 60 back to "the".
  std::geometric_distribution<size_t> pick(0.08);
  std::string text;
  text.reserve(kBibleSize + 100);
  size_t line = 0;
  while (text.size() < kBibleSize) {
    const std::string_view word = words[pick(rng) % kWords];
    // The 1 is the joining space: at 68 characters "the" still fits, making 72; at 69 it starts a
    // new line.
    if (line + word.size() + 1 > 72) {
      text += '\n';
      line = 0;
    } else if (line != 0) {
      text += ' ';
      ++line;
    }
    text += word;
    line += word.size();
  }
  text += '\n';
  return text;
}

struct TBook {
  std::string text;
  std::string source;
};

const TBook& TheBook() {
  static const TBook book = [] {
    TBook b;
    if (b.text = FromEnvironment(); !b.text.empty()) {
      b.source = std::getenv("QUILLMERE_BENCH_TEXT");
    } else if (b.text = FromBibleProgram(); !b.text.empty()) {
      b.source = "King James Bible (bible -l 72)";
    } else {
      b.text = Generated();
      b.source = "generated text";
    }
    benchmark::AddCustomContext("book", b.source + ", " + std::to_string(b.text.size()) + " bytes");
    return b;
  }();
  return book;
}

// Loaded before the benchmarks start, so that the context printed first names the book.
[[maybe_unused]] const bool kBookLoaded = (TheBook(), true);

}  // namespace

const std::string& BookText() {
  return TheBook().text;
}
const std::string& BookSource() {
  return TheBook().source;
}

std::vector<std::string_view> BookPieces() {
  // The pieces are views into the static book, so they stay valid after return; the last may be
  // shorter.
  const std::string_view text = BookText();
  std::vector<std::string_view> pieces;
  for (size_t at = 0; at < text.size(); at += kDocRecordSize)
    pieces.push_back(text.substr(at, kDocRecordSize));
  return pieces;
}

}  // namespace qm::bench
