/*
 * Turns what one camera sees into lists of unit meshes with model matrices and of ribbon
 * triangles. Build empties the output, asks for the ground lines, then walks the world's objects
 * and turns each into a ribbon, its collider's shape, its agent's capsule or a shape made from its
 * bounds. The colour is settled before the shape, since its alpha picks the opaque or the
 * translucent list. The set agents_ lives for one build and keeps a model of several parts from
 * being drawn more than once. Fog is put on last, on the entries an object has just added.
 */
#include "engine/window/scene_drawer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/image_effects.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace {

// Upper limit for the alpha of a trigger's disc; a colour that is already fainter keeps its own
// alpha.
constexpr float kTriggerAlpha = 0.3f;
// Largest radius a moving trigger is drawn with, so a wide hit area still shows as a sphere at
// most 0.5 across.
constexpr float kProjectileRadius = 0.25f;
constexpr float kDiscLift = 0.02f;  // above the ground, so discs do not flicker in it
constexpr float kGroundLineLift = 0.03f;

// The scale acts first and the move second, so `centre` is in m's own space and is not stretched
// by `size`. As the meshes have unit size, `size` is the full extent: {2, 1, 2} makes a disc of
// diameter 2.
glm::mat4 Scaled(const glm::mat4& m, glm::vec3 centre, glm::vec3 size) {
  return glm::scale(glm::translate(m, centre), size);
}

// The largest axis scale without its sign, so a round shape stays round on an unevenly scaled
// object: (1, -3, 2) gives 3.
float MaxScale(const Transform& t) {
  glm::vec3 s = glm::abs(t.lossyScale());
  return std::max({s.x, s.y, s.z});
}

}  // namespace

FogShading FogShading::Of(const Material* material) {
  static constexpr std::string_view kMask = "_FogMask", kRect = "_FogRect",
                                    kDarkness = "_FogDarkness", kDesaturation = "_FogDesaturation";
  FogShading fog;
  if (!material) return fog;
  fog.mask = material->GetTexture(kMask);
  // The mask may already be set here, so an empty value is returned instead of `fog`: Build takes
  // a non-null mask to mean there is fog.
  if (!fog.mask || !material->HasProperty(kRect)) return {};
  fog.rect = material->GetVector(kRect);
  fog.darkness = std::clamp(material->GetFloat(kDarkness), 0.0f, 1.0f);
  fog.desaturation = std::clamp(material->GetFloat(kDesaturation), 0.0f, 1.0f);
  return fog;
}

glm::vec4 SceneDrawer::LayerColor(int layer) {
  static const glm::vec4 kPalette[] = {{0.75f, 0.75f, 0.78f, 1.0f}, {0.25f, 0.55f, 0.95f, 1.0f},
                                       {0.92f, 0.30f, 0.28f, 1.0f}, {0.35f, 0.80f, 0.40f, 1.0f},
                                       {0.95f, 0.75f, 0.25f, 1.0f}, {0.70f, 0.45f, 0.90f, 1.0f},
                                       {0.30f, 0.85f, 0.85f, 1.0f}, {0.90f, 0.55f, 0.75f, 1.0f}};
  // Layers past the palette wrap round: 9 gives entry 1. The cast to unsigned keeps a negative
  // layer from becoming a negative index.
  return kPalette[static_cast<unsigned>(layer) % std::size(kPalette)];
}

namespace {

// A capsule standing along `axis`'s y: a cylinder between two half-buried spheres.
void AddCapsule(const glm::mat4& axis, float radius, float height, glm::vec4 color,
                std::vector<MeshDraw>& list) {
  // `height` includes the round ends: radius 0.5 and height 2 leave a body of 1, with sphere
  // centres at -0.5 and 0.5 and tips at -1 and 1. A height of 2 * radius or less leaves no body,
  // and both spheres fall on the centre.
  float body = std::max(0.0f, height - 2.0f * radius);
  if (body > 1e-4f)
    list.push_back({MeshKind::Cylinder, glm::scale(axis, {2 * radius, body, 2 * radius}), color});
  for (float end : {-0.5f * body, 0.5f * body})
    list.push_back({MeshKind::Sphere, Scaled(axis, {0, end, 0}, glm::vec3(2 * radius)), color});
}

}  // namespace

