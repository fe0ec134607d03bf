/*
 * Builds small 3D scenes and checks the draw list made from them: opaque and translucent shapes,
 * ribbons, ground lines and the picture's saturation. No frame is stepped, since Build reads the
 * scene as it stands, so a test can change a material or component and simply build again. Shapes
 * are expected in the order their objects were created, and the indices rely on that. In the
 * matrices, which glm stores by column, model[3] is the position and the diagonal holds the scale
 * of an unrotated shape. The last test needs no scene and checks the generated meshes alone.
 */
#include "engine/window/scene_drawer.h"

#include <cmath>

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/image_effects.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/engine.h"

namespace {

using engine::GameObject;
using engine::MeshKind;

class SceneDrawerTest : public ::testing::Test {
 protected:
  SceneDrawerTest() {
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition({0, 10, -10});
    camera_ = go->AddComponent<engine::Camera>();
  }
  // Uses a new drawer for each call, with no hooks set. Tests that need tint or groundLines make a
  // drawer of their own.
  engine::SceneDrawList Build() {
    engine::SceneDrawList out;
    engine::SceneDrawer(engine_).Build(*camera_, out);
    return out;
  }
  // Exists before the constructor body runs, which already creates the camera's object.
  engine::Engine engine_{[] {
    engine::EngineDef d;
    d.persistentDataPath = ::testing::TempDir() + "/scene_drawer_tests";
    return d;
  }()};
  engine::Camera* camera_ = nullptr;
};

TEST_F(SceneDrawerTest, ShapesFollowCollidersAndMaterials) {
  GameObject* unit = GameObject::Create("Unit");
  unit->transform()->SetPosition({1, 0, 2});
  auto* capsule = unit->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(0.5f);
  capsule->SetHeight(3.0f);
  auto material = engine::Material::Create();
  material->SetColor({0.2f, 0.4f, 0.9f, 1.0f});
  unit->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);

  // A trigger alone is an area and becomes a see-through disc. The next object has a trigger too,
  // but its Rigidbody makes it a solid sphere.
  GameObject* area = GameObject::Create("Area");
  area->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);

  GameObject* shot = GameObject::Create("Shot");
  shot->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
  shot->AddComponent<engine::Rigidbody>();

  auto list = Build();
  ASSERT_EQ(list.opaque.size(), 4u);  // capsule: a cylinder and two spheres; the shot: a sphere
  EXPECT_EQ(list.opaque[0].kind, MeshKind::Cylinder);
  EXPECT_EQ(list.opaque[0].color, glm::vec4(0.2f, 0.4f, 0.9f, 1.0f));
  EXPECT_FLOAT_EQ(list.opaque[0].model[1][1], 2.0f);  // 3 high less the two caps
  // The caps' centres lie half the cylinder's length from the middle, 2 / 2 = 1 below and above
  // the unit's y of 0.
  EXPECT_FLOAT_EQ(list.opaque[1].model[3][1], -1.0f);
  EXPECT_FLOAT_EQ(list.opaque[2].model[3][1], 1.0f);
  EXPECT_EQ(list.opaque[3].kind, MeshKind::Sphere);
  ASSERT_EQ(list.translucent.size(), 1u);
  EXPECT_EQ(list.translucent[0].kind, MeshKind::Disc);
  EXPECT_LT(list.translucent[0].color.a, 1.0f);
}

TEST_F(SceneDrawerTest, LinesAreRibbonsAndCulledLayersAreLeftOut) {
  GameObject* lane = GameObject::Create("Lane");
  auto* line = lane->AddComponent<engine::LineRenderer>();
  std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 10}, {5, 0, 20}};
  line->SetPositions(points);
  EXPECT_EQ(Build().ribbons.size(), 12u);  // two segments, two triangles each
  // Its material's colour tints it; a transparent one hides it (a lane marker faded out).
  auto marker = engine::Material::Create();
  marker->SetColor({0.3f, 0.8f, 1.0f, 0.5f});
  line->SetSharedMaterial(marker);
  EXPECT_EQ(Build().ribbons.front().color, glm::vec4(0.3f, 0.8f, 1.0f, 0.5f));
  // The line shares this material, so the change reaches the next Build without assigning it
  // again.
  marker->SetColor({0.3f, 0.8f, 1.0f, 0.0f});
  EXPECT_TRUE(Build().ribbons.empty());

  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetLayer(5);
  hidden->AddComponent<engine::BoxCollider>();
  EXPECT_EQ(Build().opaque.size(), 1u);
  // Clears bit 5 alone, so the camera still sees the other layers and only the hidden box goes.
  camera_->SetCullingMask(~(1 << 5));
  EXPECT_EQ(Build().opaque.size(), 0u);
  // A colour correction on the camera, while enabled, sets the picture's saturation.
  auto* curves = camera_->gameObject()->AddComponent<engine::ColorCorrectionCurves>();
  curves->saturation = 0.0f;
  EXPECT_FLOAT_EQ(Build().saturation, 0.0f);
  // The saturation of 0 is still stored on the component, but once it is disabled the picture
  // returns to the full 1.
  curves->SetEnabled(false);
  EXPECT_FLOAT_EQ(Build().saturation, 1.0f);
  // Objects on different layers differ in colour when no material says otherwise.
  EXPECT_NE(engine::SceneDrawer::LayerColor(1), engine::SceneDrawer::LayerColor(2));
}

