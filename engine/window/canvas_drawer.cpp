/*
 * Turns the active canvases into a DrawList of textured quads and fans for one frame. Build sorts
 * the root canvases and starts Walk on each; Walk goes down the RectTransform tree with the
 * matrix, parent rectangle, alpha and clip, and adds a node's graphic before its children, so
 * children come later in the list. The draw methods work in the node's local units, and ToScreen
 * converts the points as they are added. They set the list's state before adding shapes, taking
 * the clip that Walk has put into the Pass.
 */
#include "engine/window/canvas_drawer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/window/glyph_atlas.h"
#include "engine/window/text_layout.h"

namespace engine {

namespace {

// Scaling the first three columns equals multiplying by a scale matrix on the right, so a point is
// scaled, then rotated, then moved.
glm::mat4 LocalMatrix(const glm::mat4& parent, const Transform& t) {
  glm::mat4 local =
      glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation());
  local[0] *= t.localScale().x;
  local[1] *= t.localScale().y;
  local[2] *= t.localScale().z;
  return parent * local;
}

// The point of `uv` matching a point of `r` (texture rectangles stretch with the rectangle).
glm::vec2 UvAt(const Rect& r, const Rect& uv, glm::vec2 p) {
  // A rectangle with no width or height maps to the start of `uv` instead of dividing by zero.
  glm::vec2 t{r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f,
              r.height != 0.0f ? (p.y - r.y) / r.height : 0.0f};
  return {uv.x + t.x * uv.width, uv.y + t.y * uv.height};
}

// Where a ray from `c` at `angle` (radians) leaves the rectangle.
glm::vec2 Exit(const Rect& r, glm::vec2 c, float angle) {
  // Takes the nearest edge the ray heads for. Directions within 1e-6 of an axis skip the other
  // axis: the cosine of 90 degrees comes out as a tiny non-zero float, and for a centre lying on
  // an edge that would give a distance of zero and collapse the ray.
  glm::vec2 d{std::cos(angle), std::sin(angle)};
  float t = 1e30f;
  if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
  if (t > 1e29f) t = 0.0f;
  return c + d * std::max(0.0f, t);
}

// Fits the sprite's proportions inside `r`. For a 200 x 100 rectangle and a square sprite, 2 > 1
// cuts the width to 100; with r.x = -100 the pivot is 0.5, so the result starts at x = -50. Empty
// sizes return `r` unchanged, which covers images without a sprite.
Rect PreserveAspect(const Rect& r, glm::vec2 spriteSize) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  float aspect = spriteSize.x / spriteSize.y;
  glm::vec2 size = r.size();
  if (size.x / size.y > aspect)
    size.x = size.y * aspect;
  else
    size.y = size.x / aspect;
  // Shrunk about the pivot (the local origin), as the rectangle itself is placed.
  glm::vec2 pivot{-r.x / r.width, -r.y / r.height};
  return Rect(-pivot * size, size);
}

}  // namespace

// [SECTION] Walk

void CanvasDrawer::Build(DrawList& list, glm::vec2 screenSize) {
  list.Clear();
  // BeginFrame and EndFrame enclose all the text drawing of the frame.
  glyphs_.BeginFrame();
  std::vector<Canvas*> roots;
  for (Canvas* c : engine_.world().FindObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  // Canvases with equal order keep the sequence in which they were found, as the sort is stable.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    bool ao = a->eventCamera() == nullptr, bo = b->eventCamera() == nullptr;
    if (ao != bo) return !ao;  // world and camera canvases under the overlays
    return a->sortingOrder() < b->sortingOrder();
  });
  for (Canvas* canvas : roots) {
    canvas->Refresh();
    RectTransform* rt = canvas->rectTransform();
    if (!rt) continue;
    ValidateChain(rt);
    Pass pass{&list, canvas->eventCamera(), screenSize, std::nullopt};
    glm::mat4 parent(1.0f);
    if (Transform* p = rt->parent()) parent = p->localToWorldMatrix();
    // Starts with the alpha of the groups above the canvas; Walk multiplies in the canvas's own
    // group.
    float alpha = CanvasGroup::EffectiveAlpha(rt->parent() ? rt->parent()->gameObject() : nullptr);
    Walk(pass, rt, parent, rt->ParentRect(), alpha, std::nullopt);
  }
  list.SetState(nullptr, std::nullopt);
  glyphs_.EndFrame();
}

