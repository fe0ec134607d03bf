/*
 * Tests materials on their own, on renderers, and as documents found by name. Properties are set
 * and read by string name, and a renderer turns its shared material into a private instance the
 * first time it is asked for its own. The library tests write JSON files into the test's folders,
 * look them up through Materials and Sprites, and count logged errors to show that each failed
 * lookup is reported.
 */
#include "engine/render/material.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/render/material_library.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "tests/engine/render/render_fixture.h"

using engine::Material;
using engine::MeshRenderer;

namespace {

class MaterialTest : public render_testing::RenderTest {
 protected:
  // The material may be null; the bounds test and the check for a renderer without one rely on
  // that.
  MeshRenderer* MakeRenderer(const std::shared_ptr<Material>& m) {
    auto* r = engine::GameObject::Create("Unit")->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(m);
    return r;
  }
};

TEST_F(MaterialTest, PropertiesByNameWithZeroDefaults) {
  Material m("Unit/Fog");
  EXPECT_FALSE(m.HasProperty("_FogFactor"));
  EXPECT_EQ(m.GetFloat("_FogFactor"), 0.0f);
  // An unset texture scale reads as 1 and not 0, unlike the float above.
  EXPECT_EQ(m.GetTextureScale("_MainTex"), glm::vec2(1.0f));
  m.SetFloat("_FogFactor", 0.25f);
  m.SetColor("_TintColor", {1, 0, 0, 0.5f});
  m.SetVector("_FogRect", {1, 2, 3, 4});
  // The shorthand for the main texture writes the same entry that "_MainTex" names below.
  m.SetMainTextureOffset({0.5f, 0});
  EXPECT_TRUE(m.HasProperty("_FogFactor"));
  EXPECT_EQ(m.GetFloat("_FogFactor"), 0.25f);
  EXPECT_EQ(m.GetColor("_TintColor"), glm::vec4(1, 0, 0, 0.5f));
  EXPECT_EQ(m.GetVector("_FogRect"), glm::vec4(1, 2, 3, 4));
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), glm::vec2(0.5f, 0));
  EXPECT_EQ(m.renderQueue(), 2000);
  m.SetRenderQueue(3000);
  // The copy owns its values: writing to it leaves the original alone, while the render queue
  // comes across.
  Material copy(m);
  copy.SetFloat("_FogFactor", 1.0f);
  EXPECT_EQ(m.GetFloat("_FogFactor"), 0.25f);
  EXPECT_EQ(copy.renderQueue(), 3000);
}

TEST_F(MaterialTest, RendererInstanceIsolatesWritesFromSharedMaterial) {
  auto shared = Material::Create("Unit/Fog");
  shared->SetName("Unit");
  shared->SetFloat("_FogFactor", 0.0f);
  MeshRenderer* a = MakeRenderer(shared);
  MeshRenderer* b = MakeRenderer(shared);

  // The first call copies the shared material and makes the copy the renderer's own, so a's
  // sharedMaterial returns it from then on, while b still uses the original.
  Material* own = a->material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared.get());
  EXPECT_EQ(own->name(), "Unit (Instance)");
  EXPECT_EQ(a->material(), own);  // made once
  own->SetFloat("_FogFactor", 0.8f);
  EXPECT_EQ(shared->GetFloat("_FogFactor"), 0.0f);
  EXPECT_EQ(b->sharedMaterial(), shared);
  EXPECT_EQ(a->sharedMaterial().get(), own);

  // A clone shares the original's instance until it asks for its own.
  auto* clone = engine::World::Require().Instantiate(a);
  EXPECT_EQ(clone->sharedMaterial().get(), own);
  Material* cloneOwn = clone->material();
  EXPECT_NE(cloneOwn, own);
  cloneOwn->SetFloat("_FogFactor", 0.1f);
  EXPECT_EQ(own->GetFloat("_FogFactor"), 0.8f);
  EXPECT_EQ(cloneOwn->GetFloat("_FogFactor"), 0.1f);

  // A material handed over with SetMaterial is used as it is.
  auto given = Material::Create();
  b->SetMaterial(given);
  EXPECT_EQ(b->material(), given.get());
  // With nothing to copy, no instance is made and null comes back.
  EXPECT_EQ(MakeRenderer(nullptr)->material(), nullptr);
}

