#pragma once
// The typed parameters of remote calls and the entries of view state streams.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/relay/protocol/wire.h"

namespace relay::protocol {

struct Vector3 {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
  bool operator==(const Vector3&) const = default;
};

enum class ValueType : std::uint8_t {
  Null = 0,
  Bool = 1,
  Int = 2,
  Float = 3,
  Double = 4,
  String = 5,
  Vector3 = 6,
  IntArray = 7,
  FloatArray = 8,
  StringArray = 9,
  List = 10,  // a list of values of any types
};

const char* ValueTypeName(ValueType type);

class Value;
using ValueList = std::vector<Value>;

class Value {
 public:
  using Storage = std::variant<std::monostate, bool, std::int32_t, float, double, std::string,
                               Vector3, std::vector<std::int32_t>, std::vector<float>,
                               std::vector<std::string>, ValueList>;

  Value() = default;
  Value(bool v) : data_(v) {}
  Value(std::int32_t v) : data_(v) {}
  Value(float v) : data_(v) {}
  Value(double v) : data_(v) {}
  Value(const char* v) : data_(std::string(v)) {}
  Value(std::string v) : data_(std::move(v)) {}
  Value(Vector3 v) : data_(v) {}
  Value(std::vector<std::int32_t> v) : data_(std::move(v)) {}
  Value(std::vector<float> v) : data_(std::move(v)) {}
  Value(std::vector<std::string> v) : data_(std::move(v)) {}
  Value(ValueList v) : data_(std::move(v)) {}

  ValueType type() const { return static_cast<ValueType>(data_.index()); }
  bool isNull() const { return type() == ValueType::Null; }

  // The value when it holds a T, else nullptr.
  template <class T>
  const T* Get() const {
    return std::get_if<T>(&data_);
  }
  // The value when it holds a T, else `fallback`.
  template <class T>
  T GetOr(T fallback) const {
    const T* v = Get<T>();
    return v != nullptr ? *v : fallback;
  }

  const Storage& storage() const { return data_; }
  bool operator==(const Value& other) const { return data_ == other.data_; }

 private:
  Storage data_;
};

// Limits checked by the decoder, so that a hostile packet cannot make it allocate much.
inline constexpr std::size_t kMaxValueStringLength = 4096;
inline constexpr std::size_t kMaxArrayLength = 4096;
inline constexpr int kMaxListDepth = 4;

void WriteValue(ByteWriter& w, const Value& value);
void WriteValueList(ByteWriter& w, const ValueList& values);
// False (and the reader failed) on a broken or over-limit encoding.
bool ReadValue(ByteReader& r, Value& value, int depth = 0);
bool ReadValueList(ByteReader& r, ValueList& values, int depth = 0);

}  // namespace relay::protocol
