#pragma once
// One description of a component's serialised fields serves loading, saving and cloning.
//
// A component lists its fields once in `Fields(FieldVisitor&)`; a JSON reader fills them, a JSON
// writer reads them, and Instantiate walks them to remap references into the clone.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/ref.h"

namespace engine {

class Object;

// Tells whether an object may be stored in a reference field of a given type.
using RefTypeCheck = bool (*)(const Object*);
template <class T>
bool IsObjectOfType(const Object* o) {
  return dynamic_cast<const T*>(o) != nullptr;
}

// Metadata on the next field a component visits (a label, a range, read-only...). Only tools
// that describe fields read it; loading, saving and cloning skip it at no cost.
class FieldAnnotation {
 public:
  virtual ~FieldAnnotation() = default;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  // Applies to the field visited next. Most visitors ignore it.
  virtual void Annotate(const FieldAnnotation&) {}

  virtual void Field(std::string_view name, bool& value) = 0;
  virtual void Field(std::string_view name, int& value) = 0;
  virtual void Field(std::string_view name, std::int64_t& value) = 0;
  virtual void Field(std::string_view name, float& value) = 0;
  virtual void Field(std::string_view name, double& value) = 0;
  virtual void Field(std::string_view name, std::string& value) = 0;
  virtual void Field(std::string_view name, glm::vec2& value) = 0;
  virtual void Field(std::string_view name, glm::vec3& value) = 0;
  virtual void Field(std::string_view name, glm::vec4& value) = 0;
  virtual void Field(std::string_view name, glm::quat& value) = 0;
  virtual void RefField(std::string_view name, RefBase& ref, RefTypeCheck check) = 0;

  // Lists: BeginList reads or writes the element count; elements are visited with an empty name.
  virtual bool BeginList(std::string_view name, std::size_t& size) = 0;
  virtual void EndList() = 0;
  // Nested records (a struct with its own Fields).
  virtual bool BeginObject(std::string_view name) = 0;
  virtual void EndObject() = 0;

  // True for visitors that write into the fields (loading); false for those that only read.
  virtual bool IsLoading() const = 0;

  template <class T>
  void Field(std::string_view name, Ref<T>& ref) {
    RefField(name, ref, &IsObjectOfType<T>);
  }
  template <class E>
  requires std::is_enum_v<E>
  void Field(std::string_view name, E& value) {
    auto raw = static_cast<int>(value);
    Field(name, raw);
    value = static_cast<E>(raw);
  }
  template <class T>
  void Field(std::string_view name, std::vector<T>& list) {
    std::size_t size = list.size();
    if (!BeginList(name, size)) return;
    if (IsLoading()) list.resize(size);
    for (auto& item : list) VisitElement(item);
    EndList();
  }
  template <class S>
  requires requires(S& s, FieldVisitor& v) { s.Fields(v); }
  void Field(std::string_view name, S& record) {
    if (!BeginObject(name)) return;
    record.Fields(*this);
    EndObject();
  }

 private:
  template <class T>
  void VisitElement(T& item) {
    if constexpr (std::is_same_v<T, bool>) {
      bool b = item;
      Field({}, b);
      item = b;
    } else {
      Field({}, item);
    }
  }
};

// A visitor that ignores every field: derive from it and override only the fields of interest
// (bring the other overloads in with `using NullFieldVisitor::Field;`). It reports `loading` as
// given, and enters lists and nested records only when `entersNested` is set.
class NullFieldVisitor : public FieldVisitor {
 public:
  explicit NullFieldVisitor(bool loading = false, bool entersNested = false)
      : loading_(loading), enters_nested_(entersNested) {}
  void Field(std::string_view, bool&) override {}
  void Field(std::string_view, int&) override {}
  void Field(std::string_view, std::int64_t&) override {}
  void Field(std::string_view, float&) override {}
  void Field(std::string_view, double&) override {}
  void Field(std::string_view, std::string&) override {}
  void Field(std::string_view, glm::vec2&) override {}
  void Field(std::string_view, glm::vec3&) override {}
  void Field(std::string_view, glm::vec4&) override {}
  void Field(std::string_view, glm::quat&) override {}
  void RefField(std::string_view, RefBase&, RefTypeCheck) override {}
  bool BeginList(std::string_view, std::size_t&) override { return enters_nested_; }
  void EndList() override {}
  bool BeginObject(std::string_view) override { return enters_nested_; }
  void EndObject() override {}
  bool IsLoading() const override { return loading_; }
  using FieldVisitor::Field;

 private:
  bool loading_;
  bool enters_nested_;
};

}  // namespace engine
