#include "ebook/DocCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ebook/DocDecoders.h"
#include "util/Exception.h"

namespace qm {
namespace {

constexpr size_t kMaxCopy = 10;

uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Length of the common prefix of a and b, at most `cap` (<= 10); `wide` when eight bytes may be
// loaded at both.
size_t CommonPrefix(const uint8_t* a, const uint8_t* b, size_t cap, bool wide) {
  size_t n = 0;
  if (std::endian::native == std::endian::little && wide) {
    const uint64_t diff = Load64(a) ^ Load64(b);
    if (diff != 0) return std::min<size_t>(std::countr_zero(diff) / 8, cap);
    n = 8;
  }
  while (n < cap && a[n] == b[n]) ++n;
  return std::min(n, cap);
}

struct TCopy {
  size_t distance = 0;
  size_t length = 0;
};

// Every position of a piece, linked into one chain per hash of the three bytes starting there.
// Only a position on the head's chain can start a copy for it, so the search skips most of the
// window. The chains hold positions in increasing order: walked from the oldest, the first
// candidate to reach a length is the leftmost one, which is the one the format's encoders take.
class TPrefixIndex {
 public:
  explicit TPrefixIndex(std::string_view piece)
      : bytes_(reinterpret_cast<const uint8_t*>(piece.data())),
        size_(piece.size()),
        indexed_(size_ >= kDocMinCopy ? size_ - kDocMinCopy + 1 : 0) {
    StartChains();
    const size_t loadable = size_ >= 4 ? size_ - 3 : 0;  // four bytes from each
    size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
      // Two positions an iteration: the body is so short that the loop's own counting and
      // branching would otherwise cost about as much as the appends.
      for (; i + 1 < loadable; i += 2) {
        Append(i, GroupOf(Load32(bytes_ + i)));
        Append(i + 1, GroupOf(Load32(bytes_ + i + 1)));
      }
    }
    for (; i < indexed_; ++i) Append(i, Group(i));
  }

  // The copy the greedy rule takes at `head`: the longest prefix of the rest, up to `cap`,
  // occurring at a position of the window, the leftmost among equally long ones.
  TCopy FindCopy(size_t head, size_t cap) {
    if (cap < kDocMinCopy) return {};
    // Heads only move forward, so a position that left the window never comes back: the chain's
    // start is advanced past it for good and later heads do not walk over it again. The chain
    // holds `head` itself, so the walk needs no end test of its own; most heads of a text meet
    // it first and have no copy. A cap of three or more means the head has three bytes, so it
    // was indexed.
    uint16_t& start = next_[kDocRecordSize + group_[head]];
    if (start == head) return {};
    const size_t oldest = head > kDocCopyWindow ? head - kDocCopyWindow : 0;

    const uint8_t* here = bytes_ + head;
    size_t best_length = kDocMinCopy - 1;
    size_t best_position = 0;
#if defined(__SSE2__)
    if (head + 16 <= size_) {
      // On text most candidates share two or three bytes with the head in no pattern a
      // predictor can learn, so each is measured whole, sixteen bytes at once, and the best
      // kept by conditional moves. The bit at `cap` ends every count there. The positions that
      // left the window, the chain's first ones, are walked over in the same loop and count as
      // no copy: how many there are follows no pattern, so a loop of their own ended in a
      // second mispredicted branch.
      const __m128i mine = _mm_loadu_si128(reinterpret_cast<const __m128i*>(here));
      const unsigned stop = 1u << cap;
      size_t first = start;  // the first position still in the window
      for (size_t q = start; q < head && best_length < cap;) {
        const __m128i theirs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes_ + q));
        const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(mine, theirs)));
        const size_t next = next_[q];
        const size_t old = q < oldest;
        const auto length = static_cast<size_t>(std::countr_zero(~same | stop)) & (old - 1);
        first = old ? next : first;
        const bool longer = length > best_length;
        best_length = longer ? length : best_length;
        best_position = longer ? q : best_position;
        q = next;
      }
      start = static_cast<uint16_t>(first);
      if (best_length < kDocMinCopy) return {};
      return {head - best_position, best_length};
    }