TEST_F(SceneDrawerTest, GroundLinesLieFlatJustAboveTheirPoints) {
  engine::SceneDrawer drawer(engine_);
  const glm::vec4 sand{0.9f, 0.85f, 0.7f, 1.0f};
  // The drawer calls this during Build to fetch the lines, so it has to be set first. The colour
  // is captured by reference and is still in scope then.
  drawer.groundLines = [&] {
    return std::vector<engine::GroundLine>{
        {{{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {4, 0, 14}}, sand, 0.4f},  // a repeated corner
        {{{3, 0, 3}}, sand, 0.4f},                                      // no length: not drawn
        {{{0, 1, 0}, {0, 2, 0}}, sand, 0.4f}};                          // straight up: nothing
  };
  engine::SceneDrawList out;
  drawer.Build(*camera_, out);
  // Two of the three lines stay in the list, yet the 12 vertices below are just enough for the
  // first one's two segments. A listed line can therefore have no triangles.
  ASSERT_EQ(out.groundLines.size(), 2u);
  const engine::GroundLine& lane = out.groundLines.front();
  ASSERT_EQ(lane.points.size(), 3u) << "the repeated corner is dropped";
  EXPECT_GT(lane.points.front().y, 0.0f);
  EXPECT_LT(lane.points.front().y, 0.05f) << "just above the ground";
  EXPECT_FLOAT_EQ(lane.points.back().x, 4.0f);
  EXPECT_FLOAT_EQ(lane.points.back().z, 14.0f);
  ASSERT_EQ(out.ribbons.size(), 12u);  // two segments, two triangles each
  for (const engine::RibbonVertex& v : out.ribbons) {
    EXPECT_FLOAT_EQ(v.position.y, lane.points.front().y) << "flat, whatever the camera";
    EXPECT_EQ(v.color, sand);
  }
  // The first segment runs along z: its two sides are the width apart in x.
  EXPECT_NEAR(std::abs(out.ribbons[1].position.x - out.ribbons[0].position.x), 0.4f, 1e-5f);
  EXPECT_FLOAT_EQ(out.ribbons[0].position.z, 0.0f) << "the line starts at its first point";
}

TEST_F(SceneDrawerTest, AFogMaskShadesWhatItsMaterialIsOn) {
  auto ground = engine::Material::Create();
  auto mask = engine::Texture2D::Create(8, 8, engine::TextureFormat::Alpha8, false);
  GameObject* floor = GameObject::Create("Ground");
  floor->AddComponent<engine::BoxCollider>()->SetSize({30, 0.2f, 30});
  floor->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(ground);
  GameObject* unit = GameObject::Create("Unit");
  unit->AddComponent<engine::BoxCollider>();
  // A material of its own, so that fog set on the ground's material can be told apart from fog
  // applied to everything.
  unit->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Create());

  // A mask the material cannot place on the ground is no fog.
  ground->SetTexture("_FogMask", mask);
  for (const auto& d : Build().opaque) EXPECT_EQ(d.fog.mask, nullptr);

  // The rectangle places the mask on the ground. Until it is set the mask is ignored, as the loop
  // above checks, and afterwards its four values are handed on unchanged.
  ground->SetVector("_FogRect", {-18, -18, 1.0f / 36, 1.0f / 8});
  ground->SetFloat("_FogDarkness", 0.6f);
  // Out of range on purpose: 4 has to arrive as 1.
  ground->SetFloat("_FogDesaturation", 4.0f);
  auto list = Build();
  ASSERT_EQ(list.opaque.size(), 2u);
  EXPECT_EQ(list.opaque[0].fog.mask, mask);
  EXPECT_EQ(list.opaque[0].fog.rect, glm::vec4(-18, -18, 1.0f / 36, 1.0f / 8));
  EXPECT_FLOAT_EQ(list.opaque[0].fog.darkness, 0.6f);
  EXPECT_FLOAT_EQ(list.opaque[0].fog.desaturation, 1.0f) << "kept within 0..1";
  EXPECT_EQ(list.opaque[1].fog.mask, nullptr) << "another material has no fog";
}

