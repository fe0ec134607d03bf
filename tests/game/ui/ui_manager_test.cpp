/*
 * Checks the loading window against a loader whose single stage the test moves by hand, and the
 * crest lookup of the UI manager against sprites registered before or after it becomes active.
 * Both kinds of object are wired while their GameObject is inactive and activated last. Time
 * passes only through the engine's Step and RunFor, so delays are simulated rather than waited
 * for.
 */
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/overlays/ui_load_screen.h"
#include "game/ui/ui_manager.h"
#include "tests/common/test_dir.h"

namespace {

class UILoaderTest : public ::testing::Test {
 protected:
  // The definition is filled in by a lambda because the data path must be set before the engine is
  // constructed.
  engine::Engine engine_{[] {
    engine::EngineDef d;
    d.persistentDataPath = testing_support::TestDir().string();
    return d;
  }()};

  // The loading window as the start-up scene holds it.
  game::UILoadScreen* MakeLoadScreen() {
    auto* go = engine::GameObject::Create("LoadScreen");
    // Kept inactive until the label is attached, so the screen never becomes active with
    // progressLabel unset.
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::CanvasGroup>();
    // Starts visible, as in the start-up scene: its first frame must not hide it again.
    go->AddComponent<game::UIAnimatedWindow>()->SetStartsVisible(true);
    auto* screen = go->AddComponent<game::UILoadScreen>();
    auto* label = engine::GameObject::Create("Progress", go->transform());
    label->AddComponent<engine::RectTransform>();
    screen->progressLabel = label->AddComponent<engine::Text>();
    go->SetActive(true);
    return screen;
  }
};

// A loader with one stage that stays open until the test completes it. `stage` is null until
// Load() runs the callback, so Load() must come before any use of it.
struct ManualLoader : game::Loader {
  game::LoadStage* stage = nullptr;
  void Init() override {
    AddLoadStage([this](game::LoadStage& s) { stage = &s; });
    InitCompleted();
  }
};

TEST_F(UILoaderTest, LoadScreenFollowsTheLoaderShowsHundredAndHidesASecondLater) {
  game::UILoadScreen* screen = MakeLoadScreen();
  auto* go = engine::GameObject::Create("L");
  auto* loader = go->AddComponent<ManualLoader>();
  screen->LinkToLoader(loader);
  loader->Load();
  engine_.Step(0.016f);
  loader->stage->SetProgress(0.999f);
  engine_.Step(0.016f);
  EXPECT_EQ(screen->progressLabel->text(), "99.9 %");
  // The label shows the reported value at once, while the bar is still catching up after one
  // frame.
  EXPECT_LT(screen->shownProgress(), 0.999f) << "the bar lags behind by its smoothing";
  loader->stage->Complete();
  // No frame was stepped since Complete(), so the label is updated by the completion itself.
  EXPECT_EQ(screen->progressLabel->text(), "100.0 %");
  // After 0.9 s the window must still be there; the further 1.0 s, 1.9 s in total, covers the
  // one-second hold and the hiding.
  engine_.RunFor(0.9);
  EXPECT_TRUE(screen->window()->Target()->activeSelf());
  engine_.RunFor(1.0);
  EXPECT_FALSE(screen->window()->IsVisible());
}

TEST_F(UILoaderTest, LinkingToACompletedLoaderCompletesAtOnce) {
  game::UILoadScreen* screen = MakeLoadScreen();
  auto* loader = engine::GameObject::Create("L")->AddComponent<ManualLoader>();
  loader->Load();
  // Completed before the screen is linked, so LinkToLoader has to look at the loader's present
  // state; waiting for a later completion would leave the label unchanged.
  loader->stage->Complete();
  screen->LinkToLoader(loader);
  EXPECT_EQ(screen->progressLabel->text(), "100.0 %");
}

TEST_F(UILoaderTest, CrestsMatchWhenAllTheirFlagsAreAsked) {
  auto add = [](const char* name) {
    auto s = engine::Sprite::Create(nullptr, engine::Rect(0, 0, 8, 8));
    s->SetName(name);
    engine::Sprites::library().Register(s);
  };
  add("crest_None");
  add("crest_Human");
  add("crest_forest");
  auto* go = engine::GameObject::Create("UIManager");
  go->SetActive(false);
  auto* ui = go->AddComponent<game::UIManager>();
  // The part after "crest_" names the feature. The lower-case "forest" still counts as Forest,
  // while "Nobody" names no feature and gets no entry.
  ui->crests = {"crest_None", "crest_Human", "crest_forest", "crest_Nobody"};
  // Echo is off only while activation handles the list with the misnamed crest.
  engine::Debug::SetEcho(false);
  go->SetActive(true);
  engine::Debug::SetEcho(true);
  ASSERT_EQ(ui->crestFeatureMap().size(), 3u) << "a misnamed crest is skipped";
  ASSERT_NE(ui->GetCrest(game::Features::Forest), nullptr);
  EXPECT_EQ(ui->GetCrest(game::Features::Forest)->name(), "crest_None")
      << "None matches every request first";
  // A crest matches when all its own flags are in the request: None has no flags, and Human and
  // Forest are each contained, which makes three.
  EXPECT_EQ(ui->GetCrests(game::Features::Human | game::Features::Forest).size(), 3u);
  EXPECT_EQ(ui->PointerCount(), 0);
  EXPECT_FALSE(ui->IsPointerOverUI());
  EXPECT_TRUE(ui->Initialized());
}

// The start-up scene builds the map before any atlas is loaded: the crests are found in their
// atlas when asked for, even one that arrived only after start-up.
TEST_F(UILoaderTest, CrestsAreFoundInTheirAtlasLoadedAfterStartUp) {
  auto* go = engine::GameObject::Create("UIManager");
  go->SetActive(false);
  auto* ui = go->AddComponent<game::UIManager>();
  ui->crestAtlas = "LateCrests";
  ui->crests = {"crest_Human", "crest_Night"};
  go->SetActive(true);
  // Both entries exist although no sprite of either name has been loaded, so the map is built from
  // names alone.
  ASSERT_EQ(ui->crestFeatureMap().size(), 2u);

  std::string error;
  auto atlas = engine::SpriteAtlas::FromJson(
      "LateCrests",
      R"({"width": 64, "height": 32, "sprites": [{"name": "crest_Human", "rect": [0, 0, 32, 32]},
                                                 {"name": "crest_Night", "rect": [32, 0, 32, 32]}]})",
      "late_crests.json", "", &error);
  ASSERT_TRUE(atlas) << error;
  // The atlas is moved into the library, so `atlas` must not be used after this.
  engine::Sprites::library().AddAtlas(std::move(*atlas));
  const engine::Sprite* night = ui->GetCrest(game::Features::Night);
  ASSERT_NE(night, nullptr);
  EXPECT_EQ(night->name(), "crest_Night");
  // The x of 32 is the second rectangle in the atlas, which tells this sprite from crest_Human at
  // 0.
  EXPECT_EQ(night->rect().x, 32.0f);
  // This list has no crest_None, which would otherwise have matched the request.
  EXPECT_EQ(ui->GetCrest(game::Features::Forest), nullptr) << "no forest crest listed";
}

}  // namespace