#endif
    while (start < oldest) start = next_[start];
    const bool wide = head + 8 <= size_;
    for (size_t q = start; q < head; q = next_[q]) {
      const uint8_t* there = bytes_ + q;
      if (there[best_length] != here[best_length]) continue;
      const size_t length = CommonPrefix(there, here, cap, wide);
      if (length > best_length) {
        best_length = length;
        best_position = q;
        if (length == cap) break;
      }
    }
    if (best_length < kDocMinCopy) return {};
    return {head - best_position, best_length};
  }

 private:
  static constexpr int kHashBits = 13;
  static constexpr size_t kGroups = size_t{1} << kHashBits;

  // Each chain's last link starts as its own slot above the positions in `next_`, so Append
  // treats an empty chain like any other and needs no test. With 8192 chains for a piece of at
  // most 4096 bytes this set-up is a visible share of a record's time, hence eight slots a store.
  void StartChains() {
#if defined(__SSE2__)
    const __m128i step = _mm_set1_epi16(8);
    __m128i links = _mm_add_epi16(_mm_set1_epi16(static_cast<short>(kDocRecordSize)),
                                  _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
    for (size_t g = 0; g < kGroups; g += 8, links = _mm_add_epi16(links, step))
      _mm_storeu_si128(reinterpret_cast<__m128i*>(&last_[g]), links);
#else
    for (size_t g = 0; g < kGroups; ++g) last_[g] = static_cast<uint16_t>(kDocRecordSize + g);
#endif
  }

  // The hash of the three bytes at `i`. Where four bytes can be loaded at once they are; the
  // fourth does not change the hash, because it lands in the top byte of the key and the
  // multiplier's low byte is zero, which pushes it out of the 32-bit product.
  size_t Group(size_t i) const {
    uint32_t key;
    if (std::endian::native == std::endian::little && i + 4 <= size_) {
      key = Load32(bytes_ + i);
    } else {
      key = uint32_t{bytes_[i]} | uint32_t{bytes_[i + 1]} << 8 | uint32_t{bytes_[i + 2]} << 16;
    }
    return GroupOf(key);
  }

  static size_t GroupOf(uint32_t key) {
    return (key * (2654435761u << 8)) >> (32 - kHashBits);
  }

  void Append(size_t i, size_t group) {
    group_[i] = static_cast<uint16_t>(group);
    next_[last_[group]] = static_cast<uint16_t>(i);
    last_[group] = static_cast<uint16_t>(i);
  }

  const uint8_t* bytes_;
  size_t size_;
  size_t indexed_;  // positions that have three bytes to hash
  // next_[i]: the position after i on its chain; next_[kDocRecordSize + g]: chain g's first.
  std::array<uint16_t, kDocRecordSize + kGroups> next_;
  std::array<uint16_t, kGroups> last_;  // each chain's last link, its own slot while empty
  // Each position's chain, kept from the building so that a head's search starts with one load
  // rather than a hash on its path from the head before.
  std::array<uint16_t, kDocRecordSize> group_;
};

// Two bytes for an escaped byte are the most any input byte takes.
using TTokenBuffer = std::array<char, 2 * kDocRecordSize + 1>;

// Writes tokens in their final form: a space waits to pair with the next letter, and escaped
// bytes in a row share one literal run of up to eight. The buffer lies outside the writer, so
// that its cursor can stay in a register rather than be reloaded after every byte stored.
class TTokenWriter {
 public:
  explicit TTokenWriter(TTokenBuffer& buffer) : begin_(buffer.data()), next_(begin_) {}

  void Byte(uint8_t c) {
    if (space_pending_) {
      space_pending_ = false;
      if (c >= 0x40 && c <= 0x7F) return Put(c ^ 0x80);
      Put(' ');
      return Plain(c);
    }
    if (c == ' ') {
      space_pending_ = true;
      return;
    }
    Plain(c);
  }

  void BackReference(size_t distance, size_t length) {
    FlushSpace();
    const size_t w = distance << 3 | (length - kDocMinCopy);
    Put(static_cast<uint8_t>(0x80 | w >> 8));
    Put(static_cast<uint8_t>(w & 0xFF));
  }

  std::string Finish() {
    FlushSpace();
    return std::string(begin_, next_);
  }

 private:
  static constexpr uint8_t kMaxRun = 8;

  // A zero byte is escaped so that it survives: written plain it would decode as a space.
  void Plain(uint8_t c) {
    if (c >= 0x09 && c <= 0x7F) return Put(c);
    if (run_ != nullptr && *run_ < kMaxRun) {
      ++*run_;
    } else {
      run_ = next_;
      *next_++ = 1;
    }
    *next_++ = static_cast<char>(c);
  }

  void FlushSpace() {
    if (!space_pending_) return;
    space_pending_ = false;
    Put(' ');
  }

  void Put(uint8_t c) {
    run_ = nullptr;
    *next_++ = static_cast<char>(c);
  }

  char* begin_;
  char* next_;
  char* run_ = nullptr;  // the count of the literal run just written, if it was one
  bool space_pending_ = false;
};

}  // namespace

std::string CompressRecord(std::string_view piece) {
  if (piece.size() > kDocRecordSize)
    throw Exception("A text record holds at most 4096 bytes, not " + std::to_string(piece.size()));
  const size_t n = piece.size();
  TPrefixIndex index(piece);
  TTokenBuffer buffer;
  TTokenWriter writer(buffer);
  size_t head = 0;
  while (head < n) {
    // A copy never takes the piece's last byte: the established encoders cut their match test
    // there, and the records must come out as theirs do, byte for byte.
    const size_t cap = std::min(kMaxCopy, n - 1 - head);
    const TCopy copy = index.FindCopy(head, cap);
    if (copy.length != 0) {
      writer.BackReference(copy.distance, copy.length);
      head += copy.length;
    } else {
      writer.Byte(static_cast<uint8_t>(piece[head]));
      ++head;
    }
  }
  return writer.Finish();
}

bool DecodeRecordInto(std::string_view record, size_t capacity_hint, std::string& out) {
  return doc_decoders::WideDecoderRuns()
             ? doc_decoders::wide::DecodeRecordInto(record, capacity_hint, out)
             : doc_decoders::portable::DecodeRecordInto(record, capacity_hint, out);
}

TRecordMeasure MeasureRecord(std::string_view record) {
  return doc_decoders::WideDecoderRuns() ? doc_decoders::wide::MeasureRecord(record)
                                         : doc_decoders::portable::MeasureRecord(record);
}

namespace doc_decoders {

std::array<TDecoderBuild, 2> DecoderBuilds() {
  return {TDecoderBuild{"Portable", portable::DecodeRecordInto, portable::MeasureRecord, true},
          TDecoderBuild{"Wide", wide::DecodeRecordInto, wide::MeasureRecord, WideDecoderRuns()}};
}

}  // namespace doc_decoders

}  // namespace qm
