#pragma once
// Rows of a recycling list for the list tests and benchmarks: numbered rows of a given height,
// and a row view that takes the size of the row it shows.
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/rect_transform.h"
#include "game/ui/widgets/lists/better_scroll_item.h"
#include "game/ui/widgets/lists/list_adapter.h"

namespace list_tests {

struct Row : game::ISizeableItem {
  explicit Row(int id_ = 0, float height_ = 50.0f) : id(id_), height(height_) {}
  int id = 0;
  float height = 50.0f;
  glm::vec2 Size() const override { return {200.0f, height}; }
  bool operator==(const Row& other) const { return id == other.id; }
};
using Rows = std::vector<std::shared_ptr<Row>>;

inline std::shared_ptr<Rows> MakeRows(int count, float height = 50.0f) {
  auto rows = std::make_shared<Rows>();
  rows->reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) rows->push_back(std::make_shared<Row>(i, height));
  return rows;
}

// Takes the size of the row it shows.
class RowView : public game::BetterScrollItem<Row> {
 public:
  void SetData(const std::shared_ptr<Row>& row) override {
    BetterScrollItem<Row>::SetData(row);
    if (row) engine::AsRectTransform(transform())->SetSizeDelta(row->Size());
  }
};

}  // namespace list_tests
