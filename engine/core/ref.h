#pragma once
// Handles to objects of the object store.
//
// A Ref holds the store slot and the generation of the object it was made from, never its
// address. It reads like a pointer (->, *, explicit bool) and tests false once the object has
// been destroyed (at the end of the frame in which Destroy was called) or its slot reused.
#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

class Object;
class World;

class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const Object* object);
  RefBase(std::nullptr_t) {}

  // The object, or nullptr once it is gone.
  Object* GetObject() const;
  explicit operator bool() const { return GetObject() != nullptr; }
  // True for a handle that never referred to an object (not for one whose object died).
  bool IsNull() const { return world_id_ == 0; }
  void Reset() { *this = RefBase(); }

  World* world() const;
  std::uint32_t worldId() const { return world_id_; }
  std::uint32_t slot() const { return slot_; }
  std::uint32_t generation() const { return generation_; }

  friend bool operator==(const RefBase& a, const RefBase& b) {
    return a.world_id_ == b.world_id_ && a.slot_ == b.slot_ && a.generation_ == b.generation_;
  }

 protected:
  std::uint32_t world_id_ = 0;  // worlds are found by id, so a handle outliving its world is safe
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* object) : RefBase(reinterpret_cast<const Object*>(AsObject(object))) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : RefBase(other) {}

  T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) {
    return static_cast<const RefBase&>(a) == static_cast<const RefBase&>(b);
  }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  template <class U>
  static const Object* AsObject(const U* p) {
    static_assert(std::is_base_of_v<Object, U>, "Ref<T> needs T derived from engine::Object");
    return p;
  }
  template <class>
  friend class Ref;
  explicit Ref(const RefBase& base) : RefBase(base) {}
  template <class To, class From>
  friend Ref<To> RefCast(const Ref<From>& from);
};

// Checked downcast of a handle: null when the object is not a To.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
  if (auto* p = dynamic_cast<To*>(from.Get())) return Ref<To>(p);
  return Ref<To>();
}

struct RefHash {
  std::size_t operator()(const RefBase& r) const {
    return std::hash<std::uint64_t>()((std::uint64_t(r.slot()) << 32) ^ r.generation() ^
                                      (std::uint64_t(r.worldId()) << 48));
  }
};

}  // namespace engine
