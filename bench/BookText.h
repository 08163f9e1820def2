#pragma once
// The book the benchmarks work on, as stored text (LF line breaks): the file named by
// QUILLMERE_BENCH_TEXT, else the King James Bible as the `bible` program prints it, else
// generated prose of the same size when neither is at hand.
#include <string>
#include <string_view>
#include <vector>

namespace qm::bench {

const std::string& BookText();

// Where the text came from, for the benchmark's context line.
const std::string& BookSource();

// The book cut into record-sized pieces, as saving does.
std::vector<std::string_view> BookPieces();

}  // namespace qm::bench
