/*
 * Converts typed values to bytes and back, each as a one-byte tag followed by its payload.
 * WriteValue picks the payload form from the alternative the variant holds, ReadValue from the tag
 * it reads, and lists make each of them recurse through its list counterpart. The tag is the
 * variant's index, so ValueType, the alternatives of Value::Storage and the cases here must agree
 * in order and number. Only reading tracks depth, since there the nesting is chosen by the packet.
 */
#include "platform/relay/protocol/value.h"

#include <cassert>

namespace relay::protocol {
namespace {

// Merges a set of lambdas into one visitor by inheriting their call operators. Overload resolution
// prefers the exact type, so a bool goes to the bool lambda and not to the int one.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Reads an element count and fails the reader when it is over the limit: 4096 passes, 4097 does
// not. The caller must still compare the count with the bytes left before allocating.
bool ReadLength(ByteReader& r, std::uint16_t& count) {
  if (!r.U16(count)) return false;
  if (count > kMaxArrayLength) {
    r.Fail();
    return false;
  }
  return true;
}

}  // namespace

// Returns string literals, so the caller frees nothing. A number outside the enum matches no case
// and gives "unknown".
const char* ValueTypeName(ValueType type) {
  switch (type) {
    case ValueType::Null:
      return "null";
    case ValueType::Bool:
      return "bool";
    case ValueType::Int:
      return "int";
    case ValueType::Float:
      return "float";
    case ValueType::Double:
      return "double";
    case ValueType::String:
      return "string";
    case ValueType::Vector3:
      return "vector3";
    case ValueType::IntArray:
      return "int[]";
    case ValueType::FloatArray:
      return "float[]";
    case ValueType::StringArray:
      return "string[]";
    case ValueType::List:
      return "list";
  }
  return "unknown";
}

void WriteValue(ByteWriter& w, const Value& value) {
  // An int of 7 becomes the tag 2 and then 07 00 00 00. Null is the tag alone.
  w.U8(static_cast<std::uint8_t>(value.type()));
  std::visit(Overloaded{
                 [](std::monostate) {},
                 [&](bool v) { w.Bool(v); },
                 [&](std::int32_t v) { w.I32(v); },
                 [&](float v) { w.F32(v); },
                 [&](double v) { w.F64(v); },
                 [&](const std::string& v) { w.String(v); },
                 [&](const Vector3& v) {
                   // Three floats with no count, as the size is fixed at 12 bytes.
                   w.F32(v.x);
                   w.F32(v.y);
                   w.F32(v.z);
                 },
                 [&](const std::vector<std::int32_t>& v) {
                   w.U16(static_cast<std::uint16_t>(v.size()));
                   for (std::int32_t x : v) w.I32(x);
                 },
                 [&](const std::vector<float>& v) {
                   w.U16(static_cast<std::uint16_t>(v.size()));
                   for (float x : v) w.F32(x);
                 },
                 [&](const std::vector<std::string>& v) {
                   w.U16(static_cast<std::uint16_t>(v.size()));
                   for (const std::string& x : v) w.String(x);
                 },
                 [&](const ValueList& v) { WriteValueList(w, v); },
             },
             value.storage());
}

// Every entry carries its own tag, so types can mix: a list of true and null is 02 00, 01 01, 00.
void WriteValueList(ByteWriter& w, const ValueList& values) {
  // The same limit that ReadLength enforces; the reader refuses a longer list.
  assert(values.size() <= kMaxArrayLength);
  w.U16(static_cast<std::uint16_t>(values.size()));
  for (const Value& v : values) WriteValue(w, v);
}

// Each case reads into a local and assigns `value` only once the payload is complete, so a failed
// read leaves the caller's value as it was.
bool ReadValue(ByteReader& r, Value& value, int depth) {
  std::uint8_t tag = 0;
  if (!r.U8(tag)) return false;
  switch (static_cast<ValueType>(tag)) {
    case ValueType::Null:
      value = Value();
      return true;
    case ValueType::Bool: {
      bool v = false;
      if (!r.Bool(v)) return false;
      value = Value(v);
      return true;
    }
    case ValueType::Int: {
      std::int32_t v = 0;
      if (!r.I32(v)) return false;
      value = Value(v);
      return true;
    }
    case ValueType::Float: {
      float v = 0;
      if (!r.F32(v)) return false;
      value = Value(v);
      return true;
    }
    case ValueType::Double: {
      double v = 0;
      if (!r.F64(v)) return false;
      value = Value(v);
      return true;
    }
    case ValueType::String: {
      std::string v;
      if (!r.String(v, kMaxValueStringLength)) return false;
      value = Value(std::move(v));
      return true;
    }
    case ValueType::Vector3: {
      Vector3 v;
      if (!r.F32(v.x) || !r.F32(v.y) || !r.F32(v.z)) return false;
      value = Value(v);
      return true;
    }
    case ValueType::IntArray: {
      std::uint16_t count = 0;
      // The bytes must be there before the vector is made: a count of 4096 needs 16384 bytes left,
      // so a tiny packet cannot claim a large array. It also means the reads in the loop below
      // cannot run short.
      if (!ReadLength(r, count) || r.remaining() < count * 4u) return false;
      std::vector<std::int32_t> v(count);
      for (auto& x : v) r.I32(x);
      value = Value(std::move(v));
      return r.ok();
    }
    case ValueType::FloatArray: {
      std::uint16_t count = 0;
      if (!ReadLength(r, count) || r.remaining() < count * 4u) return false;
      std::vector<float> v(count);
      for (auto& x : v) r.F32(x);
      value = Value(std::move(v));
      return r.ok();
    }
    case ValueType::StringArray: {
      std::uint16_t count = 0;
      // Two bytes is the least a string takes, its length prefix, so 3 strings need at least 6
      // bytes. The text itself is checked string by string below.
      if (!ReadLength(r, count) || r.remaining() < count * 2u) return false;
      std::vector<std::string> v(count);
      for (auto& x : v) {
        if (!r.String(x, kMaxValueStringLength)) return false;
      }
      value = Value(std::move(v));
      return true;
    }
    case ValueType::List: {
      ValueList v;
      // Only lists raise the depth; entries are read at the depth of the list that holds them.
      if (!ReadValueList(r, v, depth + 1)) return false;
      value = Value(std::move(v));
      return true;
    }
  }
  // Reached only by a tag above 10, since each case returns.
  r.Fail();
  return false;
}

bool ReadValueList(ByteReader& r, ValueList& values, int depth) {
  // Bounds the recursion and so the stack. A list read through ReadValue at the default depth
  // starts at 1, so four lists may nest and a fifth is refused.
  if (depth > kMaxListDepth) {
    r.Fail();
    return false;
  }
  std::uint16_t count = 0;
  // Each value takes at least its one-byte tag, which bounds the allocation by the packet.
  if (!ReadLength(r, count) || r.remaining() < count) {
    r.Fail();
    return false;
  }
  // Clearing first makes every entry start as null, whatever the caller passed in. After a failure
  // the list holds the entries read so far and nulls for the rest.
  values.clear();
  values.resize(count);
  for (Value& v : values) {
    if (!ReadValue(r, v, depth)) return false;
  }
  return true;
}

}  // namespace relay::protocol
