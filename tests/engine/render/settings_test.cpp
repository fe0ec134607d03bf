// Screen, quality, lighting and device settings, renderer visibility and line state.
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using engine::Screen;

// Uses a bare engine instead of the RenderTest fixture, whose constructor sets a 200 x 100 screen
// and would hide the defaults.
TEST(ScreenSettings, DefaultsToLandscapeFullHdAndTurnsWithTheDevice) {
  engine::Engine e(render_testing::TestDef("screen"));
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(Screen::height(), 1080);
  EXPECT_EQ(Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(Screen::sleepTimeout(), engine::SleepTimeout::SystemSetting);
  Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  EXPECT_EQ(Screen::sleepTimeout(), -1);

  int changes = 0;
  // The listener is added after the default checks, so it counts just the changes made below.
  Screen::state().changed.Add([&] { ++changes; });
  Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
  Screen::SetOrientation(engine::ScreenOrientation::PortraitUpsideDown);
  // Turning from one portrait to the other keeps 1080 x 1920; width and height swap only between
  // portrait and landscape.
  EXPECT_EQ(Screen::width(), 1080);
  Screen::SetOrientation(engine::ScreenOrientation::LandscapeRight);
  EXPECT_EQ(Screen::width(), 1920);

  render_testing::ErrorCounter errors;
  Screen::SetResolution(0, 600, true);
  EXPECT_EQ(errors.errors, 1);
  // A zero width is refused as a whole: one error, and neither the valid height of 600 nor
  // anything else is taken over. The refresh rate stays at 60.
  EXPECT_EQ(Screen::currentResolution(), (engine::Resolution{1920, 1080, 60}));
  Screen::SetResolution(800, 600, false, 30);
  EXPECT_EQ(Screen::currentResolution(), (engine::Resolution{800, 600, 30}));
  EXPECT_FALSE(Screen::fullScreen());
  // Three turns and one accepted resolution make 4. The refused call does not notify, while the
  // turn to the other portrait does, although the size stayed the same.
  EXPECT_EQ(changes, 4);
}

TEST(QualityAndDevice, LevelsAreCheckedAndCompressedFormatsDeclared) {
  engine::Engine e(render_testing::TestDef("quality"));
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3);
  engine::QualitySettings::SetQualityLevel(1);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
  // Levels out of range are ignored, not clamped: after 99 and -1 the level is still 1.
  engine::QualitySettings::SetQualityLevel(99);
  engine::QualitySettings::SetQualityLevel(-1);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);

  EXPECT_TRUE(engine::SystemInfo::SupportsTextureFormat(engine::TextureFormat::RGBA32));
  EXPECT_FALSE(engine::SystemInfo::SupportsTextureFormat(engine::TextureFormat::DXT5));
  // Compressed formats count as supported only once they are declared here, and declaring one does
  // not bring in the others. RGBA32 needs no declaration.
  engine::SystemInfo::state().supportedCompressedFormats = {engine::TextureFormat::DXT5};
  EXPECT_TRUE(engine::SystemInfo::SupportsTextureFormat(engine::TextureFormat::DXT5));
  EXPECT_FALSE(engine::SystemInfo::SupportsTextureFormat(engine::TextureFormat::ETC2_RGBA8));

  engine::RenderSettings::SetAmbientMode(engine::AmbientMode::Trilight);
  engine::RenderSettings::SetAmbientEquatorColor({0.5f, 0.5f, 0.5f, 1});
  // Unlike the quality level, the intensity is clamped: 20 is stored as 8.
  engine::RenderSettings::SetAmbientIntensity(20.0f);
  EXPECT_EQ(engine::RenderSettings::ambientEquatorColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(engine::RenderSettings::ambientIntensity(), 8.0f);
  // Each engine starts from the defaults.
  engine::Engine other(render_testing::TestDef("quality2"));
  // The first engine is still alive here, yet the static getters already answer for the newer one,
  // so the Trilight mode set above no longer shows.
  EXPECT_EQ(engine::RenderSettings::ambientMode(), engine::AmbientMode::Skybox);
}

class RendererStateTest : public render_testing::RenderTest {};

TEST_F(RendererStateTest, VisibleWhileACameraThatDrawsItsLayerSeesIt) {
  auto* r = engine::GameObject::Create("Unit")->AddComponent<engine::MeshRenderer>();
  r->transform()->SetPosition({0, 0, 10});
  EXPECT_FALSE(r->isVisible());  // no camera
  // A new camera sits at the origin and looks along +z, so the renderer at z = 10 is in view and
  // at z = -10 is behind it.
  auto* cam = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
  EXPECT_TRUE(r->isVisible());
  r->transform()->SetPosition({0, 0, -10});
  EXPECT_FALSE(r->isVisible());
  r->transform()->SetPosition({0, 0, 10});
  r->gameObject()->SetLayer(9);
  // Clears bit 9 alone, so the camera draws every layer but the renderer's.
  cam->SetCullingMask(~(1 << 9));
  EXPECT_FALSE(r->isVisible());
  // All bits are set again, so the next result can come only from the disabled renderer.
  cam->SetCullingMask(-1);
  r->SetEnabled(false);
  EXPECT_FALSE(r->isVisible());
}

TEST_F(RendererStateTest, LinePointsWidthsAndColours) {
  auto* line = engine::GameObject::Create("Lane")->AddComponent<engine::LineRenderer>();
  EXPECT_EQ(line->positionCount(), 2);
  line->SetPositionCount(4);
  line->SetPosition(3, {1, 2, 3});
  EXPECT_EQ(line->GetPosition(3), glm::vec3(1, 2, 3));
  render_testing::ErrorCounter errors;
  // With 4 points the valid indices are 0 to 3. Writing index 4 and reading index -1 log an error
  // each, and the failed read returns a zero vector.
  line->SetPosition(4, {9, 9, 9});
  EXPECT_EQ(line->GetPosition(-1), glm::vec3(0));
  EXPECT_EQ(errors.errors, 2);
  line->SetPositionCount(1);
  EXPECT_EQ(line->positionCount(), 1);
  line->SetStartWidth(1.0f);
  line->SetEndWidth(0.0f);
  line->SetWidthMultiplier(2.0f);
  // The width runs linearly from 1 to 0, so at 0.25 it is 0.75, and the multiplier 2 makes it 1.5.
  EXPECT_FLOAT_EQ(line->WidthAt(0.25f), 1.5f);
  line->SetStartColor({1, 0, 0, 1});
  line->SetEndColor({0, 0, 1, 0});
  // Alpha is blended like the colour channels: halfway between 1 and 0 is 0.5.
  EXPECT_EQ(line->ColorAt(0.5f), glm::vec4(0.5f, 0, 0.5f, 0.5f));
  // Positions past the end of the line take the end colour; nothing is extrapolated.
  EXPECT_EQ(line->ColorAt(2.0f), glm::vec4(0, 0, 1, 0));
}

}  // namespace