TEST_F(MaterialTest, WorldBoundsFollowTheTransform) {
  MeshRenderer* r = MakeRenderer(nullptr);
  r->SetLocalBounds(engine::Bounds({0, 1, 0}, {2, 2, 2}));
  r->transform()->SetPosition({10, 0, 0});
  r->transform()->SetLocalScale({2, 1, 1});
  r->transform()->SetEulerAngles({0, 90, 0});
  // The extents (1, 1, 1) become (2, 1, 1) after scaling, and the quarter turn about y swaps x and
  // z. The local centre lies on the turning axis, so it just shifts to (10, 1, 0).
  const engine::Bounds b = r->bounds();
  EXPECT_NEAR(b.center.x, 10.0f, 1e-4f);
  EXPECT_NEAR(b.center.y, 1.0f, 1e-4f);
  // The doubled x extent now lies along z.
  EXPECT_NEAR(b.extents.x, 1.0f, 1e-4f);
  EXPECT_NEAR(b.extents.z, 2.0f, 1e-4f);
}

TEST_F(MaterialTest, LibraryLoadsMaterialDocumentsAndNamesBrokenFields) {
  const auto folder = std::filesystem::path(engine_.def().assetsPath) / "materials";
  std::filesystem::create_directories(folder);
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the lookup reads it.
  std::ofstream(folder / "Arena.json") << R"({"shader": "Arena/Fog", "renderQueue": 2450,
      "floats": {"_FogDarkness": 0.6}, "colors": {"_Color": [1, 0.5, 0, 1]},
      "textures": {"_MainTex": {"offset": [0.25, 0], "scale": [2, 1]}}})";
  std::ofstream(folder / "Broken.json") << R"({"colors": {"_Color": [1, 0.5]}})";

  auto arena = engine::Materials::Find("Arena");
  ASSERT_NE(arena, nullptr);
  EXPECT_EQ(arena->shaderName(), "Arena/Fog");
  EXPECT_EQ(arena->renderQueue(), 2450);
  EXPECT_FLOAT_EQ(arena->GetFloat("_FogDarkness"), 0.6f);
  EXPECT_EQ(arena->color(), glm::vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(arena->mainTextureScale(), glm::vec2(2, 1));
  // A second lookup returns the same object, so users of one name share one material.
  EXPECT_EQ(engine::Materials::Find("Arena"), arena);

  render_testing::ErrorCounter errors;
  EXPECT_EQ(engine::Materials::Find("Broken"), nullptr);
  // The error gives the path of the faulty field; the colour here has two numbers where the valid
  // document above has four.
  EXPECT_NE(errors.last.find("colors._Color"), std::string::npos) << errors.last;
  EXPECT_EQ(engine::Materials::Find("Missing"), nullptr);
  EXPECT_EQ(engine::Materials::Find("../secret"), nullptr);
  // One error each for the broken document, the missing one and the name that climbs out of the
  // folder.
  EXPECT_EQ(errors.errors, 3);
}

TEST_F(MaterialTest, MaterialsAndAtlasesOfABundleRootAddedLaterAreFound) {
  render_testing::ErrorCounter errors;
  // These early misses must not be remembered, or the same names would still fail once the bundle
  // is added.
  EXPECT_EQ(engine::Materials::Find("UnitFog"), nullptr);
  EXPECT_EQ(engine::Sprites::Find("Bundle", "icon"), nullptr);
  const auto bundle = std::filesystem::path(engine_.def().persistentDataPath) / "bundle";
  std::filesystem::create_directories(bundle / "materials");
  std::filesystem::create_directories(bundle / "atlases");
  std::ofstream(bundle / "materials" / "UnitFog.json") << R"({"shader": "Unit/Fog"})";
  std::ofstream(bundle / "atlases" / "Bundle.json")
      << R"({"sprites": [{"name": "icon", "rect": [0, 0, 4, 4]}]})";
  // Added after its files are written; the lookups below have to search the new root too.
  engine::Resources::Database().AddRoot(bundle.string());
  ASSERT_NE(engine::Materials::Find("UnitFog"), nullptr);
  EXPECT_EQ(engine::Materials::Find("UnitFog")->shaderName(), "Unit/Fog");
  EXPECT_NE(engine::Sprites::Find("Bundle", "icon"), nullptr);
  EXPECT_EQ(errors.errors, 2);  // the two misses before the bundle came
}

}  // namespace
