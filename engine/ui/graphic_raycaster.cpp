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
// Where the ray meets the plane of a rectangle whose local-to-world matrix is `m`: solves
// o + x * u + y * v = origin + dir * t with the matrix's x and y axes, so a zero or negative
// scale along z changes nothing. Reversed: the rectangle faces away from the ray.
bool HitLocal(const glm::mat4& m, glm::vec3 origin, glm::vec3 dir, const Rect& rect,
              bool ignoreReversed, glm::vec2& local, float& t) {
  glm::vec3 ax{m[0]}, ay{m[1]}, az{m[2]}, o{m[3]};
  if (ignoreReversed && glm::dot(az, dir) < 0.0f) return false;
  glm::vec3 c = -dir;
  glm::vec3 bc = glm::cross(ay, c);
  float det = glm::dot(ax, bc);
  if (std::abs(det) < 1e-12f) return false;  // edge-on or collapsed
  glm::vec3 r = origin - o;
  local = {glm::dot(r, bc) / det, glm::dot(ax, glm::cross(r, c)) / det};
  t = glm::dot(ax, glm::cross(ay, r)) / det;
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
  if (Transform* p = rt->parent()) parent = p->localToWorldMatrix();
  bool blocks =
      CanvasGroup::EffectiveBlocksRaycasts(rt->parent() ? rt->parent()->gameObject() : nullptr);
  Walk(rt, parent, rt->ParentRect(), -1, blocks, true);
}

void GraphicRaycaster::Walk(RectTransform* rt, const glm::mat4& parent, const Rect& parentRect,
                            int clip, bool blocks, bool root) {
  const auto& node = rt->uiNode();
  if (!node.active) return;
  // A nested canvas with its own raycaster is raycast on its own.
  if (!root && node.canvas) {
    auto* own = node.canvas->GetComponent<GraphicRaycaster>();
    if (own && own->isActiveAndEnabled()) return;
  }
  // localPosition is the truth for placement here: rect transforms keep it in step when they
  // are enabled, re-parented or resized, and a plain-transform write is a valid placement.
  glm::mat4 m;
  const glm::quat& q = rt->localRotation();
  const glm::vec3& sc = rt->localScale();
  const glm::vec3& p = rt->localPosition();
  if (q == glm::quat(1, 0, 0, 0)) {
    // Unrotated (the usual case): scale the axes and move the origin.
    m[0] = parent[0] * sc.x;
    m[1] = parent[1] * sc.y;
    m[2] = parent[2] * sc.z;
    m[3] = parent[0] * p.x + parent[1] * p.y + parent[2] * p.z + parent[3];
  } else {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q);
    local[0] *= sc.x;
    local[1] *= sc.y;
    local[2] *= sc.z;
    m = parent * local;
  }
  if (CanvasGroup* g = node.group) {
    if (g->ignoreParentGroups)
      blocks = g->blocksRaycasts;
    else
      blocks = blocks && g->blocksRaycasts;
  }
  Rect rect = rt->RectFor(parentRect.size());
  if (Graphic* gr = node.graphic; gr && gr->raycastTarget && blocks) {
    // Filled in place: building a temporary Entry costs a store-forwarding stall per graphic.
    Entry& e = entries_.emplace_back();
    e.graphic = gr;
    e.rect = rect;
    e.clip = clip;
    e.depth = static_cast<int>(entries_.size()) - 1;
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
  int graphics = registry ? registry->graphicsVersion() : 0;
  if (fresh || frame != cached_frame_ || screen != cached_screen_ || graphics != cached_graphics_) {
    Build();
    cached_frame_ = frame;
    cached_screen_ = screen;
    cached_graphics_ = graphics;
  }
  Canvas* c = canvas();
  if (!c || entries_.empty()) return;
  const CanvasCamera* camera = overlay_ ? nullptr : c->eventCamera();
  if (!overlay_ && !camera) return;  // the camera went away since the walk
  glm::vec3 origin{screenPoint.x, screenPoint.y, -1.0f}, dir{0.0f, 0.0f, 1.0f};
  if (camera) camera->ScreenPointToRay(screenPoint, origin, dir);
  int order = sortOrderPriority();
  for (std::size_t n = entries_.size(); n-- > 0;) {
    if (overlay_) {
      const glm::vec4& b = bounds_[n];
      if (screenPoint.x < b.x || screenPoint.y < b.y || screenPoint.x > b.z || screenPoint.y > b.w)
        continue;
    }
    const Entry& e = entries_[n];
    Graphic* g = e.graphic;
    glm::vec2 local;
    float t;
    // Overlay candidates: the exact test with the graphic's own matrix.
    glm::mat4 matrix = overlay_ ? g->transform()->localToWorldMatrix() : matrices_[n];
    if (!HitLocal(matrix, origin, dir, e.rect, ignoreReversedGraphics, local, t)) continue;
    if (camera && t < 0) continue;  // behind the camera
    bool clipped = false;
    for (int k = e.clip; k >= 0 && !clipped; k = clips_[static_cast<std::size_t>(k)].parent) {
      glm::vec2 cl;
      float ct;
      const Clip& cp = clips_[static_cast<std::size_t>(k)];
      if (!HitLocal(cp.matrix, origin, dir, cp.rect, false, cl, ct)) clipped = true;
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