void SceneDrawer::Build(const Camera& camera, SceneDrawList& out) {
  out.Clear();
  // Without this an agent drawn in the previous build would count as drawn already and vanish from
  // this one.
  agents_.clear();
  if (const auto* curves = camera.GetComponent<ColorCorrectionCurves>();
      curves && curves->isActiveAndEnabled())
    out.saturation = std::clamp(curves->saturation, 0.0f, 1.0f);
  if (groundLines)
    for (GroundLine& line : groundLines()) AddGroundLine(std::move(line), out);
  engine_.world().ForEachGameObject(false, [&](GameObject* go) {
    if (!camera.Culls(go->layer())) return true;
    Renderer* renderer = go->GetComponent<Renderer>();
    // A disabled renderer is treated as none, so neither the ribbon nor the mesh branch below
    // draws it.
    if (renderer && !renderer->enabled()) renderer = nullptr;
    if (auto* line = dynamic_cast<LineRenderer*>(renderer)) {
      AddRibbon(camera, *line, out);
      return true;
    }
    Collider* collider = go->GetComponent<Collider>();
    if (collider && !collider->enabled()) collider = nullptr;
    if (renderer &&
        (dynamic_cast<MeshRenderer*>(renderer) || dynamic_cast<SkinnedMeshRenderer*>(renderer))) {
      auto material = renderer->sharedMaterial();
      glm::vec4 color = material && material->HasProperty(Material::kColor)
                            ? glm::vec4(material->color().r, material->color().g,
                                        material->color().b, material->color().a)
                            : LayerColor(go->layer());
      // The hook comes before the alpha test, so a colour it gives can also move the object
      // between the opaque and translucent lists.
      if (tint)
        if (std::optional<glm::vec4> c = tint(*go)) color = *c;
      bool translucent = color.a < 0.99f;
      auto& list = translucent ? out.translucent : out.opaque;
      // Remembers where this object's entries in the chosen list begin, for the fog loop below. A
      // part whose agent is already drawn adds nothing, and the loop then has nothing to do.
      const std::size_t first = list.size();
      if (collider) {
        AddCollider(*collider, color, translucent, out);
      } else if (!AddBody(*go, color, list)) {
        // Bounds and offset are in local space and the matrix carries the object's scale, so the
        // size is not multiplied by lossyScale here as it is in AddCollider.
        const Bounds& b = renderer->localBounds();
        glm::mat4 local = go->transform()->localToWorldMatrix();
        if (dynamic_cast<SkinnedMeshRenderer*>(renderer)) {
          // A creature no agent moves (a titan on the menu's stage): a figure standing in its
          // bounds, which a box seen face on would show as a flat square.
          AddCapsule(glm::translate(local, b.center), 0.5f * std::min(b.size().x, b.size().z),
                     b.size().y, color, list);
        } else {
          list.push_back({MeshKind::Box, Scaled(local, b.center, b.size()), color});
        }
      }
      if (FogShading fog = FogShading::Of(material.get()); fog.mask)
        for (std::size_t i = first; i < list.size(); ++i) list[i].fog = fog;
      return true;
    }
    // The search goes below the object too, so the collider on the root of a model is not drawn on
    // top of the model's own parts.
    if (collider && !renderer && !go->GetComponentInChildren<Renderer>())
      AddCollider(*collider, LayerColor(go->layer()), false, out);
    return true;
  });
}

