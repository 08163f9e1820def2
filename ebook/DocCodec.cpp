#include "ebook/DocCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "util/Exception.h"

namespace qm {
namespace {

constexpr size_t kWindow = 2047;
constexpr size_t kMinCopy = 3;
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
        indexed_(size_ >= kMinCopy ? size_ - kMinCopy + 1 : 0) {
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
    if (cap < kMinCopy) return {};
    // Heads only move forward, so a position that left the window never comes back: the chain's
    // start is advanced past it for good and later heads do not walk over it again. The chain
    // holds `head` itself, so the walk needs no end test of its own; most heads of a text meet
    // it first and have no copy. A cap of three or more means the head has a fourth byte after
    // the three, so the four-byte load stays inside the piece.
    uint16_t& start = next_[kDocRecordSize + (std::endian::native == std::endian::little
                                                  ? GroupOf(Load32(bytes_ + head))
                                                  : Group(head))];
    if (start == head) return {};
    const size_t oldest = head > kWindow ? head - kWindow : 0;
    while (start < oldest) start = next_[start];

    const uint8_t* here = bytes_ + head;
    size_t best_length = kMinCopy - 1;
    size_t best_position = 0;
#if defined(__SSE2__)
    if (head + 16 <= size_) {
      // On text most candidates share two or three bytes with the head in no pattern a
      // predictor can learn, so each is measured whole, sixteen bytes at once, and the best
      // kept by conditional moves. The bit at `cap` ends every count there.
      const __m128i mine = _mm_loadu_si128(reinterpret_cast<const __m128i*>(here));
      const unsigned stop = 1u << cap;
      for (size_t q = start; q < head && best_length < cap; q = next_[q]) {
        const __m128i theirs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes_ + q));
        const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(mine, theirs)));
        const auto length = static_cast<size_t>(std::countr_zero(~same | stop));
        const bool longer = length > best_length;
        best_length = longer ? length : best_length;
        best_position = longer ? q : best_position;
      }
      if (best_length < kMinCopy) return {};
      return {head - best_position, best_length};
    }
#endif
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
    if (best_length < kMinCopy) return {};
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
    next_[last_[group]] = static_cast<uint16_t>(i);
    last_[group] = static_cast<uint16_t>(i);
  }

  const uint8_t* bytes_;
  size_t size_;
  size_t indexed_;  // positions that have three bytes to hash
  // next_[i]: the position after i on its chain; next_[kDocRecordSize + g]: chain g's first.
  std::array<uint16_t, kDocRecordSize + kGroups> next_;
  std::array<uint16_t, kGroups> last_;  // each chain's last link, its own slot while empty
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
    const size_t w = distance << 3 | (length - kMinCopy);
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

constexpr size_t kDecodeSlack = 32;  // the most a fast step writes: 8 literals, then 16
// A fast step reads up to ten bytes of input unchecked: eight tested as literals, then a
// two-byte token.
constexpr ptrdiff_t kLookahead = 16;

// How many of the eight bytes at `p` are plain literals (0x09 to 0x7F) before the first that
// is not. A byte of 0x80 or more may carry into the test of the bytes after it, never before.
size_t PlainLiteralsAt(const uint8_t* p) {
  const uint64_t v = Load64(p);
  constexpr uint64_t kHigh = 0x8080808080808080u;
  // A byte's high bit is set by adding 0x77 exactly when it is 9 or more, and `~v` drops the
  // bytes that had it set already (0x80 and up).
  const uint64_t plain = (v + 0x7777777777777777u) & ~v & kHigh;
  return static_cast<size_t>(std::countr_zero(~plain & kHigh)) / 8;
}

// The bytes a single-byte token stands for, padded to the 16 bytes every fast step copies.
using TExpansion = std::array<uint8_t, 16>;
constexpr std::array<TExpansion, 256> kExpansion = [] {
  std::array<TExpansion, 256> table{};
  for (unsigned c = 0; c < 256; ++c) {
    table[c][0] = c >= 0xC0 || c == 0x00 ? ' ' : static_cast<uint8_t>(c);
    table[c][1] = static_cast<uint8_t>(c ^ 0x80);
  }
  return table;
}();

