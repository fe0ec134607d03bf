#pragma once
// Raycasts pointer positions against the graphics of one canvas.
//
// Graphics are tested in reverse draw order (depth-first hierarchy order; later siblings are on
// top). A graphic is a target when it is enabled with raycastTarget set, its effective canvas
// groups block raycasts, the point is inside its rectangle and inside every Mask/RectMask2D
// above it, and (with ignoreReversedGraphics) it faces the viewer. Nested canvases are part of
// their parent's pass unless they carry a raycaster of their own.
//
// The walk is cached per frame: the event system raycasts every pointer of a frame against one
// snapshot, taken again when a graphic is enabled or disabled meanwhile. RaycastAll from game
// code always takes a fresh one.
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/event_data.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class Graphic;

class GraphicRaycaster : public Behaviour {
 public:
  GraphicRaycaster() = default;
  // A copy has no cached walk (the original's points at the original's graphics).
  GraphicRaycaster(const GraphicRaycaster& other)
      : Behaviour(other), ignoreReversedGraphics(other.ignoreReversedGraphics) {}

  bool ignoreReversedGraphics = true;

  Canvas* canvas() const;
  // Hits at a screen point, topmost first, appended to `results`.
  void Raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& results, bool fresh = false);
  // Discards the cached walk.
  void Invalidate() { cached_frame_ = -1; }
  int sortOrderPriority() const;
  bool isOverlay() const;

  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Overlay canvases keep the screen bounds of each rectangle (a cheap reject; the exact test
  // takes the matrix of the few candidates from their transforms). Camera and world canvases
  // keep every local-to-world matrix.
  struct Clip {
    glm::mat4 matrix;
    Rect rect;
    int parent;
  };
  struct Entry {
    Graphic* graphic;  // valid while graphicsVersion is unchanged
    Rect rect;
    int clip;
    int depth;
  };
  void Build();
  void Walk(RectTransform* rt, const glm::mat4& parent, const Rect& parentRect, int clip,
            bool blocks, bool root);

  std::vector<Entry> entries_;
  std::vector<glm::vec4> bounds_;    // per entry: min x, min y, max x, max y (overlay only)
  std::vector<glm::mat4> matrices_;  // per entry: world to local (camera and world only)
  std::vector<Clip> clips_;
  bool overlay_ = true;
  int cached_frame_ = -1;
  int cached_screen_ = -1;
  int cached_graphics_ = -1;
};

}  // namespace engine
