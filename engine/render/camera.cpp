/*
 * Turns a camera's settings and its transform into pixel areas, point conversions, rays, matrices
 * and frustum planes. Nearly all of it rests on the half size of the view at a given depth, which
 * in turn uses the aspect, the pixel rect and the size of the texture or screen being drawn to.
 * Nothing derived is cached, so a change to the transform, target or viewport rect shows in the
 * next call. World to screen goes through viewport space, and the way back runs the same steps in
 * reverse.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
constexpr float kMinDepth = 1e-6f;
}

Camera* Camera::main() {
  World* world = World::Current();
  if (!world) return nullptr;
  Camera* found = nullptr;
  world->ForEachGameObject(false, [&](GameObject* go) {
    // The callback returns true to go on to the next object. A tagged object whose cameras are all
    // disabled therefore does not end the search.
    if (!go->CompareTag(kMainCameraTag)) return true;
    for (Camera* c : go->GetComponents<Camera>())
      if (c->enabled()) {
        found = c;
        return false;
      }
    return true;
  });
  return found;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  World* world = World::Current();
  if (!world) return out;
  for (Camera* c : world->FindObjectsOfType<Camera>())
    if (c->enabled()) out.push_back(c);
  // A stable sort is needed to keep the found order among cameras of equal depth.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  return out;
}

void Camera::SetFieldOfView(float degrees) {
  // At 180 degrees the tangent in HalfExtentsAt blows up, and at 0 the view has no size and
  // Project would divide by zero.
  field_of_view_ = std::clamp(degrees, 0.00001f, 179.0f);
}

glm::vec2 Camera::TargetSize() const {
  if (target_texture_)
    return {static_cast<float>(target_texture_->width()),
            static_cast<float>(target_texture_->height())};
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect Camera::pixelRect() const {
  const glm::vec2 size = TargetSize();
  // The part of the viewport rect that lies on the target.
  const float x0 = std::clamp(rect_.xMin(), 0.0f, 1.0f), x1 = std::clamp(rect_.xMax(), 0.0f, 1.0f);
  const float y0 = std::clamp(rect_.yMin(), 0.0f, 1.0f), y1 = std::clamp(rect_.yMax(), 0.0f, 1.0f);
  // On an 800 x 600 target, a rect at x = 0.5 with width 1 is cut at the right edge and gives x =
  // 400, width 400.
  return Rect(x0 * size.x, y0 * size.y, (x1 - x0) * size.x, (y1 - y0) * size.y);
}

void Camera::SetPixelRect(const Rect& pixels) {
  const glm::vec2 size = TargetSize();
  // Without a target size there is nothing to divide by, so the old rect stays. The result is
  // stored unclamped; pixelRect cuts it to the target when read.
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  rect_ = Rect(pixels.x / size.x, pixels.y / size.y, pixels.width / size.x, pixels.height / size.y);
}

int Camera::pixelWidth() const {
  return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
  return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
  if (aspect_set_) return aspect_;
  const Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

void Camera::SetAspect(float aspect) {
  // Written as a negation so that NaN is refused along with zero and negative values.
  if (!(aspect > 0.0f)) return;
  aspect_ = aspect;
  aspect_set_ = true;
}

bool Camera::Culls(int layer) const {
  // Shifting by a negative count or by 32 or more is undefined, so the range is checked first.
  // With mask 5 (binary 101), layers 0 and 2 pass and layer 1 does not.
  if (layer < 0 || layer > 31) return false;
  return (static_cast<unsigned>(culling_mask_) >> layer) & 1u;
}

// Perspective size grows linearly with depth, while orthographic size ignores it. A 60 degree view
// at depth 10 has a half height of about 5.77; with aspect 2 the half width is about 11.55.
glm::vec2 Camera::HalfExtentsAt(float depth) const {
  const float halfHeight =
      orthographic_ ? orthographic_size_ : depth * std::tan(glm::radians(field_of_view_) * 0.5f);
  return {halfHeight * aspect(), halfHeight};
}

Camera::View Camera::MakeView() const {
  const Transform* t = transform();
  View v;
  v.position = t->position();
  v.inverseRotation = glm::inverse(t->rotation());
  v.orthographic = orthographic_;
  // Taken at depth 1 so that Project only has to multiply by the depth of each point.
  v.halfPerDepth = HalfExtentsAt(1.0f);
  return v;
}

// Moves the point into the camera's frame and divides by the half size at its depth. With half
// size 1 at depth 1, local (2,0,4) gives x = 0.5 + 0.5 * 2 / 4 = 0.75. A point behind the camera
// has a negative depth, which mirrors x and y, so callers must check the sign of the returned z.
glm::vec3 Camera::Project(const View& view, const glm::vec3& world) {
  const glm::vec3 local = view.inverseRotation * (world - view.position);
  const float z = local.z;
  glm::vec2 half = view.halfPerDepth;
  if (!view.orthographic) {
    // A point in the camera's plane projects to infinity; keep it finite and on its side.
    const float depth = std::abs(z) < kMinDepth ? (z < 0 ? -kMinDepth : kMinDepth) : z;
    half *= depth;
  }
  return {0.5f + 0.5f * local.x / half.x, 0.5f + 0.5f * local.y / half.y, z};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  return Project(MakeView(), world);
}

void Camera::WorldToViewportPoints(std::span<const glm::vec3> world,
                                   std::span<glm::vec3> out) const {
  const View view = MakeView();
  // The shorter span sets the count; further entries of out are left as they were.
  const std::size_t n = std::min(world.size(), out.size());
  for (std::size_t i = 0; i < n; ++i) out[i] = Project(view, world[i]);
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const Transform* t = transform();
  // Undoes Project by mapping 0..1 to -1..1 and scaling. In perspective the half size at z = 0 is
  // zero, so each viewport point there becomes the camera's own position.
  const glm::vec2 half = HalfExtentsAt(viewport.z);
  const glm::vec3 local{(viewport.x - 0.5f) * 2.0f * half.x, (viewport.y - 0.5f) * 2.0f * half.y,
                        viewport.z};
  return t->position() + t->rotation() * local;
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
  const Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
  const Rect r = pixelRect();
  // An empty pixel rect yields 0 instead of dividing by zero.
  return {r.width != 0.0f ? (s.x - r.x) / r.width : 0.0f,
          r.height != 0.0f ? (s.y - r.y) / r.height : 0.0f, s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
  // The near distance replaces the caller's z. In perspective it must not be 0, or the start point
  // would coincide with the camera and leave no direction.
  const glm::vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, near_});
  if (orthographic_) return Ray(onNear, transform()->forward());
  return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

glm::mat4 Camera::cameraToWorldMatrix() const {
  const Transform* t = transform();
  glm::mat4 m = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
  // View space looks down -Z: flip the z axis of the camera's own frame.
  return glm::scale(m, glm::vec3(1.0f, 1.0f, -1.0f));
}

glm::mat4 Camera::worldToCameraMatrix() const {
  return glm::inverse(cameraToWorldMatrix());
}

glm::mat4 Camera::projectionMatrix() const {
  if (orthographic_) {
    const glm::vec2 half = HalfExtentsAt(1.0f);
    return glm::ortho(-half.x, half.x, -half.y, half.y, near_, far_);
  }
  return glm::perspective(glm::radians(field_of_view_), aspect(), near_, far_);
}

void Camera::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("fieldOfView", field_of_view_);
  v.Field("nearClipPlane", near_);
  v.Field("farClipPlane", far_);
  v.Field("orthographic", orthographic_);
  v.Field("orthographicSize", orthographic_size_);
  // The rect travels through the visitor as one vector and is written back each time, which
  // changes nothing unless the visitor altered it. An explicit aspect and the target texture are
  // not visited.
  glm::vec4 r{rect_.x, rect_.y, rect_.width, rect_.height};
  v.Field("rect", r);
  rect_ = Rect(r.x, r.y, r.z, r.w);
  v.Field("depth", depth_);
  v.Field("cullingMask", culling_mask_);
  v.Field("clearFlags", clear_flags_);
  v.Field("backgroundColor", background_color_);
  // Loading writes the member directly and bypasses SetFieldOfView, so the limits are applied
  // again here.
  if (v.IsLoading()) field_of_view_ = std::clamp(field_of_view_, 0.00001f, 179.0f);
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
  const float n = camera.nearClipPlane(), f = camera.farClipPlane();
  auto corner = [&](float x, float y, float z) { return camera.ViewportToWorldPoint({x, y, z}); };
  const glm::vec3 nbl = corner(0, 0, n), nbr = corner(1, 0, n), ntl = corner(0, 1, n),
                  ntr = corner(1, 1, n);
  const glm::vec3 fbl = corner(0, 0, f), fbr = corner(1, 0, f), ftl = corner(0, 1, f);
  const glm::vec3 inside = corner(0.5f, 0.5f, (n + f) * 0.5f);
  // Three corners fix a plane but their order may give either facing. A point at the centre of the
  // view, halfway between near and far, settles it, so the corner order in the list below does not
  // affect the normals.
  auto inward = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    Plane p(a, b, c);
    if (p.GetDistanceToPoint(inside) < 0.0f) p.Flip();
    return p;
  };
  return {inward(nbl, ntl, fbl), inward(nbr, fbr, ntr), inward(nbl, fbl, nbr),
          inward(ntl, ntr, ftl), inward(nbl, nbr, ntl), inward(fbl, ftl, fbr)};
}

bool GeometryUtility::TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds) {
  for (const Plane& p : planes) {
    // The box corner furthest along the normal: when even it is outside, the whole box is.
    const glm::vec3 e = bounds.extents;
    // Half the box's size measured along the normal. With normal (1,0,0), extents of 1 and the
    // centre at distance -2, the sum is -1 and the box is rejected; at exactly 0 it touches the
    // plane and is kept.
    const float reach =
        std::abs(p.normal.x) * e.x + std::abs(p.normal.y) * e.y + std::abs(p.normal.z) * e.z;
    if (p.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