void Move16(char* dst, const char* src) {
  // The first eight bytes land before the second eight are read: for a copy with a distance
  // under 16 the second load sees some of them.
  uint64_t v;
  std::memcpy(&v, src, 8);
  std::memcpy(dst, &v, 8);
  std::memcpy(&v, src + 8, 8);
  std::memcpy(dst + 8, &v, 8);
}

// Where decoding stands; `in` is null once the record proved damaged.
struct TDecodeState {
  const uint8_t* in;
  size_t pos;
};

// One token of any kind, every byte checked. `out` has room for kDecodeSlack bytes at pos.
TDecodeState CarefulStep(TDecodeState s, const uint8_t* in_end, char* out, size_t start) {
  const uint8_t c = *s.in++;
  if (c >= 0x09 && c <= 0x7F) {
    out[s.pos++] = static_cast<char>(c);
  } else if (c >= 0xC0) {
    out[s.pos] = ' ';
    out[s.pos + 1] = static_cast<char>(c ^ 0x80);
    s.pos += 2;
  } else if (c == 0x00) {
    out[s.pos++] = ' ';
  } else if (c <= 0x08) {
    if (static_cast<size_t>(in_end - s.in) < c) return {nullptr, s.pos};
    std::memcpy(out + s.pos, s.in, c);
    s.in += c;
    s.pos += c;
  } else {
    if (s.in == in_end) return {nullptr, s.pos};
    const unsigned w = unsigned{c} << 8 | *s.in++;
    const size_t distance = (w & 0x3FFF) >> 3;
    const size_t length = (w & 7) + kMinCopy;
    if (distance == 0 || distance > s.pos - start) return {nullptr, s.pos};
    for (size_t i = 0; i < length; ++i, ++s.pos) out[s.pos] = out[s.pos - distance];
  }
  return s;
}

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
  const size_t start = out.size();
  // No token yields more than five times its own size.
  const size_t most = record.size() * 5;
  out.resize(start + std::min(capacity_hint, most) + kDecodeSlack);
  char* o = out.data();
  size_t limit = out.size() - kDecodeSlack;

  const uint8_t* in = reinterpret_cast<const uint8_t*>(record.data());
  const uint8_t* const in_end = in + record.size();
  const uint8_t* const fast_end = record.size() > kLookahead ? in_end - kLookahead : in;
  size_t pos = start;
  bool sound = true;
  while (in < in_end) {
    // Literals, space pairs and copies from eight or more bytes back come in no predictable
    // order, so their step chooses by masks rather than branches.
    while (in < fast_end && pos <= limit) {
      if constexpr (std::endian::native == std::endian::little) {
        // Plain literals in a row are most of a text's tokens: up to eight go at once.
        const size_t literals = PlainLiteralsAt(in);
        std::memcpy(o + pos, in, 8);
        pos += literals;
        in += literals;
      }
      const unsigned c = in[0];
      const unsigned w = c << 8 | in[1];
      const size_t distance = (w & 0x3FFF) >> 3;
      const bool copy = (c & 0xC0) == 0x80;
      const bool run = c - 1 < 8;
      // A literal run has a count to check against the end; a copy under eight bytes back
      // overlaps what Move16 has not yet written; a copy reaching before the record is damage.
      // Those go the careful way.
      if (run | (copy & ((distance < 8) | (distance > pos - start)))) break;
      // A copy reads from the output, any other token from its expansion: picked by mask.
      const uintptr_t mask = uintptr_t{0} - copy;
      const auto from_output = reinterpret_cast<uintptr_t>(o + pos) - distance;
      const auto from_table = reinterpret_cast<uintptr_t>(kExpansion[c].data());
      const size_t copy_length = (w & 7) + kMinCopy;
      const size_t literal_length = 1 + (c >= 0xC0);
      Move16(o + pos,
             reinterpret_cast<const char*>(from_table ^ ((from_output ^ from_table) & mask)));
      pos += literal_length ^ ((copy_length ^ literal_length) & mask);
      in += 1 + copy;
    }
    if (in == in_end) break;
    if (pos > limit) {
      out.resize(std::min(out.size() * 2, start + most + kDecodeSlack));
      o = out.data();
      limit = out.size() - kDecodeSlack;
      continue;
    }
    const TDecodeState next = CarefulStep({in, pos}, in_end, o, start);
    pos = next.pos;
    if (!next.in) {
      sound = false;
      break;
    }
    in = next.in;
  }
  out.resize(pos);
  return sound;
}

}  // namespace qm
