/*
 * Exercises the immediate-mode GUI and the log panel drawn with it by injecting input, stepping a
 * frame and reading the resulting draw list. Handlers describe their controls anew as frames run,
 * so a test first steps once to learn where things lie and then aims events at those rectangles.
 * The GUI is reached through one shared access point, so a test that registers a local handler
 * removes it before the handler goes out of scope. The panel tests also need the log components,
 * which StartLogging creates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"
#include "engine/runtime/application.h"
#include "engine/runtime/engine.h"
#include "game/foundation/debug_objects.h"
#include "game/foundation/game_debug.h"
#include "game/foundation/immediate_gui.h"
#include "game/foundation/log_visualizer.h"
#include "tests/common/test_dir.h"

namespace {

using game::GUIDrawCommand;
using game::GUIEvent;
using game::GUIEventType;
using game::ImmediateGui;

class LogOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineDef d;
    d.persistentDataPath = testing_support::TestDir("data").string();
    engine_ = std::make_unique<engine::Engine>(d);
    // Echo is a global switch, so TearDown turns it on again for later tests.
    engine::Debug::SetEcho(false);
  }
  void TearDown() override {
    engine_.reset();
    engine::Debug::SetEcho(true);
  }
  void Frame() { engine_->Step(1.0f / 60.0f); }
  game::EngineLogManager* StartLogging() {
    auto* go = engine::GameObject::Create("Logging");
    // The log manager is added before GameDebug, and it is returned so a test can use it directly.
    auto* log = go->AddComponent<game::EngineLogManager>();
    go->AddComponent<game::GameDebug>();
    return log;
  }
  // Returns copies, so a test can keep the commands of one frame while later frames draw anew.
  std::vector<GUIDrawCommand> Commands(GUIDrawCommand::Kind kind) const {
    std::vector<GUIDrawCommand> out;
    for (const auto& c : ImmediateGui::Get().drawList())
      if (c.kind == kind) out.push_back(c);
    return out;
  }
  // Queues press and release together and lets one frame handle both. The point is in GUI
  // coordinates, with y pointing down.
  void Click(glm::vec2 guiPoint) {
    ImmediateGui::Get().InjectEvent({GUIEventType::MouseDown, guiPoint, {}, 0});
    ImmediateGui::Get().InjectEvent({GUIEventType::MouseUp, guiPoint, {}, 0});
    Frame();
  }

  std::unique_ptr<engine::Engine> engine_;
};

// A handler made of a function, for the GUI layer's own tests.
struct FnHandler : game::IGUIHandler {
  std::function<void(ImmediateGui&)> fn;
  void OnGUI(ImmediateGui& gui) override { fn(gui); }
};

// One press and release pair, with the number of clicks it should give.
struct PressCase {
  const char* name;
  glm::vec2 down;
  glm::vec2 up;
  int expectedClicks;
};

TEST_F(LogOverlayTest, ButtonClicksOnlyWhenPressAndReleaseAreBothOnIt) {
  ImmediateGui& gui = ImmediateGui::Get();
  int clicks = 0;
  engine::Rect rect;
  FnHandler h;
  h.fn = [&](ImmediateGui& g) {
    if (g.Button("Press me")) ++clicks;
  };
  // The GUI is handed a pointer to a local, hence the Remove at the end of the test.
  gui.Add(&h);
  Frame();
  ASSERT_EQ(gui.drawList().size(), 1u);
  // The first frame has placed the button, so its real rectangle can be used instead of a guessed
  // one.
  rect = gui.drawList()[0].rect;
  // The second point lies 10 pixels beyond the corner on both axes, clearly off the button.
  const glm::vec2 in = rect.center(), out = rect.max() + glm::vec2(10.0f);
  const PressCase cases[] = {{"in-in", in, in, 1}, {"in-out", in, out, 0}, {"out-in", out, in, 0}};
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    gui.InjectEvent({GUIEventType::MouseDown, c.down, {}, 0});
    gui.InjectEvent({GUIEventType::MouseUp, c.up, {}, 0});
    Frame();
    EXPECT_EQ(clicks, c.expectedClicks);
  }
  // The engine's mouse (y up) reaches the GUI (y down) too.
  clicks = 0;
  const float h_ = static_cast<float>(engine::Screen::height());
  // Mouse input counts y from the bottom, so the GUI point has to be mirrored at the screen
  // height. Press and release take a frame each, as with a real mouse.
  engine_->input().InjectMousePosition({in.x, h_ - in.y});
  engine_->input().InjectMouseButton(0, true);
  Frame();
  engine_->input().InjectMouseButton(0, false);
  Frame();
  EXPECT_EQ(clicks, 1);
  gui.Remove(&h);
  Frame();
  EXPECT_TRUE(gui.drawList().empty());
}

TEST_F(LogOverlayTest, ScrollViewShrinksToItsContentCullsAndKeepsScrollingInRange) {
  ImmediateGui& gui = ImmediateGui::Get();
  game::GUIStyle box, line;
  int lines = 3;
  glm::vec2 scroll{0.0f};
  FnHandler h;
  h.fn = [&](ImmediateGui& g) {
    // The caller keeps the scroll position: the value returned, already limited to the valid
    // range, is passed in again next time.
    scroll = g.BeginScrollView(scroll, box, 400.0f, 200.0f);
    for (int i = 0; i < lines; ++i) g.Label("line " + std::to_string(i), line);
    g.EndScrollView();
    g.Label("below");
  };
  gui.Add(&h);
  Frame();
  auto boxes = Commands(GUIDrawCommand::Kind::Box);
  ASSERT_EQ(boxes.size(), 1u);
  const float lineH = line.CalcSize("x").y;
  // With little content the box is as high as its three lines plus the vertical padding, well
  // short of the allowed 200.
  EXPECT_FLOAT_EQ(boxes[0].rect.height, 3 * lineH + box.padding.vertical()) << "fits 3 lines";
  EXPECT_LT(boxes[0].rect.width, 400.0f);
  auto labels = Commands(GUIDrawCommand::Kind::Label);
  // Three lines inside the view and one label after it.
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels.back().text, "below");
  // The label after the view starts under the shrunken box, so the layout advances by the real
  // height and not by the largest one.
  EXPECT_GE(labels.back().rect.y, boxes[0].rect.yMax());

  lines = 100;
  Frame();
  boxes = Commands(GUIDrawCommand::Kind::Box);
  EXPECT_FLOAT_EQ(boxes[0].rect.height, 200.0f) << "at most the largest size";
  labels = Commands(GUIDrawCommand::Kind::Label);
  // Without culling there would be 101 labels here.
  EXPECT_LT(labels.size(), 20u) << "lines outside the view are not drawn";
  EXPECT_EQ(labels.front().text, "line 0");

  const glm::vec2 inside = boxes[0].rect.center();
  gui.InjectEvent({GUIEventType::ScrollWheel, inside, {0.0f, 3.0f}, 0});
  Frame();
  EXPECT_FLOAT_EQ(scroll.y, 3 * ImmediateGui::ScrollLinePixels);
  EXPECT_EQ(Commands(GUIDrawCommand::Kind::Label).front().text, "line 2");
  gui.InjectEvent({GUIEventType::ScrollWheel, inside, {0.0f, 10000.0f}, 0});
  Frame();
  const float content = 100 * lineH;
  // The furthest scroll position is the content height less the visible inner height, which is 200
  // minus the padding.
  EXPECT_FLOAT_EQ(scroll.y, content - (200.0f - box.padding.vertical())) << "kept in range";
  // This point is 5 pixels outside the box. If it counted, the large negative delta would pull the
  // position back to 0.
  gui.InjectEvent(
      {GUIEventType::ScrollWheel, boxes[0].rect.max() + glm::vec2(5.0f), {0.0f, -10000.0f}, 0});
  Frame();
  EXPECT_GT(scroll.y, 0.0f) << "the wheel outside the view does not scroll it";
  gui.Remove(&h);
}

TEST_F(LogOverlayTest, LogPanelListsTheLinesAndCopiesThemWithoutATrailingSeparator) {
  StartLogging();
  auto* panel = engine::GameObject::Create("Diagnostics")->AddComponent<game::LogVisualizer>();
  EXPECT_EQ(game::LogVisualizer::GetInstance(), panel);
  panel->SetIsVisible(true);
  Frame();
  ASSERT_NE(panel->texture(), nullptr);
  EXPECT_EQ(panel->texture()->width(), 5);
  // The middle pixel of a texture 5 pixels wide.
  EXPECT_EQ(panel->texture()->GetPixel(2, 2), engine::colors::white);
  EXPECT_EQ(panel->textStyle().normal.textColor, engine::colors::black);

  game::GameDebug::LogInfo("first");
  game::GameDebug::LogWarning(game::GameDebug::Tag::UI, "second");
  game::GameDebug::LogError("third");
  Frame();
  std::vector<std::string> lines(game::EngineLogManager::GetInstance()->begin(),
                                 game::EngineLogManager::GetInstance()->end());
  // At least three, because the engine may have written lines of its own.
  ASSERT_GE(lines.size(), 3u);
  auto labels = Commands(GUIDrawCommand::Kind::Label);
  ASSERT_EQ(labels.size(), lines.size());
  // One label per entry, in the order of the log.
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(labels[i].text, lines[i]);
  EXPECT_NE(labels.back().text.find("third"), std::string::npos);
  auto buttons = Commands(GUIDrawCommand::Kind::Button);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].text, "Copy to clipboard");
  EXPECT_GE(buttons[0].rect.y, Commands(GUIDrawCommand::Kind::Box)[0].rect.yMax());

  struct Platform {
    engine::RuntimePlatform platform;
    std::string separator;
  };
  for (const Platform& p : {Platform{engine::RuntimePlatform::Android, "\n"},
                            Platform{engine::RuntimePlatform::WindowsPlayer, "\r\n"}}) {
    SCOPED_TRACE(p.separator.size());
    engine_->application().platform = p.platform;
    // Emptied before each platform, so text left by the previous pass cannot satisfy the check.
    engine::Application::SetSystemCopyBuffer("");
    Click(buttons[0].rect.center());
    std::string expected;
    // The separator goes in front of every line but the first, so lines a and b give a, separator,
    // b with nothing after the last.
    for (std::size_t i = 0; i < lines.size(); ++i) expected += (i ? p.separator : "") + lines[i];
    EXPECT_EQ(engine::Application::systemCopyBuffer(), expected);
  }
}

TEST_F(LogOverlayTest, HiddenLogPanelDrawsNothingAndIgnoresClicks) {
  StartLogging();
  game::GameDebug::LogInfo("a line");
  auto* panel = engine::GameObject::Create("Diagnostics")->AddComponent<game::LogVisualizer>();
  panel->SetIsVisible(true);
  Frame();
  // Remembers where the button was while the panel was visible, to click that same spot once it is
  // hidden.
  const glm::vec2 button = Commands(GUIDrawCommand::Kind::Button).at(0).rect.center();
  panel->SetIsVisible(false);
  Frame();
  EXPECT_TRUE(ImmediateGui::Get().drawList().empty());
  // A marker text: any copy made by the hidden button would replace it.
  engine::Application::SetSystemCopyBuffer("kept");
  Click(button);
  EXPECT_EQ(engine::Application::systemCopyBuffer(), "kept");
}

TEST_F(LogOverlayTest, DebugObjectsLeaveReleaseBuildsWithEverythingUnderThem) {
  for (bool debugBuild : {true, false}) {
    SCOPED_TRACE(debugBuild);
    engine::Application::SetDebugBuild(debugBuild);
    // Held as Ref because it turns false once its object is destroyed; a raw pointer could not be
    // tested after that.
    engine::Ref<engine::GameObject> marked = engine::GameObject::Create("Cheats");
    engine::Ref<engine::GameObject> child =
        engine::GameObject::Create("Button", marked->transform());
    marked->AddComponent<game::DebugObject>();
    Frame();
    EXPECT_EQ(static_cast<bool>(marked), debugBuild);
    // Only the parent carries the component, so a vanished child shows that the whole subtree went
    // with it.
    EXPECT_EQ(static_cast<bool>(child), debugBuild);
  }
}

}  // namespace
