#pragma once
// PalmDOC byte-pair compression of one text record. Each record is coded by itself.
#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

constexpr size_t kDocRecordSize = 4096;
// A copy token reaches at most this far back and repeats at least kDocMinCopy bytes.
constexpr size_t kDocCopyWindow = 2047;
constexpr size_t kDocMinCopy = 3;

// The encoded bytes of one piece of stored text (1 to 4096 bytes). The bytes are exactly those
// of the greedy walk (leftmost match in a 2047-byte window, 3 to 10 bytes, the piece's last
// byte never inside a copy), found through a hash-chained index; a zero byte is escaped like
// 0x01-0x08 and 0x80-0xFF, so that it decodes to itself rather than to a space. A longer piece
// raises Exception rather than lose its tail.
std::string CompressRecord(std::string_view piece);

// Appends the decoded text of one compressed record to `out`; `capacity_hint` is the record
// size the header announces. Returns false for a damaged record (a token cut short, or a copy
// reaching before the record's output); `out` then ends with the text of the tokens before the
// damaged one.
bool DecodeRecordInto(std::string_view record, size_t capacity_hint, std::string& out);

// What DecodeRecordInto makes of a record, without making the text.
struct TRecordMeasure {
  size_t Length = 0;  // of the text, or of the text before the damaged token
  bool Sound = true;
  size_t DamageAt = 0;  // the damaged token's offset in the record; its size when sound
};
TRecordMeasure MeasureRecord(std::string_view record);

}  // namespace qm
