// Render components described in a template document load, clone and save with their fields.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/material_library.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/serial/object_tree.h"
#include "tests/engine/render/render_fixture.h"

namespace {

// Puts the material and the atlas that the template refers to by name on disk, and registers the
// render components, before any test loads the template. The engine is a member of the base class,
// so its asset path is ready when this constructor runs.
class RenderTemplateTest : public render_testing::RenderTest {
 protected:
  RenderTemplateTest() {
    engine::RegisterRenderComponents();
    const auto assets = std::filesystem::path(engine_.def().assetsPath);
    std::filesystem::create_directories(assets / "materials");
    std::filesystem::create_directories(assets / "atlases");
    std::ofstream(assets / "materials" / "Marker.json")
        << R"({"shader": "Lane", "floats": {"_Speed": 2}})";
    std::ofstream(assets / "atlases" / "Fx.json")
        << R"({"sprites": [{"name": "spark", "rect": [0, 0, 50, 100]}]})";
  }
};

// A root with a camera and a particle system, and two children with a line and a sprite. Most
// values are chosen to be told apart from each other, so a field that is dropped or mixed up shows
// in the checks.
const char* kTemplate = R"({
  "name": "Rig", "components": [
    {"type": "Camera", "fieldOfView": 35, "orthographic": false, "nearClipPlane": 0.5,
     "rect": [0, 0, 0.5, 1], "cullingMask": 257, "depth": 2},
    {"type": "ParticleSystem", "duration": 1.5, "loop": false, "startLifetime": 0.5, "playOnAwake": true}],
  "children": [
    {"name": "Marker", "components": [
      {"type": "LineRenderer", "materials": ["Marker"], "positions": [[0, 0, 0], [0, 0, 5], [1, 0, 9]],
       "startWidth": 0.5, "endWidth": 0.25, "sortingOrder": 3}]},
    {"name": "Spark", "components": [
      {"type": "SpriteRenderer", "atlas": "Fx", "sprite": "spark", "color": [1, 0, 0, 1], "flipX": true}]}]
})";

TEST_F(RenderTemplateTest, ComponentsLoadCloneAndSaveTheirFields) {
  auto load = engine::LoadObjectTree(engine::World::Require(), nlohmann::json::parse(kTemplate),
                                     "Rig.json");
  // Everything below goes through load.root, so a failed load ends the test here and prints the
  // first error.
  ASSERT_TRUE(load) << (load.errors.empty() ? "" : load.errors.front());

  // The checks run on a clone, so a field has to survive both the loading and the copying to pass.
  engine::GameObject* rig = engine::World::Require().Instantiate(load.root);
  auto* cam = rig->GetComponent<engine::Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 35.0f);
  EXPECT_FLOAT_EQ(cam->nearClipPlane(), 0.5f);
  EXPECT_EQ(cam->rect(), engine::Rect(0, 0, 0.5f, 1));
  // 257 is 256 + 1, the bits of layers 8 and 0.
  EXPECT_EQ(cam->cullingMask(), 257);
  // The camera's rectangle covers half of the fixture's 200 pixel wide screen.
  EXPECT_EQ(cam->pixelWidth(), 100);

  auto* ps = rig->GetComponent<engine::ParticleSystem>();
  EXPECT_FALSE(ps->loop);
  EXPECT_TRUE(ps->isPlaying());  // played on activation of the clone
  // The loaded root has playOnAwake set as well, but loading alone does not start it.
  EXPECT_FALSE(load.root->GetComponent<engine::ParticleSystem>()->isPlaying());

  auto* line = rig->transform()->Find("Marker")->gameObject()->GetComponent<engine::LineRenderer>();
  ASSERT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->GetPosition(2), glm::vec3(1, 0, 9));
  // At the far end the width is the end width itself, since the template leaves the multiplier at
  // its default.
  EXPECT_FLOAT_EQ(line->WidthAt(1.0f), 0.25f);
  EXPECT_EQ(line->sortingOrder(), 3);
  ASSERT_NE(line->sharedMaterial(), nullptr);
  EXPECT_EQ(line->sharedMaterial()->shaderName(), "Lane");
  // The clone's own material leaves the shared asset alone.
  line->material()->SetMainTextureOffset({-1, 0});
  EXPECT_EQ(engine::Materials::Find("Marker")->mainTextureOffset(), glm::vec2(0));

  auto* spark =
      rig->transform()->Find("Spark")->gameObject()->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(spark->sprite(), nullptr);
  EXPECT_EQ(spark->sprite()->name(), "spark");
  EXPECT_TRUE(spark->flipX());
  // The atlas document gives no pixels per unit, and 50 x 100 pixels come out as 0.5 x 1, so the
  // default is 100.
  EXPECT_EQ(spark->localBounds().size(), glm::vec3(0.5f, 1, 0));

  // Saved and loaded again, the fields come back.
  const nlohmann::json saved = engine::SaveObjectTree(rig);
  // Loads from the saved document rather than from the template text, so a field that saving left
  // out would come back as its default and fail below.
  auto again = engine::LoadObjectTree(engine::World::Require(), saved, "saved");
  ASSERT_TRUE(again) << (again.errors.empty() ? "" : again.errors.front());
  EXPECT_FLOAT_EQ(again.root->GetComponent<engine::Camera>()->fieldOfView(), 35.0f);
  auto* line2 =
      again.root->transform()->Find("Marker")->gameObject()->GetComponent<engine::LineRenderer>();
  // Compares with the clone that was saved, all points at once.
  EXPECT_EQ(line2->positions(), line->positions());
  // The line had its own material when it was saved, yet the document still names the asset, so
  // the loaded line shares the library's material again.
  EXPECT_EQ(line2->sharedMaterial(), engine::Materials::Find("Marker"));
}

}  // namespace
