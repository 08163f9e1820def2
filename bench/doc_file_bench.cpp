// Whole-book conversions through the Doc file object, file writes included.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>

#include "bench/BookText.h"
#include "ebook/DocFile.h"
#include "ebook/TextConvert.h"
#include "util/ByteReader.h"
#include "util/SafeFile.h"

namespace qm::bench {
namespace {

// A scratch e-book path, removed when the benchmark ends.
class TScratchBook {
 public:
  TScratchBook()
      : path_(std::filesystem::temp_directory_path() /
              ("quillmere-bench-" + std::to_string(getpid()) + ".pdb")) {}
  ~TScratchBook() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

void SaveBook(const std::string& path, const std::string& display, bool compressed) {
  auto doc = TDocFile::CreateNew(path, "Bench", compressed);
  doc->SaveText(display);
}

void BM_SaveText(benchmark::State& state) {
  const bool compressed = state.range(0) != 0;
  const std::string display = text::ExpandLineBreaks(BookText());
  TScratchBook book;
  for (auto _ : state) SaveBook(book.path(), display, compressed);
  state.SetBytesProcessed(state.iterations() * display.size());
  state.SetLabel(compressed ? "compressed" : "plain");
}
BENCHMARK(BM_SaveText)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opens the book at `path` and reads its display text, as the window does, in every iteration.
void OpenAndRead(benchmark::State& state, const std::string& path, size_t display_size) {
  for (auto _ : state) {
    auto doc = TDocFile::CreateFromFile(path);
    const std::string text = doc->ReadText();
    if (text.size() != display_size) state.SkipWithError("text read back differs");
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * display_size);
}

void BM_ReadText(benchmark::State& state) {
  const bool compressed = state.range(0) != 0;
  const std::string display = text::ExpandLineBreaks(BookText());
  TScratchBook book;
  SaveBook(book.path(), display, compressed);
  OpenAndRead(state, book.path(), display.size());
  state.SetLabel(compressed ? "compressed" : "plain");
}
BENCHMARK(BM_ReadText)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reads the book's display text in pieces with `read(doc, count)`, which hands each piece's
// size to `count`; none of them is kept.
template <typename Read>
void ReadPieces(benchmark::State& state, Read read) {
  const bool compressed = state.range(0) != 0;
  const std::string display = text::ExpandLineBreaks(BookText());
  TScratchBook book;
  SaveBook(book.path(), display, compressed);
  for (auto _ : state) {
    auto doc = TDocFile::CreateFromFile(book.path());
    size_t size = 0;
    read(*doc, [&](std::string_view piece) {
      size += piece.size();
      benchmark::DoNotOptimize(piece.data());
    });
    if (size != display.size()) state.SkipWithError("text read back differs");
  }
  state.SetBytesProcessed(state.iterations() * display.size());
  state.SetLabel(compressed ? "compressed" : "plain");
}

// Pieces of display text of about 128 KiB.
void BM_ReadTextChunks(benchmark::State& state) {
  ReadPieces(state, [](const TDocFile& doc, const auto& count) { doc.ReadTextChunks(count); });
}
BENCHMARK(BM_ReadTextChunks)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The text command's path: the converter's blocks, each with its ASCII test.
void BM_ReadTextBlocks(benchmark::State& state) {
  ReadPieces(state, [](const TDocFile& doc, const auto& count) {
    doc.ReadTextBlocks(
        [&](std::string_view piece, bool ascii) {
          benchmark::DoNotOptimize(ascii);
          count(piece);
        },
        kLargeWriteSize);
  });
}
BENCHMARK(BM_ReadTextBlocks)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Other kinds, written here as their makers write them ------------------------------------

// A Palm database of `records` with type and creator `type_creator`.
std::string PalmFile(std::string_view type_creator, const std::vector<std::string>& records) {
  std::string out = "Bench";
  out.resize(60, '\0');
  out.append(type_creator);
  out.append(8, '\0');
  PutU16BE(out, static_cast<uint16_t>(records.size()));
  uint32_t offset = static_cast<uint32_t>(78 + 8 * records.size());
  for (const std::string& r : records) {
    PutU32BE(out, offset);
    PutU32BE(out, 0);
    offset += static_cast<uint32_t>(r.size());
  }
  for (const std::string& r : records) out += r;
  return out;
}

// The text in 8192-byte pieces cut at a space, each zlib-compressed, behind a 132-byte header
// of compression 10: an eReader book as calibre writes one.
std::string EReaderBook(std::string_view text) {
  std::vector<std::string> records(1);
  for (size_t at = 0; at < text.size();) {
    size_t end = std::min(text.size(), at + 8192);
    if (end < text.size()) {
      const size_t space = text.rfind(' ', end);
      if (space != std::string_view::npos && space > at) end = space;
    }
    uLongf size = compressBound(end - at);
    std::string record(size, '\0');
    compress(reinterpret_cast<Bytef*>(record.data()), &size,
             reinterpret_cast<const Bytef*>(text.data() + at), end - at);
    record.resize(size);
    records.push_back(std::move(record));
    at = end;
  }
  std::string& header = records[0];
  PutU16BE(header, 10);
  header.resize(12, '\0');
  PutU16BE(header, static_cast<uint16_t>(records.size()));  // first non-text record
  header.resize(132, '\0');
  return PalmFile("PNRdPPrs", records);
}

// One zlib stream, fully flushed every 8192 bytes of text when `random_access`, behind the
// 32-byte header: a zTXT book as makeztxt writes one.
std::string ZTextBook(std::string_view text, bool random_access) {
  constexpr size_t kPiece = 8192;
  z_stream z{};
  deflateInit(&z, Z_DEFAULT_COMPRESSION);
  std::string stream(deflateBound(&z, text.size()) + text.size() / kPiece * 16 + 64, '\0');
  std::vector<size_t> ends;
  z.next_out = reinterpret_cast<Bytef*>(stream.data());
  z.avail_out = static_cast<uInt>(stream.size());
  for (size_t at = 0; at < text.size(); at += kPiece) {
    const size_t end = std::min(text.size(), at + kPiece);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data() + at));
    z.avail_in = static_cast<uInt>(end - at);
    deflate(&z, end == text.size() ? Z_FINISH : random_access ? Z_FULL_FLUSH : Z_NO_FLUSH);
    ends.push_back(stream.size() - z.avail_out);
  }
  deflateEnd(&z);
  stream.resize(ends.back());
  std::vector<std::string> records(1);
  if (random_access) {
    for (size_t k = 0, from = 0; k < ends.size(); from = ends[k++])
      records.push_back(stream.substr(from, ends[k] - from));
  } else {
    for (size_t at = 0; at < stream.size(); at += kPiece)
      records.push_back(stream.substr(at, kPiece));
  }
  std::string& header = records[0];
  PutU16BE(header, 0x012C);
  PutU16BE(header, static_cast<uint16_t>(records.size() - 1));
  PutU32BE(header, static_cast<uint32_t>(text.size()));
  PutU16BE(header, kPiece);
  header.resize(18, '\0');
  header += static_cast<char>(random_access ? 1 : 0);
  header.resize(32, '\0');
  return PalmFile("zTXTGPlm", records);
}

// Opening a book of another kind and reading its text, as the window does; Arg(0) is the
// compressed Doc book the others are held to.
void BM_OpenKind(benchmark::State& state) {
  const std::string display = text::ExpandLineBreaks(BookText());
  TScratchBook book;
  const char* label = "doc";
  switch (state.range(0)) {
    case 0:
      SaveBook(book.path(), display, true);
      break;
    case 1:
      WriteFileAtomically(book.path(), EReaderBook(BookText()), false);
      label = "ereader-zlib";
      break;
    case 2:
      WriteFileAtomically(book.path(), ZTextBook(BookText(), true), false);
      label = "ztxt-random-access";
      break;
    default:
      WriteFileAtomically(book.path(), ZTextBook(BookText(), false), false);
      label = "ztxt-one-stream";
      break;
  }
  OpenAndRead(state, book.path(), display.size());
  state.SetLabel(label);
}
BENCHMARK(BM_OpenKind)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qm::bench
