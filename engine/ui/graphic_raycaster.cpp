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
  bounds_.clear();
  matrices_.clear();
  clips_.clear();
  Canvas* c = canvas();
  if (!c || !c->isActiveAndEnabled()) return;
  c->rootCanvas()->Refresh();
  RectTransform* rt = c->rectTransform();
  if (!rt) return;
  ValidateChain(rt);
  overlay_ = c->eventCamera() == nullptr;
  glm::mat4 parent(1.0f);
  if (Transform* p = rt->parent())
    parent = overlay_ ? p->localToWorldMatrix() : p->worldToLocalMatrix();
  bool blocks =
      CanvasGroup::EffectiveBlocksRaycasts(rt->parent() ? rt->parent()->gameObject() : nullptr);
  Walk(rt, parent, rt->ParentRect(), -1, blocks, true);
}

void GraphicRaycaster::Walk(RectTransform* rt, const glm::mat4& parent, const Rect& parentRect,
                            int clip, bool blocks, bool root) {
  if (!rt->gameObject()->activeInHierarchy()) return;
  const auto& node = rt->uiNode();
  // A nested canvas with its own raycaster is raycast on its own.
  if (!root && node.canvas) {
    auto* own = node.canvas->GetComponent<GraphicRaycaster>();
    if (own && own->isActiveAndEnabled()) return;
  }
  rt->ValidateIn(parentRect);
  glm::mat4 m;
  if (overlay_) {
    const glm::quat& q = rt->localRotation();
    const glm::vec3& s = rt->localScale();
    const glm::vec3& p = rt->localPosition();
    if (q == glm::quat(1, 0, 0, 0)) {
      // Unrotated (the usual case): scale the axes and move the origin.
      m[0] = parent[0] * s.x;
      m[1] = parent[1] * s.y;
      m[2] = parent[2] * s.z;
      m[3] = parent[0] * p.x + parent[1] * p.y + parent[2] * p.z + parent[3];
    } else {
      glm::mat4 local = glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q);
      local[0] *= s.x;
      local[1] *= s.y;
      local[2] *= s.z;
      m = parent * local;
    }
  } else {
    m = InverseLocal(*rt) * parent;
  }
  if (CanvasGroup* g = node.group) {
    if (g->ignoreParentGroups)
      blocks = g->blocksRaycasts;
    else
      blocks = blocks && g->blocksRaycasts;
  }
  Rect rect = rt->RectFor(parentRect.size());
  if (Graphic* gr = node.graphic; gr && gr->raycastTarget && blocks) {
    gr->depth_ = static_cast<int>(entries_.size());
    // Filled in place: building a temporary Entry costs a store-forwarding stall per graphic.
    Entry& e = entries_.emplace_back();
    e.graphic = Ref<Graphic>(gr);
    e.rect = rect;
    e.clip = clip;
    e.depth = gr->depth_;
    if (!overlay_) {
      matrices_.push_back(m);
    } else {
      // Screen bounds of the rectangle seen along the view axis.
      glm::vec2 o{m[3]}, ax{m[0]}, ay{m[1]};
      glm::vec2 c0 = o + ax * rect.xMin() + ay * rect.yMin();
      glm::vec2 c1 = o + ax * rect.xMax() + ay * rect.yMin();
      glm::vec2 c2 = o + ax * rect.xMin() + ay * rect.yMax();
      glm::vec2 c3 = o + ax * rect.xMax() + ay * rect.yMax();
      glm::vec2 mn = glm::min(glm::min(c0, c1), glm::min(c2, c3));
      glm::vec2 mx = glm::max(glm::max(c0, c1), glm::max(c2, c3));
      bounds_.emplace_back(mn.x, mn.y, mx.x, mx.y);
    }
  } else if (gr) {
    gr->depth_ = -1;
  }
  int childClip = clip;
  if ((node.mask && node.graphic) || node.rectMask) {
    clips_.push_back({m, rect, clip});
    childClip = static_cast<int>(clips_.size()) - 1;
  }
  for (Transform* child : rt->children())
    if (RectTransform* r = AsRectTransform(child)) Walk(r, m, rect, childClip, blocks, false);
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
  const CanvasCamera* camera = overlay_ ? nullptr : c->eventCamera();
  if (!overlay_ && !camera) return;  // the camera went away since the walk
  glm::vec3 origin{screenPoint.x, screenPoint.y, -1.0f}, dir{0.0f, 0.0f, 1.0f};
  if (camera) camera->ScreenPointToRay(screenPoint, origin, dir);
  int order = sortOrderPriority();
  auto toLocal = [&](const glm::mat4& m) { return overlay_ ? glm::inverse(m) : m; };
  for (std::size_t n = entries_.size(); n-- > 0;) {
    if (overlay_) {
      const glm::vec4& b = bounds_[n];
      if (screenPoint.x < b.x || screenPoint.y < b.y || screenPoint.x > b.z || screenPoint.y > b.w)
        continue;
    }
    const Entry& e = entries_[n];
    Graphic* g = e.graphic.Get();
    if (!g) continue;
    glm::vec2 local;
    float t;
    // Overlay candidates: the exact test with the graphic's own matrix.
    glm::mat4 toLocalMatrix = overlay_ ? g->transform()->worldToLocalMatrix() : matrices_[n];
    if (!HitLocal(toLocalMatrix, origin, dir, e.rect, ignoreReversedGraphics, local, t)) continue;
    if (camera && t < 0) continue;  // behind the camera
    bool clipped = false;
    for (int k = e.clip; k >= 0 && !clipped; k = clips_[static_cast<std::size_t>(k)].parent) {
      glm::vec2 cl;
      float ct;
      const Clip& cp = clips_[static_cast<std::size_t>(k)];
      if (!HitLocal(toLocal(cp.matrix), origin, dir, cp.rect, false, cl, ct)) clipped = true;
    }
    if (clipped) continue;
    if (!g->isActiveAndEnabled() || !g->Raycast(local)) continue;
    RaycastResult r;
    r.gameObject = Ref<GameObject>(g->gameObject());
    r.module = this;
    r.distance = camera ? t : 0.0f;
    r.depth = e.depth;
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