TEST_F(SceneDrawerTest, AModelAnAgentMovesIsItsCapsuleInTheTintsColour) {
  // A unit model: the agent on its root, two skinned parts below it.
  GameObject* model = GameObject::Create("Monster");
  model->transform()->SetPosition({4, 0, 6});
  // The agent's size, not the parts' meshes, decides the shape, so the two renderers below it must
  // give one capsule and not two.
  auto* agent = model->AddComponent<engine::NavMeshAgent>();
  agent->SetRadius(0.6f);
  agent->SetHeight(2.0f);
  for (const char* part : {"Body", "Horns"}) {
    GameObject* go = GameObject::Create(part);
    go->transform()->SetParent(model->transform(), false);
    go->AddComponent<engine::SkinnedMeshRenderer>();
  }
  GameObject* loose = GameObject::Create("Prop");
  loose->AddComponent<engine::MeshRenderer>();
  // A creature nothing moves (a titan on a stage): the capsule standing in its bounds.
  GameObject* titan = GameObject::Create("Titan");
  titan->transform()->SetPosition({0, 0, 20});
  // The bounds are centred 3 up and measure 3 x 6 x 4, so they stand on the ground. There is no
  // agent here, so the capsule has to be derived from these numbers.
  titan->AddComponent<engine::SkinnedMeshRenderer>()->SetLocalBounds(
      engine::Bounds({0, 3, 0}, {3, 6, 4}));

  engine::SceneDrawer drawer(engine_);
  // Called with the object being drawn. Looking upwards finds the agent from a part as well as
  // from the root, and an empty result leaves the drawer's own colour in place.
  drawer.tint = [](const GameObject& go) -> std::optional<glm::vec4> {
    if (!go.GetComponentInParent<engine::NavMeshAgent>()) return std::nullopt;
    return glm::vec4(0, 0, 1, 1);
  };
  engine::SceneDrawList list;
  drawer.Build(*camera_, list);
  // One capsule for the model (a cylinder and two spheres), the box of its bounds for the prop,
  // a capsule for the titan.
  ASSERT_EQ(list.opaque.size(), 7u);
  EXPECT_EQ(list.opaque[0].kind, MeshKind::Cylinder);
  // The agent's position is at its feet, so a capsule 2 high has its middle at y = 1.
  EXPECT_FLOAT_EQ(list.opaque[0].model[3][1], 1.0f) << "stands on the agent's feet";
  EXPECT_FLOAT_EQ(list.opaque[0].model[3][0], 4.0f);
  // The scale is the diameter, 2 * 0.6 = 1.2.
  EXPECT_FLOAT_EQ(list.opaque[0].model[0][0], 1.2f);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.opaque[i].color, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(list.opaque[3].kind, MeshKind::Box);
  EXPECT_EQ(list.opaque[3].color, engine::SceneDrawer::LayerColor(0)) << "the tint kept out";
  EXPECT_EQ(list.opaque[4].kind, MeshKind::Cylinder);
  EXPECT_FLOAT_EQ(list.opaque[4].model[0][0], 3.0f) << "as wide as the bounds' narrow side";
  // The narrow side of 3 gives a radius of 1.5, so the cylinder is 6 - 2 * 1.5 = 3 high.
  EXPECT_FLOAT_EQ(list.opaque[4].model[1][1], 3.0f) << "6 high less the two caps";
  EXPECT_FLOAT_EQ(list.opaque[4].model[3][1], 3.0f);
  EXPECT_FLOAT_EQ(list.opaque[5].model[3][1], 1.5f) << "the feet's cap rests on the ground";
  // The cylinder's middle is at 3 and the caps lie 1.5 either side of it, at 1.5 and 4.5. The
  // upper one therefore ends at 6, the top of the bounds.
  EXPECT_FLOAT_EQ(list.opaque[6].model[3][1], 4.5f);
}

// A triangle wound the wrong way would vanish or show its inside when back faces are culled, so
// each mesh kind is checked triangle by triangle against its own vertex normals.
TEST(GeneratedMeshes, EveryTriangleWindsCounterClockwiseSeenFromOutside) {
  for (MeshKind kind : {MeshKind::Box, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Disc}) {
    engine::MeshData m = engine::GenerateMesh(kind);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    int inward = 0, degenerate = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      const auto& a = m.vertices[m.indices[i]];
      const auto& b = m.vertices[m.indices[i + 1]];
      const auto& c = m.vertices[m.indices[i + 2]];
      // With counter-clockwise corners this cross product points towards the viewer, so it has to
      // agree with the outward normals.
      glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      // A triangle without area has no direction to compare, so it is counted apart instead of as
      // inward.
      if (glm::length(face) < 1e-6f) {
        ++degenerate;  // the sphere's poles
        continue;
      }
      // Only the sign matters, so the three normals are summed without averaging. A face at right
      // angles to them counts as inward too.
      if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0) << "mesh kind " << static_cast<int>(kind);
    // A sixth of the indices is half of the triangles: 36 indices make 12 triangles and allow at
    // most 5 without area. This keeps a collapsed mesh from passing, and an empty one fails as
    // well, since 0 is not less than 0.
    EXPECT_LT(degenerate, static_cast<int>(m.indices.size() / 6)) << static_cast<int>(kind);
  }
}

}  // namespace
