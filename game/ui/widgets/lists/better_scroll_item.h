#pragma once
// The ready-made view component of a recycling list: holds the one item it is bound to.
#include <concepts>
#include <memory>

#include "engine/routine/mono_behaviour.h"
#include "game/foundation/pools/pooleable_item.h"

namespace game {

// The held item's own equality (identity for items without one); holding nothing matches
// nothing, so views back in a pool are never taken for a data item.
template <class T>
bool SameData(const std::shared_ptr<T>& held, const std::shared_ptr<T>& other) {
  if (!held || !other) return false;
  if constexpr (std::equality_comparable<T>)
    return held == other || *held == *other;
  else
    return held == other;
}

template <class T>
class BetterScrollItem : public engine::MonoBehaviour, public IData<T> {
 public:
  const std::shared_ptr<T>& Data() const override { return data_; }
  void SetData(const std::shared_ptr<T>& data) override { data_ = data; }
  void UnsetData() override { data_.reset(); }
  bool CompareData(const std::shared_ptr<T>& data) const override { return SameData(data_, data); }

 protected:
  std::shared_ptr<T> data_;
};

}  // namespace game
