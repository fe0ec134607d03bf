#include "platform/relay/protocol/wire.h"

#include <bit>
#include <cassert>
#include <limits>

namespace relay::protocol {

void ByteWriter::U16(std::uint16_t v) {
  U8(static_cast<std::uint8_t>(v));
  U8(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::U32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::U64(std::uint64_t v) {
  for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::F32(float v) {
  U32(std::bit_cast<std::uint32_t>(v));
}
void ByteWriter::F64(double v) {
  U64(std::bit_cast<std::uint64_t>(v));
}

void ByteWriter::String(std::string_view v) {
  assert(v.size() <= std::numeric_limits<std::uint16_t>::max());
  U16(static_cast<std::uint16_t>(v.size()));
  bytes_.insert(bytes_.end(), v.begin(), v.end());
}

void ByteWriter::Bytes(std::span<const std::uint8_t> v) {
  assert(v.size() <= std::numeric_limits<std::uint16_t>::max());
  U16(static_cast<std::uint16_t>(v.size()));
  Raw(v);
}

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
  if (raw > 1) {
    ok_ = false;
    return false;
  }
  v = raw == 1;
  return true;
}

bool ByteReader::U16(std::uint16_t& v) {
  const std::uint8_t* p = nullptr;
  if (!Take(2, p)) return false;
  v = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
  return true;
}

bool ByteReader::U32(std::uint32_t& v) {
  const std::uint8_t* p = nullptr;
  if (!Take(4, p)) return false;
  v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  return true;
}

bool ByteReader::U64(std::uint64_t& v) {
  const std::uint8_t* p = nullptr;
  if (!Take(8, p)) return false;
  v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return true;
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

bool ByteReader::String(std::string& v, std::size_t maxLength) {
  std::uint16_t length = 0;
  const std::uint8_t* p = nullptr;
  if (!U16(length)) return false;
  if (length > maxLength) {
    ok_ = false;
    return false;
  }
  if (!Take(length, p)) return false;
  v.assign(reinterpret_cast<const char*>(p), length);
  return true;
}

bool ByteReader::Bytes(std::vector<std::uint8_t>& v, std::size_t maxLength) {
  std::uint16_t length = 0;
  const std::uint8_t* p = nullptr;
  if (!U16(length)) return false;
  if (length > maxLength) {
    ok_ = false;
    return false;
  }
  if (!Take(length, p)) return false;
  v.assign(p, p + length);
  return true;
}

}  // namespace relay::protocol
