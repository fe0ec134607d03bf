#include "engine/ui/graphic_raycaster.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"

namespace engine {

namespace {
// Inverse of translate * rotate * scale, built directly.
glm::mat4 InverseLocal(const Transform& t) {
  glm::vec3 s = t.localScale();
  glm::vec3 inv{s.x != 0 ? 1.0f / s.x : 0.0f, s.y != 0 ? 1.0f / s.y : 0.0f,
                s.z != 0 ? 1.0f / s.z : 0.0f};
  glm::mat4 m = glm::mat4_cast(glm::conjugate(t.localRotation()));
  // scale^-1 * rotation^-1 * translate^-1
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) m[c][r] *= inv[r];
  glm::vec3 p = t.localPosition();
  glm::vec4 tr = m * glm::vec4(-p, 0.0f);
  m[3] = glm::vec4(tr.x, tr.y, tr.z, 1.0f);
  return m;
}

bool HitLocal(const glm::mat4& worldToLocal, glm::vec3 origin, glm::vec3 dir, const Rect& rect,
              bool ignoreReversed, glm::vec2& local, float& t) {
  glm::vec4 o = worldToLocal * glm::vec4(origin, 1.0f);
  glm::vec4 d = worldToLocal * glm::vec4(dir, 0.0f);
  if (std::abs(d.z) < 1e-12f) return false;
  if (ignoreReversed && d.z < 0) return false;
  t = -o.z / d.z;
  local = {o.x + d.x * t, o.y + d.y * t};
  return local.x >= rect.xMin() && local.x <= rect.xMax() && local.y >= rect.yMin() &&
         local.y <= rect.yMax();
}
}  // namespace

Canvas* GraphicRaycaster::canvas() const {
  return GetComponent<Canvas>();
}

void GraphicRaycaster::OnEnable() {
  if (auto* r = CanvasRegistry::Current()) r->AddRaycaster(this);
  // A raycaster is useless without someone to ask it: make sure the event system runs.
  EventSystem::current();
  Invalidate();
}
void GraphicRaycaster::OnDisable() {
  if (auto* r = CanvasRegistry::Current()) r->RemoveRaycaster(this);
}

int GraphicRaycaster::sortOrderPriority() const {
  Canvas* c = canvas();
  return c ? c->effectiveSortingOrder() : 0;
}
bool GraphicRaycaster::isOverlay() const {
  Canvas* c = canvas();
  return c && c->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay;
}

void GraphicRaycaster::Build() {
  entries_.clear();
  clips_.clear();
  Canvas* c = canvas();
  if (!c || !c->isActiveAndEnabled()) return;
  c->rootCanvas()->Refresh();
  RectTransform* rt = c->rectTransform();
  if (!rt) return;
  ValidateChain(rt);
  glm::mat4 parentInverse = rt->parent() ? rt->parent()->worldToLocalMatrix() : glm::mat4(1.0f);
  bool blocks =
      CanvasGroup::EffectiveBlocksRaycasts(rt->parent() ? rt->parent()->gameObject() : nullptr);
  Walk(rt, parentInverse, -1, blocks, true);
}

void GraphicRaycaster::Walk(RectTransform* rt, const glm::mat4& parentInverse, int clip,
                            bool blocks, bool root) {
  if (!rt->gameObject()->activeInHierarchy()) return;
  const auto& node = rt->uiNode();
  // A nested canvas with its own raycaster is raycast on its own.
  if (!root && node.canvas && node.canvas->GetComponent<GraphicRaycaster>() &&
      node.canvas->GetComponent<GraphicRaycaster>()->isActiveAndEnabled())
    return;
  rt->Validate();
  glm::mat4 inverse = InverseLocal(*rt) * parentInverse;
  if (CanvasGroup* g = node.group) {
    if (g->ignoreParentGroups)
      blocks = g->blocksRaycasts;
    else
      blocks = blocks && g->blocksRaycasts;
  }
  Rect rect = rt->rect();
  if (Graphic* gr = node.graphic; gr && gr->raycastTarget && blocks) {
    gr->depth_ = static_cast<int>(entries_.size());
    entries_.push_back({Ref<Graphic>(gr), gr, inverse, rect, clip, gr->depth_});
  } else if (gr) {
    gr->depth_ = -1;
  }
  bool clips = (node.mask && node.graphic) || node.rectMask;
  int childClip = clip;
  if (clips) {
    clips_.push_back({inverse, rect, clip});
    childClip = static_cast<int>(clips_.size()) - 1;
  }
  for (Transform* child : rt->children())
    if (RectTransform* r = AsRectTransform(child)) Walk(r, inverse, childClip, blocks, false);
}

void GraphicRaycaster::Raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& results,
                               bool fresh) {
  CanvasRegistry* registry = CanvasRegistry::Current();
  int frame = registry ? registry->frameCount() : 0;
  int screen = registry ? registry->screenVersion() : 0;
  if (fresh || frame != cached_frame_ || screen != cached_screen_) {
    Build();
    cached_frame_ = frame;
    cached_screen_ = screen;
  }
  Canvas* c = canvas();
  if (!c || entries_.empty()) return;
  const CanvasCamera* camera = c->eventCamera();
  glm::vec3 origin{screenPoint.x, screenPoint.y, -1.0f}, dir{0.0f, 0.0f, 1.0f};
  if (camera) camera->ScreenPointToRay(screenPoint, origin, dir);
  int order = sortOrderPriority();
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    glm::vec2 local;
    float t;
    if (!HitLocal(it->worldToLocal, origin, dir, it->rect, ignoreReversedGraphics, local, t))
      continue;
    if (camera && t < 0) continue;  // behind the camera
    bool clipped = false;
    for (int k = it->clip; k >= 0 && !clipped; k = clips_[static_cast<std::size_t>(k)].parent) {
      glm::vec2 cl;
      float ct;
      const Clip& cp = clips_[static_cast<std::size_t>(k)];
      if (!HitLocal(cp.worldToLocal, origin, dir, cp.rect, false, cl, ct)) clipped = true;
    }
    if (clipped) continue;
    Graphic* g = it->graphic.Get();
    if (!g || !g->isActiveAndEnabled() || !g->Raycast(local)) continue;
    RaycastResult r;
    r.gameObject = Ref<GameObject>(g->gameObject());
    r.module = this;
    r.distance = camera ? t : 0.0f;
    r.depth = it->depth;
    r.sortingOrder = order;
    r.worldPosition = origin + dir * t;
    r.screenPosition = screenPoint;
    results.push_back(r);
  }
}

void GraphicRaycaster::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("ignoreReversedGraphics", ignoreReversedGraphics);
}

}  // namespace engine
