#pragma once
// The full-screen loading window: follows one progress source (the start-up loader manager, or
// a match's loader), eases its bar towards the reported progress, and when the source
// completes shows 100.0 %, waits 1 s and hides.
#include <functional>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/loader_manager.h"
#include "game/foundation/motion/inertia.h"
#include "game/ui/windows/ui_base_window.h"

namespace game {

class UILoadScreen : public UIBaseWindow<UILoadScreen> {
 public:
  using ProgressLinker = std::function<float()>;

  engine::Ref<engine::Image> loadingBarFill;
  engine::Ref<engine::RectTransform> loadingBarGlow;
  engine::Ref<engine::Text> progressLabel;
  engine::Ref<engine::Text> messageLabel;

  void LinkToLoaderManager();
  void LinkToLoader(Loader* loader);
  void LinkProgress(ProgressLinker linker);
  void Clear();
  void UpdateProgress(float p);
  void CompleteLoad();
  float shownProgress() const { return progress_.Value(); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  engine::Routine Poll(ProgressLinker linker);
  engine::Routine HideAfterASecond();

  Inertia progress_{0.0f, 0.2f};
  engine::EventToken manager_token_ = 0;
  engine::Ref<LoaderManager> manager_;
  engine::EventToken loader_token_ = 0;
  engine::Ref<Loader> loader_;
};

}  // namespace game