void CanvasDrawer::Walk(Pass& pass, RectTransform* rt, const glm::mat4& parent,
                        const Rect& parentRect, float alpha, const std::optional<ClipRect>& clip) {
  const auto& node = rt->uiNode();
  // Returning here leaves out the whole subtree, not just this node.
  if (!node.active || !rt->gameObject()->activeInHierarchy()) return;
  glm::mat4 m = LocalMatrix(parent, *rt);
  if (CanvasGroup* g = node.group; g && g->isActiveAndEnabled())
    alpha = g->ignoreParentGroups ? g->alpha() : alpha * g->alpha();
  Rect rect = rt->RectFor(parentRect.size());
  bool maskHidesGraphic =
      node.mask && node.mask->isActiveAndEnabled() && !node.mask->showMaskGraphic;
  // These tests skip only the node's own graphic. The walk goes on even at alpha 0, because a
  // group further down with ignoreParentGroups starts again from its own alpha.
  if (Graphic* gr = node.graphic; gr && gr->isActiveAndEnabled() && !maskHidesGraphic &&
                                  alpha > 0.0f && !(clip && clip->empty())) {
    pass.clip = clip;
    glm::vec4 color = gr->color();
    color.a *= alpha;
    if (auto* image = dynamic_cast<Image*>(gr))
      DrawImage(pass, *image, m, rect, color);
    else if (auto* raw = dynamic_cast<RawImage*>(gr))
      DrawRawImage(pass, *raw, m, rect, color);
    else if (auto* text = dynamic_cast<Text*>(gr))
      DrawText(pass, *text, m, rect, alpha);
  }
  // A mask clips its children but not its own graphic, which was drawn with the inherited clip.
  // Mask needs a graphic on the node to count, RectMask2D does not. Nested masks intersect, so a
  // clip can only get smaller on the way down.
  std::optional<ClipRect> childClip = clip;
  bool masks = (node.mask && node.mask->isActiveAndEnabled() && node.graphic) ||
               (node.rectMask && node.rectMask->isActiveAndEnabled());
  if (masks) {
    ClipRect own = ScreenBounds(pass, m, rect);
    childClip = clip ? clip->Intersect(own) : own;
  }
  // A child that is no RectTransform is passed over together with everything below it.
  for (Transform* child : rt->children())
    if (RectTransform* r = AsRectTransform(child)) Walk(pass, r, m, rect, alpha, childClip);
}

// [SECTION] Geometry

