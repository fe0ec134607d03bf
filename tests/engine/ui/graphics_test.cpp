/*
 * Covers what UI graphics show and how large they appear: rich text parsing, sprites found through
 * a provider, alpha and interactability combined through canvas groups, and canvases scaled to the
 * screen or placed in front of a camera. The rich text tests call plain functions, while the rest
 * build objects on the fixture's canvas, which starts with an 800 by 600 screen. Outside the
 * camera test no frame is stepped, so a changed value has to be right as soon as it is read back.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using ui_test::UiTest;

// A tag disappears only with a matching partner and a value that can be read; otherwise both
// halves stay as text. In the crossed case the closing b arrives while i is the innermost open
// tag, so it stays, the i pair is removed, and the opening b is left without a partner. Length
// counts characters, not bytes: the accented word gives 5, though its second letter takes two
// bytes in UTF-8.
TEST(RichText, StripsOnlyWellFormedTags) {
  struct Case {
    const char* text;
    const char* plain;
    int length;
  };
  const Case cases[] = {
      {"plain", "plain", 5},
      {"<b>bold</b> and <i>it</i>", "bold and it", 11},
      {"<size=40>big</size><color=#ff0000>red</color>", "bigred", 6},
      {"<color=red><b>x</b></color>", "x", 1},
      {"<color=#ff000080>half</color>", "half", 4},
      {"<b>open only", "<b>open only", 12},
      {"close only</b>", "close only</b>", 14},
      {"<b><i>crossed</b></i>", "<b>crossed</b>", 14},
      {"a < b > c", "a < b > c", 9},
      {"<size=abc>x</size>", "<size=abc>x</size>", 18},
      {"<color=nocolour>x</color>", "<color=nocolour>x</color>", 25},
      {"<b>héllo</b>", "héllo", 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::RichText::Strip(c.text), c.plain) << c.text;
    EXPECT_EQ(engine::RichText::PlainLength(c.text), c.length) << c.text;
  }
}

// A new run starts wherever the style changes, giving a, b, c and d. The third is still bold
// because the size tag sits inside the bold one, and a six-digit colour gets an alpha of 1.
TEST(RichText, RunsCarryNestedStyles) {
  auto runs = engine::RichText::Parse("a<b>b<size=30>c</size></b><color=#00ff00>d</color>");
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_FALSE(runs[0].bold);
  EXPECT_TRUE(runs[1].bold);
  EXPECT_TRUE(runs[2].bold);
  EXPECT_EQ(runs[2].size, 30);
  EXPECT_TRUE(runs[3].hasColor);
  EXPECT_EQ(runs[3].color, glm::vec4(0, 1, 0, 1));
}

using GraphicsTest = UiTest;

TEST_F(GraphicsTest, UiComponentsAreCreatedByNameForTemplates) {
  // Comes first, since the lookups below find their component types by name.
  engine::RegisterUIComponents();
  auto* go = engine::CreateUIObject("Loaded", root());
  for (const char* name : {"Image", "Button", "ScrollRect", "VerticalLayoutGroup", "InputField",
                           "CanvasGroup", "Text", "ContentSizeFitter"})
    EXPECT_NE(go->AddComponent(name), nullptr) << name;
  EXPECT_NE(go->GetComponent<engine::Button>(), nullptr);
}

TEST_F(GraphicsTest, TextWithoutRichTextShowsTagsAsWritten) {
  auto* text = engine::CreateUIObject("T", root())->AddComponent<engine::Text>();
  text->SetText("<b>x</b>");
  EXPECT_EQ(text->plainTextLength(), 1);
  // The text is not set again, so switching the flag alone has to bring the tags back into the
  // plain text.
  text->SetSupportRichText(false);
  EXPECT_EQ(text->plainText(), "<b>x</b>");
}

// Knows a single sprite. The atlas is checked before the sprite, so an unknown atlas is reported
// as such whatever the sprite is called, and the output is filled only when the sprite is found.
class Atlas : public engine::SpriteProvider {
 public:
  engine::SpriteLookup FindSprite(std::string_view atlas, std::string_view sprite,
                                  engine::SpriteInfo& out) const override {
    if (atlas != "Icons") return engine::SpriteLookup::MissingAtlas;
    if (sprite != "coin") return engine::SpriteLookup::MissingSprite;
    out.name = "coin";
    out.atlas = "Icons";
    out.size = {32, 16};
    return engine::SpriteLookup::Found;
  }
};

TEST_F(GraphicsTest, MissingSpriteOrAtlasLogsOneErrorNamingItAndShowsNothing) {
  Atlas atlas;
  engine_.Service<engine::CanvasRegistry>().SetSpriteProvider(&atlas);
  std::vector<std::string> errors;
  auto token = engine::Debug::OnMessage().Add(
      [&](const std::string& m, engine::LogType t, const engine::Object*) {
        if (t == engine::LogType::Error) errors.push_back(m);
      });
  auto* image = engine::CreateUIObject("Icon", root())->AddComponent<engine::Image>();
  // Sprite first, atlas second: the reverse of the order in which the provider receives them.
  image->SetSprite("coin", "Icons");
  EXPECT_TRUE(image->isVisible());
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform()->sizeDelta(), glm::vec2(32, 16));

  // Three failing calls give two errors, because asking again for the same missing sprite stays
  // silent. Each message quotes the name that could not be found: the sprite in the first, the
  // atlas in the second.
  image->SetSprite("gem", "Icons");
  image->SetSprite("gem", "Icons");
  image->SetSprite("coin", "Missing");
  EXPECT_FALSE(image->isVisible());
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("'gem'"), std::string::npos);
  EXPECT_NE(errors[1].find("'Missing'"), std::string::npos);
  image->SetSprite("coin", "Icons");
  EXPECT_TRUE(image->isVisible());
  // The listener holds a reference to the local error list, so it has to go before that list does.
  engine::Debug::OnMessage().Remove(token);
}

// Alpha multiplies down the tree: 0.5 * 0.5 = 0.25 for the inner group, and 0.25 * 0.8 = 0.2 for
// the image. Interactable is lost as soon as one group above switches it off. Ignoring the parents
// leaves the inner group's own 0.5 and true.
TEST_F(GraphicsTest, CanvasGroupValuesCombineDownTheTree) {
  auto* outer = Box("Outer", nullptr, {0, 0}, {10, 10});
  auto* g1 = outer->gameObject()->AddComponent<engine::CanvasGroup>();
  g1->SetAlpha(0.5f);
  g1->interactable = false;
  auto* inner = Box("Inner", outer, {0, 0}, {10, 10});
  auto* g2 = inner->gameObject()->AddComponent<engine::CanvasGroup>();
  g2->SetAlpha(0.5f);
  auto* image = inner->gameObject()->AddComponent<engine::Image>();
  image->SetAlpha(0.8f);
  EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(inner->gameObject()), 0.25f);
  EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.2f);
  EXPECT_FALSE(engine::CanvasGroup::EffectiveInteractable(inner->gameObject()));
  g2->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(inner->gameObject()), 0.5f);
  EXPECT_TRUE(engine::CanvasGroup::EffectiveInteractable(inner->gameObject()));
  // Values outside the range are clamped, here from 3 to 1.
  g1->SetAlpha(3.0f);
  EXPECT_FLOAT_EQ(g1->alpha(), 1.0f);
}

TEST_F(GraphicsTest, CanvasScalerMatchesWidthOrHeightInLogSpace) {
  auto* scaler = canvasObject_->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {400, 600};
  struct Case {
    float match;
    float expected;
  };
  // 800x600 screen: width ratio 2, height ratio 1.
  const Case cases[] = {{0.0f, 2.0f}, {1.0f, 1.0f}, {0.5f, std::sqrt(2.0f)}};
  for (const Case& c : cases) {
    scaler->matchWidthOrHeight = c.match;
    scaler->Handle();
    EXPECT_NEAR(canvas_->scaleFactor(), c.expected, 1e-4f);
    // The canvas still fills the screen in pixels.
    glm::vec3 corners[4];
    root()->GetWorldCorners(corners);
    EXPECT_NEAR(corners[2].x, 800, 1e-2f);
    EXPECT_NEAR(corners[2].y, 600, 1e-2f);
    // The rect is measured in canvas units, so it shrinks as the scale grows: 400 wide at scale 2,
    // 800 at scale 1.
    EXPECT_NEAR(root()->rect().width, 800 / c.expected, 1e-2f);
  }
}

// A size delta of -20 on a full stretch leaves 10 free on each side, so the right edge moves to
// 1024 - 10 = 1014 and the top to 768 - 10 = 758.
TEST_F(GraphicsTest, ScreenResizeRePlacesCanvasesAndStretchedChildren) {
  auto* panel = engine::AsRectTransform(engine::CreateUIObject("Panel", root())->transform());
  panel->SetAnchorMin({0, 0});
  panel->SetAnchorMax({1, 1});
  panel->SetSizeDelta({-20, -20});
  engine_.Service<engine::CanvasRegistry>().SetScreenSize({1024, 768});
  glm::vec3 c[4];
  panel->GetWorldCorners(c);
  EXPECT_NEAR(c[0].x, 10, 1e-3f);
  EXPECT_NEAR(c[2].x, 1014, 1e-3f);
  EXPECT_NEAR(c[2].y, 758, 1e-3f);
}

// A camera looking down +Z from the origin with a 90 degree vertical field of view.
class TestCamera : public engine::CanvasCamera {
 public:
  glm::vec2 screen{800, 600};
  // At 90 degrees half the screen height equals the depth, so one factor, 300 pixels, serves both
  // axes. The point (0, 10, 10) lands at 300 + 10 / 10 * 300 = 600, the top edge.
  glm::vec3 WorldToScreenPoint(const glm::vec3& w) const override {
    float f = screen.y * 0.5f;
    return {screen.x * 0.5f + w.x / w.z * f, screen.y * 0.5f + w.y / w.z * f, w.z};
  }
  // Undoes the projection with the same factor. The direction keeps z at 1 and is not normalised,
  // so a step of t along the ray reaches depth t.
  void ScreenPointToRay(glm::vec2 s, glm::vec3& o, glm::vec3& d) const override {
    float f = screen.y * 0.5f;
    o = {0, 0, 0};
    d = {(s.x - screen.x * 0.5f) / f, (s.y - screen.y * 0.5f) / f, 1};
  }
};

// At depth 10 the view is 20 units high, so 600 pixels shrink to 1/30 unit each. A's centre lies
// at ((600 - 400) / 30, (450 - 300) / 30) = (6.67, 5), which is where the ray through (600, 450)
// meets that depth.
TEST_F(GraphicsTest, CameraCanvasStandsInFrontOfItsCameraAndRaycastsThroughIt) {
  TestCamera camera;
  canvas_->SetWorldCamera(&camera);
  canvas_->planeDistance = 10;
  canvas_->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  Target("A", nullptr, {600, 450}, {40, 40});
  Step();
  glm::vec3 corners[4];
  root()->GetWorldCorners(corners);
  EXPECT_NEAR(corners[0].z, 10, 1e-3f);
  glm::vec2 s = engine::RectTransformUtility::WorldToScreenPoint(&camera, corners[2]);
  EXPECT_NEAR(s.x, 800, 1e-2f);
  EXPECT_NEAR(s.y, 600, 1e-2f);
  Tap(0, {600, 450});
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "A.click"), 1);
}

}  // namespace
