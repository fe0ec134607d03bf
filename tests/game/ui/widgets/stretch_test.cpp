/*
 * Checks how the stretch widgets size a picture to an area and crop a raw texture through its UV
 * rectangle. The fixture puts a sprite or texture on an object of a 1080 x 1920 scene, adds the
 * widget and gives it an area; the tests then read back sizeDelta and uvRect. Setter calls take
 * effect inside the call, while a changed sprite or a re-sized bounds object is noticed in a later
 * frame, so those tests step frames before reading.
 */
#include "game/ui/widgets/stretch.h"

#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/common/ui_scene.h"

namespace {

using Raw = game::StretchRawImage;

class StretchTest : public testing_support::UiScene {
 protected:
  StretchTest() : UiScene(1080, 1920) {}

  // The sprite covers its whole texture and is registered by name, because MakeImage hands the
  // image a name and not a sprite object.
  void AddSprite(std::string_view name, int width, int height) {
    auto sprite = engine::Sprite::Create(engine::Texture2D::Create(width, height),
                                         {0, 0, float(width), float(height)});
    sprite->SetName(name);
    engine::Sprites::library().Register(sprite);
  }
  // An image of `sprite` sized into a 400 x 400 area.
  game::StretchImage* MakeImage(std::string_view sprite) {
    engine::GameObject* go = Box("Picture", {540, 960}, {10, 10})->gameObject();
    go->AddComponent<engine::Image>()->SetSprite(sprite);
    auto* s = go->AddComponent<game::StretchImage>();
    s->SetWidth(400);
    s->SetHeight(400);
    return s;
  }
  game::StretchRawImage* MakeRaw(std::shared_ptr<engine::Texture2D> texture, glm::vec2 area) {
    // RawImage receives a bare pointer, so the fixture shares ownership; this lets a texture
    // created inline in the call outlive it.
    textures_.push_back(texture);
    engine::GameObject* go = Box("Raw", {540, 960}, {10, 10})->gameObject();
    go->AddComponent<engine::RawImage>()->SetTexture(texture.get());
    auto* s = go->AddComponent<Raw>();
    s->SetWidth(area.x);
    s->SetHeight(area.y);
    return s;
  }
  static glm::vec2 SizeOf(engine::Component* c) {
    return engine::AsRectTransform(c->transform())->sizeDelta();
  }
  static glm::vec4 Uv(Raw* s) { return s->GetComponent<engine::RawImage>()->uvRect; }
  std::vector<std::shared_ptr<engine::Texture2D>> textures_;
};

TEST_F(StretchTest, SpriteFitsOrFillsTheArea) {
  AddSprite("wide", 200, 100);
  auto* s = MakeImage("wide");
  // The smaller of 400/200 and 400/100 is 2, so 200 x 100 becomes 400 x 200.
  EXPECT_EQ(SizeOf(s), glm::vec2(400, 200));
  auto* rt = engine::AsRectTransform(s->transform());
  EXPECT_EQ(rt->anchorMin(), glm::vec2(0.5f));
  EXPECT_EQ(rt->anchorMax(), glm::vec2(0.5f));
  s->SetScale(game::StretchImage::ScaleMode::StretchToFill);
  EXPECT_EQ(SizeOf(s), glm::vec2(400, 400)) << "re-sized inside the setter";
}

TEST_F(StretchTest, RawImageCropsWithItsPivotAndOffset) {
  struct Case {
    int w, h;
    Raw::CropPivots pivot;
    glm::vec2 offset;
    glm::vec4 uv;
  };
  // The UV rectangle is x, y, width, height with y counted from the bottom. A 100 x 200 texture
  // covering a square shows half its height, so Top starts at 0.5, Center at 0.25 and Bottom at 0.
  // In the last row the offset moves the left edge from 0 to 0.1.
  const Case cases[] = {
      {100, 200, Raw::CropPivots::Top, {0, 0}, {0, 0.5f, 1, 0.5f}},
      {100, 200, Raw::CropPivots::Center, {0, 0}, {0, 0.25f, 1, 0.5f}},
      {100, 200, Raw::CropPivots::Bottom, {0, 0}, {0, 0, 1, 0.5f}},
      {200, 100, Raw::CropPivots::Right, {0, 0}, {0.5f, 0, 0.5f, 1}},
      {200, 100, Raw::CropPivots::Center, {0, 0}, {0.25f, 0, 0.5f, 1}},
      {200, 100, Raw::CropPivots::Left, {0.1f, 0}, {0.1f, 0, 0.5f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " pivot " << int(c.pivot));
    auto* s = MakeRaw(engine::Texture2D::Create(c.w, c.h), {400, 400});
    EXPECT_EQ(Uv(s), glm::vec4(0, 0, 1, 1)) << "fits by default";
    s->SetScale(Raw::ScaleMode::ScaleAndCrop);
    s->SetCropPivot(c.pivot);
    s->SetUvOffset(c.offset);
    EXPECT_EQ(Uv(s), c.uv);
    EXPECT_EQ(SizeOf(s), glm::vec2(400, 400));
    // Filling shows the whole texture again although the crop pivot and offset are still set.
    s->SetScale(Raw::ScaleMode::StretchToFill);
    EXPECT_EQ(Uv(s), glm::vec4(0, 0, 1, 1));
  }
}

TEST_F(StretchTest, AreaComesFromBoundsOrTheScreenInCanvasUnits) {
  auto* scaler = canvasObject_->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {720, 1280};
  // A zero width or height means no size of its own, and that axis falls back to the screen.
  auto* s = MakeRaw(engine::Texture2D::Create(30, 30), {0, 0});
  s->SetScale(Raw::ScaleMode::StretchToFill);
  Frames();
  // Both axes give the same factor, 1080/720 = 1920/1280 = 1.5.
  EXPECT_EQ(SizeOf(s), glm::vec2(720, 1280)) << "the screen, 1080 x 1920, in canvas units";
  s->SetHeight(500);
  EXPECT_EQ(SizeOf(s), glm::vec2(720, 500));
  s->SetWidth(300);
  EXPECT_EQ(SizeOf(s), glm::vec2(300, 500));
  engine::RectTransform* bounds = Box("Bounds", {100, 100}, {250, 125});
  // The bounds object takes precedence over the 300 x 500 set before.
  s->SetBounds(bounds);
  EXPECT_EQ(SizeOf(s), glm::vec2(250, 125));
  bounds->SetSizeDelta({260, 130});
  Frames();
  EXPECT_EQ(SizeOf(s), glm::vec2(260, 130)) << "follows the bounds object";
}

TEST_F(StretchTest, PictureChangesAreFollowedInTheNextFrame) {
  AddSprite("wide", 200, 100);
  AddSprite("tall", 100, 200);
  auto* s = MakeImage("wide");
  engine::RectTransform* bounds = Box("Frame", {100, 100}, {400, 400});
  s->SetBounds(bounds);
  // Clears the flag left by placing the bounds object, so the later re-size can be put down to the
  // sprite.
  bounds->hasChanged = false;
  Frames();
  s->GetComponent<engine::Image>()->SetSprite("tall");
  // The widget is not told about the new sprite, so the old size holds until a frame runs.
  EXPECT_EQ(SizeOf(s), glm::vec2(400, 200));
  Frames();
  EXPECT_EQ(SizeOf(s), glm::vec2(200, 400));
  // Nothing changed: no re-size, so a size set by hand stays.
  engine::AsRectTransform(s->transform())->SetSizeDelta({1, 1});
  Frames();
  EXPECT_EQ(SizeOf(s), glm::vec2(1, 1));
}

}  // namespace