void SceneDrawer::AddCollider(const Collider& collider, glm::vec4 color, bool translucent,
                              SceneDrawList& out) {
  const Transform& t = *collider.transform();
  glm::vec3 centre = t.TransformPoint(collider.center());
  float scale = MaxScale(t);
  // Stays at 0.5 for a collider that is none of the three kinds below. For a box it is half the
  // longer horizontal side (4 by 2 gives 2), which serves the trigger shapes; a solid box uses its
  // real size further down.
  float radius = 0.5f;
  if (auto* s = dynamic_cast<const SphereCollider*>(&collider))
    radius = s->radius() * scale;
  else if (auto* c = dynamic_cast<const CapsuleCollider*>(&collider))
    radius = c->radius() * scale;
  else if (auto* b = dynamic_cast<const BoxCollider*>(&collider))
    radius = 0.5f * std::max(b->size().x * std::abs(t.lossyScale().x),
                             b->size().z * std::abs(t.lossyScale().z));
  if (collider.isTrigger()) {
    Rigidbody* body = collider.attachedRigidbody();
    // The rigidbody must sit on the same object. A trigger that merely hangs below a moving body
    // is drawn as an area.
    if (body && body->gameObject() == collider.gameObject()) {
      // A moving trigger of its own: a projectile.
      float r = std::min(radius, kProjectileRadius);
      out.opaque.push_back(
          {MeshKind::Sphere, Scaled(glm::mat4(1.0f), centre, glm::vec3(2.0f * r)), color});
      return;
    }
    glm::vec4 area = color;
    area.a = std::min(area.a, kTriggerAlpha);
    // The height comes from the object's position and not from the collider's centre, which may be
    // raised well above the ground.
    glm::vec3 ground{centre.x, t.position().y + kDiscLift, centre.z};
    out.translucent.push_back(
        {MeshKind::Disc, Scaled(glm::mat4(1.0f), ground, {2.0f * radius, 1.0f, 2.0f * radius}),
         area});
    return;
  }
  auto& list = translucent ? out.translucent : out.opaque;
  // Position and rotation without scale; the shapes below multiply the scale into their own sizes.
  glm::mat4 at = glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(t.rotation());
  if (auto* b = dynamic_cast<const BoxCollider*>(&collider)) {
    list.push_back({MeshKind::Box, glm::scale(at, b->size() * glm::abs(t.lossyScale())), color});
  } else if (auto* c = dynamic_cast<const CapsuleCollider*>(&collider)) {
    // Along its axis: a cylinder between two half-buried spheres.
    glm::mat4 axis = at;
    // AddCapsule builds along y, so the other two directions turn y onto x or z. The sign of the
    // turn does not matter, as both ends are alike.
    if (c->direction() == 0)
      axis = glm::rotate(at, glm::radians(90.0f), {0, 0, 1});
    else if (c->direction() == 2)
      axis = glm::rotate(at, glm::radians(90.0f), {1, 0, 0});
    AddCapsule(axis, radius, c->height() * scale, color, list);
  } else {
    list.push_back({MeshKind::Sphere, Scaled(at, glm::vec3(0.0f), glm::vec3(2 * radius)), color});
  }
}

bool SceneDrawer::AddBody(const GameObject& go, glm::vec4 color, std::vector<MeshDraw>& list) {
  const NavMeshAgent* agent = go.GetComponentInParent<NavMeshAgent>();
  if (!agent) return false;
  // The first part visited decides the capsule's colour and list. Later parts still return true,
  // so that Build does not fall back to drawing their bounds.
  if (!agents_.insert(agent).second) return true;  // another part of the same model drew it
  const Transform& t = *agent->transform();
  glm::vec3 s = glm::abs(t.lossyScale());
  float radius = agent->radius() * std::max(s.x, s.z);
  // A capsule cannot be lower than its two round ends, so a short, wide agent becomes a sphere.
  float height = std::max(agent->height() * s.y, 2.0f * radius);
  // The agent's feet are baseOffset below its object; the capsule stands on them, upright.
  glm::vec3 feet = t.position() - glm::vec3(0.0f, agent->baseOffset() * s.y, 0.0f);
  glm::mat4 axis = glm::translate(glm::mat4(1.0f), feet + glm::vec3(0.0f, 0.5f * height, 0.0f)) *
                   glm::mat4_cast(t.rotation());
  AddCapsule(axis, radius, height, color, list);
  return true;
}

