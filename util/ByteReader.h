#pragma once
// One bounded reader for every binary field: a read past the end sets a sticky error and
// yields zeros, so a damaged file is detected once, after the fields are read, and never
// reads outside its data.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

class TByteReader {
 public:
  explicit TByteReader(std::string_view data) : data_(data) {}
  // The reader keeps a view: a temporary string would leave it dangling.
  explicit TByteReader(std::string&&) = delete;

  bool ok() const { return ok_; }
  size_t position() const { return pos_; }
  size_t remaining() const { return ok_ ? data_.size() - pos_ : 0; }

  void Seek(size_t position) {
    if (position > data_.size())
      Fail();
    else
      pos_ = position;
  }
  void Skip(size_t count) {
    if (!Have(count)) return;
    pos_ += count;
  }

  uint8_t U8() {
    if (!Have(1)) return 0;
    return Byte(pos_++);
  }
  uint16_t U16BE() {
    if (!Have(2)) return 0;
    const uint16_t v = static_cast<uint16_t>(Byte(pos_) << 8 | Byte(pos_ + 1));
    pos_ += 2;
    return v;
  }
  uint32_t U32BE() {
    if (!Have(4)) return 0;
    const uint32_t v = uint32_t{Byte(pos_)} << 24 | uint32_t{Byte(pos_ + 1)} << 16 |
                       uint32_t{Byte(pos_ + 2)} << 8 | uint32_t{Byte(pos_ + 3)};
    pos_ += 4;
    return v;
  }
  uint16_t U16LE() {
    if (!Have(2)) return 0;
    const uint16_t v = static_cast<uint16_t>(Byte(pos_) | Byte(pos_ + 1) << 8);
    pos_ += 2;
    return v;
  }
  uint32_t U32LE() {
    if (!Have(4)) return 0;
    const uint32_t v = uint32_t{Byte(pos_)} | uint32_t{Byte(pos_ + 1)} << 8 |
                       uint32_t{Byte(pos_ + 2)} << 16 | uint32_t{Byte(pos_ + 3)} << 24;
    pos_ += 4;
    return v;
  }
  // `count` raw bytes.
  std::string_view Bytes(size_t count) {
    if (!Have(count)) return {};
    const std::string_view v = data_.substr(pos_, count);
    pos_ += count;
    return v;
  }
  // A fixed-width text field: its bytes up to the first zero byte.
  std::string ZeroTerminated(size_t width) {
    const std::string_view field = Bytes(width);
    return std::string(field.substr(0, field.find('\0')));
  }

 private:
  uint8_t Byte(size_t i) const { return static_cast<uint8_t>(data_[i]); }
  bool Have(size_t count) {
    if (ok_ && count <= data_.size() - pos_) return true;
    Fail();
    return false;
  }
  void Fail() { ok_ = false; }

  std::string_view data_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// Appends big-endian fields to a byte string.
inline void PutU16BE(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v));
}
inline void PutU32BE(std::string& out, uint32_t v) {
  PutU16BE(out, static_cast<uint16_t>(v >> 16));
  PutU16BE(out, static_cast<uint16_t>(v));
}

}  // namespace qm
