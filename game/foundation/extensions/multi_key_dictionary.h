#pragma once
// A map from T1 to maps from T2 to T3. Reading the entry of an absent first key adds an empty
// inner map under it (operator[]); ContainsKey(key1, key2) adds nothing.
#include <map>

namespace game {

template <class T1, class T2, class T3>
class MultiKeyDictionary : public std::map<T1, std::map<T2, T3>> {
 public:
  using Base = std::map<T1, std::map<T2, T3>>;
  using Base::Base;

  bool ContainsKey(const T1& key1) const { return this->contains(key1); }
  bool ContainsKey(const T1& key1, const T2& key2) const {
    const auto inner = this->find(key1);
    return inner != this->end() && inner->second.contains(key2);
  }
};

}  // namespace game
