/*
 * Draws small UI trees into a draw list and checks its vertices, colours and batches instead of
 * pixels. A plain image is one quad, four vertices and two triangles, so counts and vertex indices
 * follow from the order in which the images were made. A change of texture, grey flag or clip
 * starts a new batch, and several tests count batches to show it. Sprites are registered by name
 * before the images that use them are drawn.
 */
#include "engine/window/canvas_drawer.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "tests/engine/window/window_fixture.h"

namespace {

using engine::Image;
using window_test::DrawTest;

// The 100 wide panel spans x 350 to 450, and its borders of 10 add 360 and 440: three columns by
// three rows make nine quads, or eight without the centre. At width 12 the borders would need 20,
// so each gets 6. That leaves x 394, 400 and 406, and two columns by three rows.
TEST_F(DrawTest, SlicedImagesKeepTheirBordersAndShrinkThemToFit) {
  AddSprite("panel", {64, 64}, {10, 10, 10, 10});
  struct Case {
    glm::vec2 size;
    bool fillCenter;
    std::size_t quads;
    std::set<float> xs;
  } cases[] = {
      {{100, 60}, true, 9, {350, 360, 440, 450}},
      {{100, 60}, false, 8, {350, 360, 440, 450}},
      // Narrower than both borders: each shrinks to half the width and the middle goes.
      {{12, 60}, true, 6, {394, 400, 406}},
  };
  for (const Case& c : cases) {
    Image* image = ImageBox("Panel", {400, 300}, c.size);
    image->SetSprite("panel");
    image->type = Image::Type::Sliced;
    image->fillCenter = c.fillCenter;
    const auto& list = Draw();
    EXPECT_EQ(list.triangleCount(), c.quads * 2) << c.size.x;
    EXPECT_EQ(Xs(list), c.xs) << c.size.x;
    // The texture's border lands on the border, whatever the size.
    EXPECT_FLOAT_EQ(list.vertices()[1].uv.y, 10.0f / 64.0f);
    // Removed at once, so that the next case's exact counts do not include this panel.
    engine::Object::DestroyImmediate(image->gameObject());
  }
}

TEST_F(DrawTest, FilledImagesCoverTheirShare) {
  using M = Image::FillMethod;
  struct Case {
    M method;
    int origin;
    bool clockwise;
    float amount;
    // Given as left, bottom, right, top. Bounds show only the extent: half of a Radial90 fill is a
    // 45 degree sweep, a triangle up to the diagonal, and its bounds are still the whole square.
    glm::vec4 bounds;  // of what is drawn, for a 100 x 100 image centred at (400, 300)
  } cases[] = {
      {M::Horizontal, 0, true, 0.5f, {350, 250, 400, 350}},
      {M::Horizontal, 1, true, 0.25f, {425, 250, 450, 350}},
      {M::Vertical, 0, true, 0.5f, {350, 250, 450, 300}},
      // Radial 360 from the top: a quarter clockwise is the top-right quarter, the other way
      // round the top-left one.
      {M::Radial360, 2, true, 0.25f, {400, 300, 450, 350}},
      {M::Radial360, 2, false, 0.25f, {350, 300, 400, 350}},
      {M::Radial360, 0, true, 0.5f, {350, 250, 400, 350}},
      // Radial 90 about the bottom-left corner; 180 about the bottom edge's middle.
      {M::Radial90, 0, true, 0.5f, {350, 250, 450, 350}},
      {M::Radial180, 0, true, 0.5f, {350, 250, 400, 350}},
  };
  for (const Case& c : cases) {
    Image* image = ImageBox("Ring", {400, 300}, {100, 100});
    image->type = Image::Type::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->SetFillAmount(c.amount);
    glm::vec4 b = Bounds(Draw());
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(b[k], c.bounds[k], 0.01f) << "method " << static_cast<int>(c.method) << " origin "
                                            << c.origin << " amount " << c.amount << " side " << k;
    // An amount of zero must leave no vertices at all, not quads without area.
    image->SetFillAmount(0.0f);
    EXPECT_TRUE(Draw().vertices().empty());
    engine::Object::DestroyImmediate(image->gameObject());
  }
}

TEST_F(DrawTest, SpritesPlainImagesAndMissingSprites) {
  AddSprite("gem", {32, 16});
  ImageBox("Plain", {100, 100}, {50, 50})->SetColor({1, 0, 0, 1});
  ImageBox("Gem", {300, 100}, {50, 50})->SetSprite("gem");
  Image* aspect = ImageBox("Kept", {500, 100}, {100, 100});
  aspect->SetSprite("gem");
  aspect->preserveAspect = true;
  ImageBox("Missing", {700, 100}, {50, 50})->SetSprite("no such sprite");
  const auto& list = Draw();
  ASSERT_EQ(list.triangleCount(), 6u);  // the missing sprite draws nothing
  EXPECT_EQ(list.batches()[0].texture, nullptr);
  EXPECT_EQ(list.vertices()[0].color, glm::vec4(1, 0, 0, 1));
  // Both sprite images share one texture: one batch after the plain one.
  ASSERT_EQ(list.batches().size(), 2u);
  EXPECT_EQ(list.batches()[1].texture, textures_[0].get());
  // preserveAspect: 2:1 inside the 100 x 100 square.
  EXPECT_FLOAT_EQ(list.vertices()[8].position.y, 75.0f);
  // The 32 x 16 sprite becomes 100 x 50 around y = 100, so it runs from 75 to 125. Vertex 8 is the
  // first of the third quad, after the plain image and the first gem.
  EXPECT_FLOAT_EQ(list.vertices()[9].position.y, 125.0f);
  EXPECT_FALSE(list.batches()[1].grey);
}

TEST_F(DrawTest, TheGreyScaleMaterialDrawsItsImagesInTheirOwnGreyBatch) {
  AddSprite("gem", {32, 16});
  ImageBox("Kept", {100, 100}, {50, 50})->SetSprite("gem");
  Image* left = ImageBox("Left out", {300, 100}, {50, 50});
  left->SetSprite("gem");
  left->material = "UI/GreyScale";
  ImageBox("Kept too", {500, 100}, {50, 50})->SetSprite("gem");
  const auto& list = Draw();
  ASSERT_EQ(list.batches().size(), 3u);  // one texture, but the grey image breaks the batch
  EXPECT_FALSE(list.batches()[0].grey);
  EXPECT_TRUE(list.batches()[1].grey);
  // Six indices are one quad, so neither neighbour slipped into the grey batch.
  EXPECT_EQ(list.batches()[1].indexCount, 6u);
  EXPECT_FALSE(list.batches()[2].grey);
  // Without the material nothing separates the three images any more, and they join into one
  // batch.
  left->material.clear();
  EXPECT_EQ(Draw().batches().size(), 1u);
}

TEST_F(DrawTest, CanvasGroupsMultiplyAlphaAndMasksClipWhatIsBelowThem) {
  auto* group = Box("Group", nullptr, {400, 300}, {400, 300});
  auto* canvasGroup = group->gameObject()->AddComponent<engine::CanvasGroup>();
  canvasGroup->SetAlpha(0.5f);
  auto* masked = Box("Mask", group, {100, 100}, {100, 100});
  masked->gameObject()->AddComponent<engine::RectMask2D>();
  ImageBox("Inside", {50, 50}, {300, 300}, masked)->SetColor({1, 1, 1, 0.8f});
  // Centred at (350, 300), this mask spans x 330 to 370 and y 280 to 320. The outer one ends at x
  // 350 and y 300, so the overlap left for its child is 20 x 20 at (330, 280).
  auto* inner = Box("Inner", masked, {100, 100}, {40, 40});
  inner->gameObject()->AddComponent<engine::RectMask2D>();
  ImageBox("Deep", {0, 0}, {300, 300}, inner);
  ImageBox("After", {300, 250}, {10, 10}, group);

  const auto& list = Draw();
  // None of the images has a sprite, so the clip alone splits them into batches.
  ASSERT_EQ(list.batches().size(), 3u);
  // The group is 400 x 300 at (400, 300): its lower-left corner is (200, 150).
  EXPECT_EQ(list.batches()[0].clip, (engine::ClipRect{250, 200, 100, 100}));
  // The image's own alpha of 0.8 times the group's 0.5.
  EXPECT_FLOAT_EQ(list.vertices()[0].color.a, 0.4f);
  EXPECT_EQ(list.batches()[1].clip, (engine::ClipRect{330, 280, 20, 20}));
  // The last image is a sibling of the mask, not a child, so the clip has to end with the mask's
  // subtree.
  EXPECT_FALSE(list.batches()[2].clip.has_value());

  // A group faded out completely adds nothing to the list, rather than invisible quads.
  canvasGroup->SetAlpha(0.0f);
  EXPECT_TRUE(Draw().vertices().empty());
}

TEST_F(DrawTest, LabelsDrawFromTheGlyphAtlasInTheirColours) {
  auto* rt = Box("Label", nullptr, {400, 300}, {300, 50});
  auto* text = rt->gameObject()->AddComponent<engine::Text>();
  // The tags only set the colour and are not drawn. The first vertex belongs to the white "a", the
  // last to the red "d".
  text->SetText("ab <color=#ff0000>cd</color>");
  text->SetFontSize(20);
  const auto& list = Draw();
  ASSERT_EQ(list.batches().size(), 1u);
  EXPECT_EQ(list.batches()[0].texture, glyphs_.texture().get());
  ASSERT_EQ(list.triangleCount(), 8u);  // four glyphs; the space draws nothing
  EXPECT_EQ(list.vertices()[0].color, glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(list.vertices().back().color, glm::vec4(1, 0, 0, 1));
  // Drawing the label has to bring its glyphs into the atlas, so the texture was uploaded at least
  // once.
  EXPECT_GT(glyphs_.texture()->uploadCount(), 0);
}

}  // namespace
