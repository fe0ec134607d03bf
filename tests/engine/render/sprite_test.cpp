/*
 * Writes small atlas documents into the test's own asset folder and looks their sprites up, by
 * atlas and name or by name alone. The checks cover the geometry worked out from a sprite's pixel
 * rectangle, the errors logged for misses, the messages for malformed documents and the loading of
 * a texture next to its document. A test has to write its files before the first lookup that needs
 * them.
 */
#include "engine/render/sprite.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_fixture.h"

namespace {

class SpriteTest : public render_testing::RenderTest {
 protected:
  // Creates the folder on demand, because TestDef only names the asset path after removing what an
  // earlier run left there. Repeated calls do no harm.
  std::filesystem::path Atlases() {
    auto folder = std::filesystem::path(engine_.def().assetsPath) / "atlases";
    std::filesystem::create_directories(folder);
    return folder;
  }
  void Write(const std::string& file, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is on disk when
    // Write returns.
    std::ofstream(Atlases() / file) << text;
  }
};

TEST_F(SpriteTest, AtlasSpritesAreFoundByAtlasAndByName) {
  Write("Thumbnails.json", R"({"width": 256, "height": 128, "pixelsPerUnit": 64, "sprites": [
      {"name": "01-000", "rect": [0, 0, 64, 64]},
      {"name": "skill 01-000", "rect": [64, 0, 128, 64], "pivot": [0, 0], "border": [4, 4, 4, 4]}]})");
  const engine::Sprite* s = engine::Sprites::Find("Thumbnails", "skill 01-000");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->rect(), engine::Rect(64, 0, 128, 64));
  EXPECT_EQ(s->pivot(), glm::vec2(0, 0));
  EXPECT_EQ(s->border(), glm::vec4(4));
  // The pixel rectangle divided by the atlas size: 64 / 256 = 0.25, 128 / 256 = 0.5 and 64 / 128 =
  // 0.5.
  EXPECT_EQ(s->uvRect(), engine::Rect(0.25f, 0, 0.5f, 0.5f));
  // 128 x 64 pixels at 64 per unit, pivot at the corner.
  EXPECT_EQ(s->bounds().size(), glm::vec3(2, 1, 0));
  // The bounds are relative to the pivot. With the pivot in the corner the centre lies half the
  // size away, at (1, 0.5).
  EXPECT_EQ(s->bounds().center, glm::vec3(1, 0.5f, 0));
  EXPECT_EQ(engine::Sprites::Find("01-000"), engine::Sprites::Find("Thumbnails", "01-000"));
  EXPECT_EQ(engine::Sprites::LoadAtlas("Thumbnails")->spriteCount(), 2);

  auto* r = engine::GameObject::Create("S")->AddComponent<engine::SpriteRenderer>();
  r->SetSprite(engine::Sprites::FindShared("Thumbnails", "01-000"));
  // 64 x 64 pixels at 64 per unit make one unit each way.
  EXPECT_EQ(r->localBounds().size(), glm::vec3(1, 1, 0));
}

TEST_F(SpriteTest, MissingSpriteOrAtlasLogsOneErrorNamingIt) {
  Write("Icons.json", R"({"sprites": [{"name": "a", "rect": [0, 0, 8, 8]}]})");
  render_testing::ErrorCounter errors;
  EXPECT_EQ(engine::Sprites::Find("Icons", "b"), nullptr);
  // The same miss again returns null but logs nothing more, so the count stays at 1.
  EXPECT_EQ(engine::Sprites::Find("Icons", "b"), nullptr);
  EXPECT_EQ(errors.errors, 1);
  EXPECT_NE(errors.last.find("'b'"), std::string::npos);
  EXPECT_EQ(engine::Sprites::Find("Nowhere", "a"), nullptr);
  // A missing atlas is reported once for the atlas, not once per sprite: asking for another name
  // in it adds no error.
  EXPECT_EQ(engine::Sprites::Find("Nowhere", "c"), nullptr);
  EXPECT_EQ(errors.errors, 2);
  EXPECT_NE(errors.last.find("Nowhere"), std::string::npos);
  EXPECT_NE(engine::Sprites::Find("Icons", "a"), nullptr);
}

TEST_F(SpriteTest, BrokenAtlasDocumentsNameTheField) {
  // A document that must be refused, and a piece of text that the error has to contain.
  struct Case {
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {"not json", "not a JSON document"},
      {R"({"sprites": {}})", "sprites"},
      {R"({"sprites": [{"name": "a", "rect": [0, 0, 8, 8]}, {"name": "b", "rect": [0, 0]}]})",
       "sprites[1].rect"},
      {R"({"sprites": [{"rect": [0, 0, 8, 8]}]})", "sprites[0].name"},
      {R"({"sprites": [{"name": "a", "rect": [0, 0, 8, 8]}, {"name": "a", "rect": [0, 0, 8, 8]}]})",
       "twice"},
      {R"({"width": 16, "height": 16, "sprites": [{"name": "a", "rect": [8, 8, 16, 16]}]})",
       "outside"},
      {R"({"texture": "../../secret.png", "sprites": []})", "texture"},
  };
  // Entries are named by their index from zero, so a bad second rectangle is sprites[1].rect. The
  // case for outside has a sprite that ends at 8 + 16 = 24 in an atlas 16 pixels wide. The texture
  // case refuses a path that climbs out of the atlas folder.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(
        engine::SpriteAtlas::FromJson("A", c.text, "atlases/A.json", Atlases().string(), &error));
    EXPECT_NE(error.find("atlases/A.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

TEST_F(SpriteTest, AtlasTextureIsLoadedFromAPngBesideTheDocument) {
  engine::Texture2D image(4, 2, engine::TextureFormat::RGBA32, false);
  // The one red pixel is in the last column of the second row, so a flipped or shifted image would
  // not show it at (3, 1).
  image.SetPixel(3, 1, engine::colors::red);
  const auto png = image.EncodeToPNG();
  // Binary mode keeps the stream from translating line ends inside the PNG bytes on platforms that
  // do so.
  std::ofstream(Atlases() / "tiny.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  Write("Tiny.json",
        R"({"texture": "tiny.png", "sprites": [{"name": "dot", "rect": [3, 1, 1, 1]}]})");
  const engine::Sprite* dot = engine::Sprites::Find("Tiny", "dot");
  ASSERT_NE(dot, nullptr);
  ASSERT_NE(dot->texture(), nullptr);
  EXPECT_EQ(dot->texture()->width(), 4);
  EXPECT_EQ(dot->texture()->GetPixel(3, 1), engine::colors::red);
}

}  // namespace