glm::vec2 CanvasDrawer::ToScreen(const Pass& pass, const glm::mat4& m, glm::vec2 local) const {
  glm::vec3 world{m * glm::vec4(local, 0.0f, 1.0f)};
  // Without a camera, world units already are screen pixels.
  if (!pass.camera) return {world.x, world.y};
  glm::vec3 s = pass.camera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

// The upright pixel box around the four transformed corners; a rotated rectangle gets a box larger
// than itself. Rounding goes outwards: 10.2 to 20.5 becomes 10 to 21, a width of 11.
ClipRect CanvasDrawer::ScreenBounds(const Pass& pass, const glm::mat4& m, const Rect& r) const {
  glm::vec2 mn{1e30f}, mx{-1e30f};
  for (glm::vec2 p : {glm::vec2{r.xMin(), r.yMin()}, glm::vec2{r.xMin(), r.yMax()},
                      glm::vec2{r.xMax(), r.yMax()}, glm::vec2{r.xMax(), r.yMin()}}) {
    glm::vec2 s = ToScreen(pass, m, p);
    mn = glm::min(mn, s);
    mx = glm::max(mx, s);
  }
  int x0 = static_cast<int>(std::floor(mn.x)), y0 = static_cast<int>(std::floor(mn.y));
  int x1 = static_cast<int>(std::ceil(mx.x)), y1 = static_cast<int>(std::ceil(mx.y));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void CanvasDrawer::Quad(Pass& pass, const glm::mat4& m, const Rect& r, const Rect& uv,
                        glm::vec4 color, float slant) {
  // Empty pieces are dropped here, so callers need not check, for instance for a sliced image
  // whose middle has shrunk to nothing.
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  // The slant moves the top edge only: 0.2 on a height of 10 shifts it by 2 units, while the
  // bottom edge stays put.
  float skew = slant * r.height;
  glm::vec2 corners[4] = {
      ToScreen(pass, m, {r.xMin(), r.yMin()}), ToScreen(pass, m, {r.xMin() + skew, r.yMax()}),
      ToScreen(pass, m, {r.xMax() + skew, r.yMax()}), ToScreen(pass, m, {r.xMax(), r.yMin()})};
  glm::vec2 uvs[4] = {{uv.xMin(), uv.yMin()},
                      {uv.xMin(), uv.yMax()},
                      {uv.xMax(), uv.yMax()},
                      {uv.xMax(), uv.yMin()}};
  pass.list->AddQuad(corners, uvs, color);
}

// [SECTION] Graphics

void CanvasDrawer::DrawImage(Pass& pass, Image& image, const glm::mat4& m, Rect rect,
                             glm::vec4 color) {
  const UITexture* texture = nullptr;
  Rect uv(0.0f, 0.0f, 1.0f, 1.0f);
  glm::vec4 border{0.0f};    // local units
  glm::vec4 uvBorder{0.0f};  // texture units
  glm::vec2 spriteSize{0.0f};
  if (!image.sprite().empty()) {
    // With a sprite named, the image draws nothing if it is not visible or the sprite is not
    // found. With none named, it goes on without a texture as a plain coloured shape.
    if (!image.isVisible()) return;
    SpriteLibrary::Lookup found;
    auto sprite = engine_.Service<SpriteLibrary>().TryFind(image.atlas(), image.sprite(), &found);
    if (!sprite) return;
    texture = sprite->texture().get();
    uv = sprite->uvRect();
    spriteSize = sprite->rect().size();
    Canvas* canvas = image.canvas();
    float reference = canvas ? canvas->referencePixelsPerUnit : 100.0f;
    // Converts border pixels to local units: a sprite with 200 pixels per unit on a canvas with
    // reference 100 gives 2, so a 20 pixel border is 10 units wide. The lower bounds keep the
    // divisions away from zero.
    float perUnit = sprite->pixelsPerUnit() / std::max(reference, 1e-3f);
    border = sprite->border() / std::max(perUnit, 1e-3f);
    glm::vec2 uvPerPixel{spriteSize.x > 0 ? uv.width / spriteSize.x : 0.0f,
                         spriteSize.y > 0 ? uv.height / spriteSize.y : 0.0f};
    // The border is ordered left, bottom, right, top, so the x and y factors repeat to match.
    uvBorder = sprite->border() * glm::vec4(uvPerPixel, uvPerPixel);
  }
  pass.list->SetState(texture, pass.clip, image.material == kGreyScaleMaterial);
  // A sliced image whose sprite has no border is drawn as one quad below.
  bool sliced = image.type == Image::Type::Sliced && border != glm::vec4(0.0f);
  if (image.preserveAspect && !sliced) rect = PreserveAspect(rect, spriteSize);
  if (sliced) {
    // Borders shrink in proportion when the rectangle is smaller than both together.
    float sx = border.x + border.z > rect.width ? rect.width / (border.x + border.z) : 1.0f;
    // Borders of 25 + 25 on a height of 40 give 40 / 50 = 0.8, so each is 20 high and the middle
    // row vanishes. The texture borders are not scaled; the corners are squeezed instead.
    float sy = border.y + border.w > rect.height ? rect.height / (border.y + border.w) : 1.0f;
    std::array<float, 4> xs{rect.xMin(), rect.xMin() + border.x * sx, rect.xMax() - border.z * sx,
                            rect.xMax()};
    std::array<float, 4> ys{rect.yMin(), rect.yMin() + border.y * sy, rect.yMax() - border.w * sy,
                            rect.yMax()};
    std::array<float, 4> us{uv.xMin(), uv.xMin() + uvBorder.x, uv.xMax() - uvBorder.z, uv.xMax()};
    std::array<float, 4> vs{uv.yMin(), uv.yMin() + uvBorder.y, uv.yMax() - uvBorder.w, uv.yMax()};
    // Nine cells between neighbouring cuts, from the bottom row up; corners keep their size while
    // edges and middle stretch.
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (i == 1 && j == 1 && !image.fillCenter) continue;
        Quad(pass, m, Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]),
             Rect::MinMaxRect(us[i], vs[j], us[i + 1], vs[j + 1]), color);
      }
    return;
  }
  if (image.type != Image::Type::Filled || image.fillAmount() >= 1.0f) {
    Quad(pass, m, rect, uv, color);
    return;
  }
  float amount = std::clamp(image.fillAmount(), 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  if (image.fillMethod == Image::FillMethod::Horizontal ||
      image.fillMethod == Image::FillMethod::Vertical) {
    bool horizontal = image.fillMethod == Image::FillMethod::Horizontal;
    bool fromEnd = image.fillOrigin == 1;  // right or top
    // Rectangle and texture are cut by the same share, so the image is cropped, not squeezed. At
    // 0.25 of a 100 wide rectangle filled from the right, r is 25 wide and begins at xMax - 25,
    // with the last quarter of the texture.
    Rect r = rect, u = uv;
    if (horizontal) {
      r.width *= amount;
      u.width *= amount;
      if (fromEnd) {
        r.x = rect.xMax() - r.width;
        u.x = uv.xMax() - u.width;
      }
    } else {
      r.height *= amount;
      u.height *= amount;
      if (fromEnd) {
        r.y = rect.yMax() - r.height;
        u.y = uv.yMax() - u.height;
      }
    }
    Quad(pass, m, r, u, color);
    return;
  }
  // Radial fills: a fan from the centre (360), an edge's middle (180) or a corner (90), starting
  // at the origin's side and turning the chosen way.
  glm::vec2 centre = rect.center();
  float start = 0.0f, sweep = 2.0f * std::numbers::pi_v<float>;
  // Keeps the index within the four-entry tables below, whatever value the field holds.
  int origin = image.fillOrigin & 3;
  const float deg = std::numbers::pi_v<float> / 180.0f;
  switch (image.fillMethod) {
    case Image::FillMethod::Radial360:
      start = std::array<float, 4>{-90, 0, 90, 180}[origin] * deg;
      break;
    case Image::FillMethod::Radial180: {
      sweep = std::numbers::pi_v<float>;
      // The centre is the middle of the origin's edge, and the start angle lies along that edge.
      // From the bottom, a clockwise fill starts at 180 degrees (left) and falls through 90 to 0.
      std::array<glm::vec2, 4> centres{
          glm::vec2{centre.x, rect.yMin()}, glm::vec2{rect.xMin(), centre.y},
          glm::vec2{centre.x, rect.yMax()}, glm::vec2{rect.xMax(), centre.y}};
      centre = centres[origin];
      start = std::array<float, 4>{180, 90, 0, -90}[origin] * deg;
      break;
    }
    default: {  // Radial90
      sweep = 0.5f * std::numbers::pi_v<float>;
      // The fan opens from a corner, and the start angle follows one of its two sides: at the
      // bottom left a clockwise fill starts upwards at 90 degrees and falls to 0.
      std::array<glm::vec2, 4> corners{
          glm::vec2{rect.xMin(), rect.yMin()}, glm::vec2{rect.xMin(), rect.yMax()},
          glm::vec2{rect.xMax(), rect.yMax()}, glm::vec2{rect.xMax(), rect.yMin()}};
      centre = corners[origin];
      start = std::array<float, 4>{90, 0, -90, 180}[origin] * deg;
      break;
    }
  }
  float dir = -1.0f;  // clockwise: the angle falls
  if (!image.fillClockwise) {
    // Counterclockwise covers the same area from its other end: a half fill from the bottom starts
    // at 180 - 180 = 0 degrees and rises.
    start -= sweep;
    dir = 1.0f;
  }
  float end = sweep * amount;
  // The outline pairs each point with the angle turned since the start. It begins with the two
  // points where the fill's edges leave the rectangle.
  std::vector<std::pair<float, glm::vec2>> outline{{0.0f, Exit(rect, centre, start)},
                                                   {end, Exit(rect, centre, start + dir * end)}};
  for (glm::vec2 corner :
       {glm::vec2{rect.xMin(), rect.yMin()}, glm::vec2{rect.xMin(), rect.yMax()},
        glm::vec2{rect.xMax(), rect.yMax()}, glm::vec2{rect.xMax(), rect.yMin()}}) {
    glm::vec2 d = corner - centre;
    // A corner fill's own centre has no direction and is already the fan's first point.
    if (glm::dot(d, d) < 1e-8f) continue;
    float t = dir * (std::atan2(d.y, d.x) - start);
    // Brings the angle into 0 to 2 pi. The first fmod can leave a negative rest, which the added
    // turn makes positive before the second.
    t = std::fmod(std::fmod(t, 2.0f * std::numbers::pi_v<float>) + 2.0f * std::numbers::pi_v<float>,
                  2.0f * std::numbers::pi_v<float>);
    // Only corners strictly inside the fill belong to the outline; the margin avoids doubling its
    // two end points. A square filled to 0.5 clockwise from the top ends at 180 degrees: the right
    // corners lie at 45 and 135 and are kept, the left ones at 225 and 315 are not.
    if (t > 1e-4f && t < end - 1e-4f) outline.emplace_back(t, corner);
  }
  // The fan needs its rim in turning order, but the end point was added before the corners.
  std::sort(outline.begin(), outline.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<glm::vec2> points{ToScreen(pass, m, centre)};
  std::vector<glm::vec2> uvs{UvAt(rect, uv, centre)};
  for (const auto& [t, p] : outline) {
    points.push_back(ToScreen(pass, m, p));
    uvs.push_back(UvAt(rect, uv, p));
  }
  pass.list->AddFan(points, uvs, color);
}

void CanvasDrawer::DrawRawImage(Pass& pass, RawImage& image, const glm::mat4& m, const Rect& rect,
                                glm::vec4 color) {
  pass.list->SetState(image.texture(), pass.clip, image.material == kGreyScaleMaterial);
  Rect uv(image.uvRect.x, image.uvRect.y, image.uvRect.z, image.uvRect.w);
  Quad(pass, m, rect, uv, color);
}

void CanvasDrawer::DrawText(Pass& pass, Text& text, const glm::mat4& m, const Rect& rect,
                            float alpha) {
  if (!glyphs_.ok()) return;
  glm::vec2 o = ToScreen(pass, m, {0.0f, 0.0f});
  // Screen pixels per local unit, measured along the node's up axis, so it includes canvas and
  // node scale as well as the camera.
  float scale = glm::length(ToScreen(pass, m, {0.0f, 1.0f}) - o);
  TextLayout layout = LayoutText(glyphs_, text, rect, scale);
  pass.list->SetState(glyphs_.texture().get(), pass.clip);
  for (const GlyphQuad& q : layout.quads) {
    glm::vec4 color = q.color;
    // The colour comes from each glyph quad; only the alpha of the canvas groups is multiplied in
    // here.
    color.a *= alpha;
    Quad(pass, m, Rect::MinMax(q.min, q.max), q.uv, color, q.slant);
  }
}

}  // namespace engine