void SceneDrawer::AddGroundLine(GroundLine line, SceneDrawList& out) {
  std::vector<glm::vec3> points;
  for (glm::vec3 p : line.points) {
    p.y += kGroundLineLift;
    // Points that nearly coincide with the last one kept are dropped, since a segment without
    // length has no direction to normalize.
    if (points.empty() || glm::distance(points.back(), p) > 1e-4f) points.push_back(p);
  }
  if (points.size() < 2 || line.width <= 0.0f) return;
  const float half = 0.5f * line.width;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    glm::vec3 a = points[i], b = points[i + 1];
    // A segment of (2, 0, 0) gives (0, 0, -2), which is then cut to half the width.
    glm::vec3 across{b.z - a.z, 0.0f, a.x - b.x};     // level, at right angles to the segment
    if (glm::dot(across, across) < 1e-10f) continue;  // a vertical step: nothing to lay flat
    across = glm::normalize(across) * half;
    // Each segment runs on by half the width at both ends, so bends show no notch.
    glm::vec3 along = glm::normalize(glm::vec3(b.x - a.x, 0.0f, b.z - a.z)) * half;
    // `a` and `b` are copies, so the stored points do not move. Just the inner joints are
    // lengthened: of three points, the first segment grows at its end and the second at its start.
    if (i > 0) a -= along;
    if (i + 2 < points.size()) b += along;
    for (const glm::vec3& v :
         {a - across, a + across, b + across, a - across, b + across, b - across})
      out.ribbons.push_back({v, line.color});
  }
  line.points = std::move(points);
  out.groundLines.push_back(std::move(line));
}

void SceneDrawer::AddRibbon(const Camera& camera, const LineRenderer& line, SceneDrawList& out) {
  const auto& points = line.positions();
  if (points.size() < 2) return;
  // The material's colour tints the line's own (the game fades lane markers through it).
  glm::vec4 tint{1.0f};
  if (auto material = line.sharedMaterial(); material && material->HasProperty(Material::kColor)) {
    Color c = material->color();
    tint = {c.r, c.g, c.b, c.a};
  }
  if (tint.a <= 0.0f) return;
  const Transform& t = *line.transform();
  std::vector<glm::vec3> world(points.size());
  for (std::size_t i = 0; i < points.size(); ++i)
    world[i] = line.useWorldSpace() ? points[i] : t.TransformPoint(points[i]);
  // Closing the loop adds a segment back to the first point, which the count below then includes.
  if (line.loop()) world.push_back(world.front());
  glm::vec3 eye = camera.transform()->position();
  // Width and colour are sampled by segment number, not by length: with three segments the middle
  // one runs from 1/3 to 2/3 however long it is. At least two points are left here, so n is never
  // 0.
  float n = static_cast<float>(world.size() - 1);
  for (std::size_t i = 0; i + 1 < world.size(); ++i) {
    glm::vec3 a = world[i], b = world[i + 1];
    glm::vec3 seg = b - a;
    if (glm::dot(seg, seg) < 1e-10f) continue;
    glm::vec3 view = 0.5f * (a + b) - eye;
    // At right angles to both the segment and the line of sight to its middle, which turns the
    // flat side to the camera. A segment seen exactly end on gives no such direction and is left
    // out.
    glm::vec3 side = glm::cross(seg, view);
    if (glm::dot(side, side) < 1e-10f) continue;
    side = glm::normalize(side);
    float t0 = static_cast<float>(i) / n, t1 = static_cast<float>(i + 1) / n;
    glm::vec3 sa = side * (0.5f * line.WidthAt(t0)), sb = side * (0.5f * line.WidthAt(t1));
    auto col = [&](float tt) {
      Color c = line.ColorAt(tt);
      return glm::vec4(c.r, c.g, c.b, c.a) * tint;
    };
    glm::vec4 ca = col(t0), cb = col(t1);
    for (const RibbonVertex& v :
         {RibbonVertex{a - sa, ca}, RibbonVertex{a + sa, ca}, RibbonVertex{b + sb, cb},
          RibbonVertex{a - sa, ca}, RibbonVertex{b + sb, cb}, RibbonVertex{b - sb, cb}})
      out.ribbons.push_back(v);
  }
}

}  // namespace engine
