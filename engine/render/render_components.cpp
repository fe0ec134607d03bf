/*
 * Registers eight render component types with the shared ComponentRegistry in one call.
 */
#include "engine/render/render_components.h"

#include "engine/core/component_registry.h"
#include "engine/render/camera.h"
#include "engine/render/image_effects.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace engine {

// A type missing from this list is not registered by this call, so a new render component needs
// its own Ensure line.
void RegisterRenderComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Ensure<Camera>();
  registry.Ensure<MeshRenderer>();
  registry.Ensure<SkinnedMeshRenderer>();
  registry.Ensure<SpriteRenderer>();
  registry.Ensure<LineRenderer>();
  registry.Ensure<ParticleSystem>();
  registry.Ensure<ColorCorrectionCurves>();
  registry.Ensure<MotionBlur>();
}

}  // namespace engine
