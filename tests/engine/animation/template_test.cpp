/*
 * Follows an Animator from a JSON object template to the events it raises. The component types are
 * registered and the controller file is written first; then the template is loaded, an instance of
 * it is made, and a listener on that instance collects the string of each clip event. At the end
 * the template is saved again, to check that the controller's path is kept.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/animation_components.h"
#include "engine/animation/animator.h"
#include "engine/runtime/engine.h"
#include "engine/serial/object_tree.h"

namespace {

TEST(AnimatorTemplates, AnAnimatorFromATemplateLoadsItsControllerAndRaisesEvents) {
  engine::RegisterAnimationComponents();
  engine::EngineDef def;
  def.persistentDataPath = ::testing::TempDir() + "/animation-template";
  def.assetsPath = ::testing::TempDir() + "/animation-template-assets";
  engine::Engine engine(def);
  std::filesystem::create_directories(def.assetsPath + "/Animators");
  std::ofstream(def.assetsPath + "/Animators/Pulse.json") << R"({
    "parameters": [{"name": "Rate", "type": "float", "default": 1}],
    "states": [{"name": "Beat", "speedParameter": "Rate",
                "clip": {"length": 0.5, "loop": true, "events": [{"time": 0.25, "function": "OnBeat", "string": "thump"}]}}]
  })";
  struct Listener : engine::Behaviour {
    std::vector<std::string> heard;
    bool ReceiveMessage(std::string_view method, const engine::MessageArg& arg) override {
      if (method != "OnBeat") return false;
      heard.push_back(arg.AsString());
      return true;
    }
  };
  auto loaded = engine::LoadObjectTree(engine.world(), nlohmann::json::parse(R"({
    "name": "Heart",
    "components": [{"type": "Animator", "controller": "Animators/Pulse.json", "speed": 2,
                    "updateMode": 2}]})"),
                                       "Heart.json");
  // errors[0] is read behind a check, as a failed load with an empty list would otherwise index
  // past its end.
  ASSERT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors[0]);
  // The frames run on an instance; the loaded root is left alone and is what gets saved at the
  // end.
  auto* heart = engine::Instantiate(loaded.root, nullptr, false);
  auto* listener = heart->AddComponent<Listener>();
  auto* animator = heart->GetComponent<engine::Animator>();
  ASSERT_TRUE(animator->runtimeAnimatorController());
  EXPECT_EQ(animator->updateMode(), engine::AnimatorUpdateMode::UnscaledTime);
  engine.time().timeScale = 0;  // unscaled: it beats anyway
  // Speed 2 times Rate 1 turns the 0.5 s loop into 0.25 s, so one second holds four passes. The
  // event at 0.25 s of the clip comes at 0.125, 0.375, 0.625 and 0.875 s.
  for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_EQ(listener->heard.size(), 4u);  // twice the speed of a 0.5 s loop for 1 s
  EXPECT_EQ(listener->heard.front(), "thump");
  std::string savedPath;
  const nlohmann::json saved = engine::SaveObjectTree(loaded.root);
  // value() gives the empty text for a missing key, so other components pass by without an
  // exception. If no Animator was saved, savedPath stays empty and the check fails.
  for (const auto& c : saved["components"])
    if (c.value("type", "") == "Animator") savedPath = c.value("controller", "");
  EXPECT_EQ(savedPath, "Animators/Pulse.json");
}

}  // namespace
