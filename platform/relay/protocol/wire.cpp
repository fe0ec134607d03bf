/*
 * Turns numbers, text and byte blocks into little-endian bytes and back. Reads all pass through
 * Take, the one place that checks bounds and moves the position. No type information is stored, so
 * a reader must ask for the same types in the same order as they were written.
 */
#include "platform/relay/protocol/wire.h"

#include <bit>
#include <cassert>
#include <limits>

namespace relay::protocol {

template <class T>
void ByteWriter::LittleEndian(T v) {
  // Shifting makes the order independent of the host's own: 0x1234 is written as 34 12.
  for (std::size_t i = 0; i < sizeof(T); ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::U16(std::uint16_t v) {
  LittleEndian(v);
}
void ByteWriter::U32(std::uint32_t v) {
  LittleEndian(v);
}
void ByteWriter::U64(std::uint64_t v) {
  LittleEndian(v);
}

void ByteWriter::F32(float v) {
  // Copies the bit pattern, so negative zero and NaN bits are kept.
  U32(std::bit_cast<std::uint32_t>(v));
}
void ByteWriter::F64(double v) {
  U64(std::bit_cast<std::uint64_t>(v));
}

void ByteWriter::String(std::string_view v) {
  Bytes({reinterpret_cast<const std::uint8_t*>(v.data()), v.size()});
}

void ByteWriter::Bytes(std::span<const std::uint8_t> v) {
  // The prefix has two bytes, so 65535 is the longest block it can describe.
  assert(v.size() <= std::numeric_limits<std::uint16_t>::max());
  U16(static_cast<std::uint16_t>(v.size()));
  Raw(v);
}

// Compares with the bytes left instead of adding to pos_, which could overflow; pos_ never passes
// the size, so the subtraction cannot wrap. At position 8 of 10, a count of 2 passes and 3 fails
// without moving. `out` points into the caller's buffer and is valid only as long as that is.
bool ByteReader::Take(std::size_t count, const std::uint8_t*& out) {
  if (!ok_ || count > bytes_.size() - pos_) {
    ok_ = false;
    return false;
  }
  out = bytes_.data() + pos_;
  pos_ += count;
  return true;
}

bool ByteReader::U8(std::uint8_t& v) {
  const std::uint8_t* p = nullptr;
  if (!Take(1, p)) return false;
  v = p[0];
  return true;
}

bool ByteReader::Bool(bool& v) {
  std::uint8_t raw = 0;
  if (!U8(raw)) return false;
  // Only 0 and 1 are accepted, so a bool has a single encoding.
  if (raw > 1) {
    ok_ = false;
    return false;
  }
  v = raw == 1;
  return true;
}

template <class T>
bool ByteReader::LittleEndian(T& v) {
  const std::uint8_t* p = nullptr;
  if (!Take(sizeof(T), p)) return false;
  T value = 0;
  // Each byte is widened to T before the shift, as a 64-bit value needs shifts of up to 56.
  for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(T{p[i]} << (8 * i));
  v = value;
  return true;
}

bool ByteReader::U16(std::uint16_t& v) {
  return LittleEndian(v);
}
bool ByteReader::U32(std::uint32_t& v) {
  return LittleEndian(v);
}
bool ByteReader::U64(std::uint64_t& v) {
  return LittleEndian(v);
}

bool ByteReader::I32(std::int32_t& v) {
  std::uint32_t raw = 0;
  if (!U32(raw)) return false;
  v = static_cast<std::int32_t>(raw);
  return true;
}

bool ByteReader::F32(float& v) {
  std::uint32_t raw = 0;
  if (!U32(raw)) return false;
  v = std::bit_cast<float>(raw);
  return true;
}

bool ByteReader::F64(double& v) {
  std::uint64_t raw = 0;
  if (!U64(raw)) return false;
  v = std::bit_cast<double>(raw);
  return true;
}

bool ByteReader::TakeSized(std::size_t maxLength, const std::uint8_t*& out, std::uint16_t& length) {
  if (!U16(length)) return false;
  // Too long a length fails even when the bytes are present.
  if (length > maxLength) {
    ok_ = false;
    return false;
  }
  return Take(length, out);
}

bool ByteReader::String(std::string& v, std::size_t maxLength) {
  const std::uint8_t* p = nullptr;
  std::uint16_t length = 0;
  if (!TakeSized(maxLength, p, length)) return false;
  // Copies the text, so it outlives the packet buffer.
  v.assign(reinterpret_cast<const char*>(p), length);
  return true;
}

bool ByteReader::Bytes(std::vector<std::uint8_t>& v, std::size_t maxLength) {
  const std::uint8_t* p = nullptr;
  std::uint16_t length = 0;
  if (!TakeSized(maxLength, p, length)) return false;
  v.assign(p, p + length);
  return true;
}

}  // namespace relay::protocol
