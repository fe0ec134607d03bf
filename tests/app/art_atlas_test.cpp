// The committed art: every generated atlas loads through the sprite library, and the atlases the
// screens look sprites up in by name hold a sprite for every monster and titan of the catalogue.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/core/file_io.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/runtime/engine.h"

namespace {

class ArtAtlasTest : public ::testing::Test {
 protected:
  engine::Engine engine_{[] {
    engine::EngineDef d;
    d.persistentDataPath = ::testing::TempDir() + "/art_atlas_tests";
    d.assetsPath = MONSTER_SOURCE_DIR "/assets";
    return d;
  }()};
  engine::SpriteLibrary& sprites() { return engine_.Service<engine::SpriteLibrary>(); }
};

TEST_F(ArtAtlasTest, EveryAtlasLoadsWithItsPicture) {
  int atlases = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(MONSTER_SOURCE_DIR "/assets/atlases")) {
    if (entry.path().extension() != ".json") continue;
    ++atlases;
    std::string name = entry.path().stem().string();
    const engine::SpriteAtlas* atlas = sprites().LoadAtlas(name);
    ASSERT_NE(atlas, nullptr) << name;
    ASSERT_NE(atlas->texture(), nullptr) << name;
    EXPECT_GT(atlas->spriteCount(), 0) << name;
    // Some pixel of every sprite is drawn.
    for (const auto& sprite : atlas->sprites()) {
      const engine::Rect& r = sprite->rect();
      bool drawn = false;
      for (int y = static_cast<int>(r.y); y < r.yMax() && !drawn; y += 4)
        for (int x = static_cast<int>(r.x); x < r.xMax() && !drawn; x += 4)
          drawn = atlas->texture()->GetPixel(x, y).a > 0.5f;
      EXPECT_TRUE(drawn) << name << "/" << sprite->name();
    }
  }
  EXPECT_GE(atlases, 6);
}

TEST_F(ArtAtlasTest, ThumbnailsAndSkillIconsCoverTheCatalogue) {
  auto text = engine::ReadFile(MONSTER_SOURCE_DIR "/content/backend/catalog.json");
  ASSERT_TRUE(text);
  auto catalog = nlohmann::json::parse(*text);
  for (const auto& item : catalog.at("items")) {
    std::string cls = item.value("itemClass", ""), code = item.value("itemId", "");
    if (cls != "Monster" && cls != "Titan") continue;
    EXPECT_NE(sprites().Find("Thumbnails", code), nullptr) << code;
    if (cls == "Monster") {
      EXPECT_NE(sprites().Find("Skills", "skill " + code), nullptr) << code;
    }
  }
  for (const char* kind : {"Human", "Forest", "Night", "Mechanical", "None"})
    EXPECT_NE(sprites().Find("Crests", std::string("crest_") + kind), nullptr) << kind;
  // Panels and buttons stretch by their nine-slice borders.
  auto panel = sprites().Find("Panels", "panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_GT(panel->border().x, 0.0f);
}

}  // namespace
