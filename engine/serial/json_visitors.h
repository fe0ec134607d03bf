#pragma once
// JSON in and out of component fields.
//
// Values: numbers, booleans, strings; vectors and quaternions as arrays ([x, y], [x, y, z],
// [r, g, b, a] / [x, y, z, w]; a quaternion may also be given as three Euler degrees).
// References: {"ref": id} (an object or component of the same document, by its "id"),
// {"path": "Child/Grandchild"} (relative to the document's root; "" is the root itself; the
// field's type picks the object or its first matching component), {"asset": "Screens/Name"}
// (the root of another template), or null.
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_visitor.h"

namespace engine {

class GameObject;

// Finds what a reference value names; nullptr when nothing matches.
struct RefResolver {
  std::function<Object*(int id)> byId;
  std::function<Object*(const std::string& path, RefTypeCheck check)> byPath;
  std::function<Object*(const std::string& asset, RefTypeCheck check)> byAsset;
};

// The object itself when it fits the field, else the fitting component of the object, or the
// object of the component.
Object* CoerceRef(Object* target, RefTypeCheck check);

class JsonReader final : public FieldVisitor {
 public:
  // `where` names the entry being read in error messages ("Screens/X.json: Root/Panel, Text").
  JsonReader(const nlohmann::json& object, std::string where, const RefResolver* resolver);
  // Keys of the top object that belong to the document, not to the fields ("type", "id"): a
  // field of that name is a programming error, reported instead of misreading the document.
  void SetReservedKeys(const std::unordered_set<std::string>* reserved) { reserved_ = reserved; }

  void Field(std::string_view name, bool& v) override;
  void Field(std::string_view name, int& v) override;
  void Field(std::string_view name, std::int64_t& v) override;
  void Field(std::string_view name, float& v) override;
  void Field(std::string_view name, double& v) override;
  void Field(std::string_view name, std::string& v) override;
  void Field(std::string_view name, glm::vec2& v) override;
  void Field(std::string_view name, glm::vec3& v) override;
  void Field(std::string_view name, glm::vec4& v) override;
  void Field(std::string_view name, glm::quat& v) override;
  void RefField(std::string_view name, RefBase& ref, RefTypeCheck check) override;
  bool BeginList(std::string_view name, std::size_t& size) override;
  void EndList() override;
  bool BeginObject(std::string_view name) override;
  void EndObject() override;
  bool IsLoading() const override { return true; }

  // Keys of the top object that no field claimed (reserved keys excluded).
  std::vector<std::string> UnknownKeys(const std::unordered_set<std::string>& reserved) const;
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  struct Frame {
    const nlohmann::json* node;
    std::size_t next = 0;  // arrays: next element
    std::string name;
  };
  const nlohmann::json* Take(std::string_view name);
  void Error(std::string_view name, std::string_view what);
  template <class V>
  void Vector(std::string_view name, V& v, int n);

  std::vector<Frame> stack_;
  std::unordered_set<std::string> seen_;
  std::string where_;
  const RefResolver* resolver_;
  const std::unordered_set<std::string>* reserved_ = nullptr;
  std::vector<std::string> errors_;
};

class JsonWriter final : public FieldVisitor {
 public:
  // `idOf` gives the document id of an object in the tree being saved (0: outside, written null).
  explicit JsonWriter(std::function<int(const Object*)> idOf);

  void Field(std::string_view name, bool& v) override { Put(name, v); }
  void Field(std::string_view name, int& v) override { Put(name, v); }
  void Field(std::string_view name, std::int64_t& v) override { Put(name, v); }
  void Field(std::string_view name, float& v) override { Put(name, v); }
  void Field(std::string_view name, double& v) override { Put(name, v); }
  void Field(std::string_view name, std::string& v) override { Put(name, v); }
  void Field(std::string_view name, glm::vec2& v) override {
    Put(name, nlohmann::json::array({v.x, v.y}));
  }
  void Field(std::string_view name, glm::vec3& v) override {
    Put(name, nlohmann::json::array({v.x, v.y, v.z}));
  }
  void Field(std::string_view name, glm::vec4& v) override {
    Put(name, nlohmann::json::array({v.x, v.y, v.z, v.w}));
  }
  void Field(std::string_view name, glm::quat& v) override {
    Put(name, nlohmann::json::array({v.x, v.y, v.z, v.w}));
  }
  void RefField(std::string_view name, RefBase& ref, RefTypeCheck check) override;
  bool BeginList(std::string_view name, std::size_t& size) override;
  void EndList() override;
  bool BeginObject(std::string_view name) override;
  void EndObject() override;
  bool IsLoading() const override { return false; }

  nlohmann::json& result() { return stack_.front(); }

 private:
  void Put(std::string_view name, nlohmann::json value);
  std::vector<nlohmann::json> stack_;
  std::vector<std::string> names_;
  std::function<int(const Object*)> id_of_;
};

}  // namespace engine
