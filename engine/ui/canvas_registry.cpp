/*
 * Holds the canvases, raycasters and waiting layout roots of one engine as handles, so entries
 * whose object is gone read null and are skipped. A new screen size re-places canvases at once,
 * while layouts wait in the queue until RebuildLayouts, which follows the canvas refresh after
 * LateUpdate.
 */
#include "engine/ui/canvas_registry.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace engine {

CanvasRegistry* CanvasRegistry::Current() {
  Engine* e = Engine::Current();
  return e ? &e->Service<CanvasRegistry>() : nullptr;
}

void CanvasRegistry::SetScreenSize(glm::vec2 size) {
  // A size of 0 x 0 becomes 1 x 1, so the stored screen never has an empty or negative side.
  size = glm::max(size, glm::vec2(1.0f));
  if (size == screen_size_) return;
  screen_size_ = size;
  ++screen_version_;
  RefreshCanvases();
}

void CanvasRegistry::AddCanvas(Canvas* canvas) {
  Ref<Canvas> ref(canvas);
  if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end())
    canvases_.push_back(ref);
}

void CanvasRegistry::RemoveCanvas(Canvas* canvas) {
  std::erase(canvases_, Ref<Canvas>(canvas));
}

void CanvasRegistry::RefreshCanvases() {
  // Iterates a copy, so canvases added or removed during a Refresh cannot invalidate the loop.
  auto copy = canvases_;
  for (auto& c : copy)
    if (c && c->isActiveAndEnabled()) c->Refresh();
}

int CanvasRegistry::frameCount() const {
  return engine_.time().frameCount;
}

void CanvasRegistry::AddRaycaster(GraphicRaycaster* raycaster) {
  Ref<GraphicRaycaster> ref(raycaster);
  if (std::find(raycasters_.begin(), raycasters_.end(), ref) == raycasters_.end())
    raycasters_.push_back(ref);
}

void CanvasRegistry::RemoveRaycaster(GraphicRaycaster* raycaster) {
  Ref<GraphicRaycaster> ref(raycaster);
  std::erase(raycasters_, ref);
}

std::vector<GraphicRaycaster*> CanvasRegistry::raycasters() const {
  std::vector<GraphicRaycaster*> out;
  out.reserve(raycasters_.size());
  for (const auto& r : raycasters_)
    if (r) out.push_back(r.Get());
  return out;
}

void CanvasRegistry::QueueLayout(RectTransform* root) {
  Ref<RectTransform> ref(root);
  if (std::find(layout_queue_.begin(), layout_queue_.end(), ref) == layout_queue_.end())
    layout_queue_.push_back(ref);
}

void CanvasRegistry::RebuildLayouts() {
  // A call made from inside a rebuild returns here; the outer loop picks up its roots in the next
  // pass.
  if (rebuilding_ || layout_queue_.empty()) return;
  // Rebuilds may queue more roots (a fitter resizing a parent's child): bounded passes.
  for (int pass = 0; pass < 4 && !layout_queue_.empty(); ++pass) {
    // Emptied before rebuilding, so new roots form the next pass; those left after the fourth wait
    // for a later call.
    auto queue = std::move(layout_queue_);
    layout_queue_.clear();
    rebuilding_ = true;
    for (auto& r : queue)
      if (r) LayoutRebuilder::Rebuild(r.Get());
    rebuilding_ = false;
  }
}

}  // namespace engine
