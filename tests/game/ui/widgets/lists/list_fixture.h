#pragma once
// A vertical recycling list on the UI scene: a 200 x 300 list centred on the
// 800 x 600 screen, its content stacking views of the rows' heights (a vertical
// layout group and a size fitter), a pool of row views under the content, an
// optional scrollbar (beside the list, its handle "Handle"), and rows numbered 0..n-1.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/slider.h"
#include "game/foundation/pools/pooleable_behaviour.h"
#include "game/ui/widgets/lists/better_scroll_rect.h"
#include "game/ui/widgets/lists/list_adapter.h"
#include "tests/common/ui_scene.h"
#include "tests/game/ui/widgets/lists/list_rows.h"

namespace list_tests {

class ListScene : public testing_support::UiScene {
 protected:
  struct Options {
    bool loop = false;
    bool scrollbar = false;
    float spacing = 0.0f;
  };

  game::BetterScrollRect* MakeList() { return MakeList(Options{}); }
  // The row views are `View`s (a BetterScrollItem<Row> that takes its row's size).
  template <class View = RowView>
  game::BetterScrollRect* MakeList(Options options) {
    engine::RectTransform* listRect = Box("List", {400, 300}, {200, 300});
    engine::GameObject* go = listRect->gameObject();
    go->SetActive(false);
    go->AddComponent<engine::Image>();  // takes the pointer between rows
    engine::GameObject* contentObject = engine::CreateUIObject("Content", listRect);
    content_ = engine::AsRectTransform(contentObject->transform());
    content_->SetAnchorMin({0, 1});
    content_->SetAnchorMax({1, 1});
    content_->SetPivot({0.5f, 1});
    content_->SetSizeDelta({0, 0});
    auto* layout = contentObject->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(options.spacing);
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    contentObject->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);

    engine::GameObject* rowTemplate = engine::World::Require().CreateAssetObject("Row");
    rowTemplate->AddComponent<engine::RectTransform>();
    rowTemplate->AddComponent<engine::Image>();
    rowTemplate->AddComponent<View>();
    engine::GameObject* poolObject = engine::GameObject::Create("Pool");
    poolObject->SetActive(false);
    pool_ = poolObject->AddComponent<game::PooleableBehaviour>();
    pool_->SetTemplate(rowTemplate);
    pool_->SetContainer(content_);
    poolObject->SetActive(true);

    list_ = go->AddComponent<game::BetterScrollRect>();
    list_->content = content_;
    list_->horizontal = false;
    list_->vertical = true;
    list_->itemPool = pool_;
    list_->loop = options.loop;
    if (options.scrollbar) {
      engine::RectTransform* barRect = Box("Scrollbar", {510, 300}, {20, 300});
      barRect->gameObject()->AddComponent<engine::Image>();  // takes the pointer
      engine::RectTransform* handle = Box("Handle", {0, 0}, {0, 0}, barRect);
      handle->SetAnchorMin({0, 0});
      handle->SetAnchorMax({1, 1});
      handle->gameObject()->AddComponent<engine::Image>();
      bar_ = barRect->gameObject()->AddComponent<engine::Scrollbar>();
      bar_->handleRect = handle;
      bar_->direction = engine::SliderDirection::BottomToTop;
      list_->SetVerticalScrollbar(bar_);
    }
    go->SetActive(true);
    return list_;
  }

  // The rows bound to the shown views, in sibling order.
  std::vector<int> Shown() const {
    std::vector<int> ids;
    for (engine::Transform* child : content_->children()) {
      if (!child->gameObject()->activeSelf()) continue;
      auto* view = game::SceneObjectExtensions::GetInterface<game::IData<Row>>(child->gameObject());
      ids.push_back(view && view->Data() ? view->Data()->id : -1);
    }
    return ids;
  }
  // Consecutive rows from the start index (wrapping in loop mode).
  static std::vector<int> Window(int first, int count, int total) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back((first + i) % total);
    return ids;
  }
  // A drag of the list's middle by `dy` pixels in steps of `step`, then a
  // release in place.
  void DragBy(float dy, float step = 20.0f) {
    glm::vec2 p{400, 300};
    PointerDown(p);
    const int steps = static_cast<int>(std::abs(dy) / step);
    for (int i = 0; i < steps; ++i) {
      p.y += dy > 0 ? step : -step;
      Drag(p);
    }
    Frames(3);  // hold still: no fling
    PointerUp(p);
  }

  engine::RectTransform* content_ = nullptr;
  game::PooleableBehaviour* pool_ = nullptr;
  game::BetterScrollRect* list_ = nullptr;
  engine::Scrollbar* bar_ = nullptr;
};

}  // namespace list_tests
