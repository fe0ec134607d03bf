#pragma once
// Little-endian byte writer and a length-checked reader. The reader never reads past its
// buffer: every read reports failure instead, and the first failure sticks (ok() stays false),
// so a decoder can read a whole record and test once at the end.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace relay::protocol {

class ByteWriter {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void U16(std::uint16_t v);
  void U32(std::uint32_t v);
  void U64(std::uint64_t v);
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F32(float v);
  void F64(double v);
  // Length-prefixed (u16) text and bytes; callers keep them within the protocol's limits.
  void String(std::string_view v);
  void Bytes(std::span<const std::uint8_t> v);
  void Raw(std::span<const std::uint8_t> v) { bytes_.insert(bytes_.end(), v.begin(), v.end()); }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  template <class T>
  void LittleEndian(T v);
  std::vector<std::uint8_t> bytes_;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool U8(std::uint8_t& v);
  bool Bool(bool& v);
  bool U16(std::uint16_t& v);
  bool U32(std::uint32_t& v);
  bool U64(std::uint64_t& v);
  bool I32(std::int32_t& v);
  bool F32(float& v);
  bool F64(double& v);
  bool String(std::string& v, std::size_t maxLength);
  bool Bytes(std::vector<std::uint8_t>& v, std::size_t maxLength);
  // Marks the record as broken (for example a value outside its range).
  void Fail() { ok_ = false; }

  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ == bytes_.size(); }
  std::size_t remaining() const { return bytes_.size() - pos_; }
  std::span<const std::uint8_t> Rest() const { return bytes_.subspan(pos_); }

 private:
  bool Take(std::size_t count, const std::uint8_t*& out);
  template <class T>
  bool LittleEndian(T& v);
  // A u16 length of at most maxLength, then that many bytes.
  bool TakeSized(std::size_t maxLength, const std::uint8_t*& out, std::uint16_t& length);

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace relay::protocol
