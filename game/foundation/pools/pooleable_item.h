#pragma once
// Interfaces that components of pooled items implement; pool components find them on an item
// as its first component that implements them.
#include <memory>

namespace game {

// Told about its item's passage through a pool: made (OnInitialized), handed out, taken back.
class IPooleableItem {
 public:
  virtual ~IPooleableItem() = default;
  virtual void OnInitialized() = 0;
  virtual void OnRetrieved() = 0;
  virtual void OnReturned() = 0;
};

class IBaseData {
 public:
  virtual ~IBaseData() = default;
  // Drops the bound record; called when the item goes back to its pool.
  virtual void UnsetData() = 0;
};

// A view bound to one data record (shared, as list items and their data source share it).
template <class T>
class IData : public IBaseData {
 public:
  virtual const std::shared_ptr<T>& Data() const = 0;
  virtual void SetData(const std::shared_ptr<T>& data) = 0;
  virtual bool CompareData(const std::shared_ptr<T>& data) const = 0;
};

}  // namespace game
