#pragma once
// Camera: projection state and the conversions between world, viewport and screen points.
//
// Conventions:
// - The camera looks along its transform's +Z with +Y up (left-handed, like Transform).
// - Viewport points run 0..1 across the camera's view from the bottom-left corner; screen points
//   are pixels of the screen (or of the target texture) from its bottom-left corner, offset by
//   the camera's viewport rect. The z of both is the depth along the view axis in world units.
// - fieldOfView is the vertical angle in degrees; aspect is width over height of the camera's
//   pixel rect unless set explicitly (ResetAspect returns to the computed one).
// - Camera::main is the first enabled camera tagged "MainCamera" in hierarchy order.
// - A camera can serve a UI canvas (it is a CanvasCamera), for camera and world canvases.
#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/rect.h"
#include "engine/render/color.h"
#include "engine/ui/canvas_camera.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour, public CanvasCamera {
 public:
  static constexpr std::string_view kTypeName = "Camera";
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  Camera() = default;
  Camera(const Camera& other) = default;

  // The first enabled camera tagged "MainCamera" on an active object; nullptr when none.
  static Camera* main();
  // Enabled cameras on active objects, in ascending depth (hierarchy order among equals).
  static std::vector<Camera*> allCameras();

  float fieldOfView() const { return field_of_view_; }
  void SetFieldOfView(float degrees);  // clamped to 0.00001..179
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float d) { near_ = d; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float d) { far_ = d; }
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool on) { orthographic_ = on; }
  // Half the vertical size of the view in world units (orthographic cameras).
  float orthographicSize() const { return orthographic_size_; }
  void SetOrthographicSize(float size) { orthographic_size_ = size; }

  float aspect() const;
  void SetAspect(float aspect);
  void ResetAspect() { aspect_set_ = false; }

  // Viewport rectangle in normalised screen coordinates (0..1).
  const Rect& rect() const { return rect_; }
  void SetRect(const Rect& r) { rect_ = r; }
  Rect pixelRect() const;
  void SetPixelRect(const Rect& pixels);
  int pixelWidth() const;
  int pixelHeight() const;

  float depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }
  int cullingMask() const { return culling_mask_; }
  void SetCullingMask(int mask) { culling_mask_ = mask; }
  // Whether objects of `layer` (0..31) are drawn by this camera.
  bool Culls(int layer) const;
  CameraClearFlags clearFlags() const { return clear_flags_; }
  void SetClearFlags(CameraClearFlags f) { clear_flags_ = f; }
  const Color& backgroundColor() const { return background_color_; }
  void SetBackgroundColor(const Color& c) { background_color_ = c; }

  // Where the camera renders instead of the screen (nullptr: the screen).
  const std::shared_ptr<RenderTexture>& targetTexture() const { return target_texture_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> texture) {
    target_texture_ = std::move(texture);
  }

  // --- Conversions ---
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  // Many points at once (the camera's placement and projection are read once); `out` must be
  // at least as long as `world`.
  void WorldToViewportPoints(std::span<const glm::vec3> world, std::span<glm::vec3> out) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const override;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  // Rays start on the near plane; perspective rays point away from the camera's position,
  // orthographic rays along its forward axis. The z of the argument is ignored.
  Ray ViewportPointToRay(const glm::vec3& viewport) const;
  Ray ScreenPointToRay(const glm::vec3& screen) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const {
    return ScreenPointToRay(glm::vec3(screen, 0.0f));
  }
  void ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const override {
    const Ray ray = ScreenPointToRay(glm::vec3(screen, 0.0f));
    origin = ray.origin;
    direction = ray.direction;
  }

  // Matrices in the usual graphics convention (view space looks down -Z, clip z in -1..1).
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 cameraToWorldMatrix() const;
  glm::mat4 projectionMatrix() const;

  void Fields(FieldVisitor& visitor) override;

 private:
  // What projecting a point needs, read once from the transform and the screen.
  struct View {
    glm::vec3 position;
    glm::quat inverseRotation;
    glm::vec2 halfPerDepth;  // half width and height at depth 1 (perspective) or in total (ortho)
    bool orthographic;
  };
  View MakeView() const;
  static glm::vec3 Project(const View& view, const glm::vec3& world);
  // Half width and half height of the view at `depth` along the view axis.
  glm::vec2 HalfExtentsAt(float depth) const;
  glm::vec2 TargetSize() const;

  float field_of_view_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  bool orthographic_ = false;
  float orthographic_size_ = 5.0f;
  float aspect_ = 1.0f;
  bool aspect_set_ = false;
  Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
  float depth_ = 0.0f;
  int culling_mask_ = -1;
  CameraClearFlags clear_flags_ = CameraClearFlags::Skybox;
  Color background_color_{0.192f, 0.302f, 0.475f, 0.0f};
  std::shared_ptr<RenderTexture> target_texture_;
};

struct GeometryUtility {
  // The six planes of the camera's view volume with normals pointing inwards, in the order
  // left, right, bottom, top, near, far.
  static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
  // True when the box is inside or intersects all planes (conservative: a box near a corner
  // outside the volume may still test true).
  static bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds);
};

}  // namespace engine
