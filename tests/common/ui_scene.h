#pragma once
// An engine with a screen of the given size, an overlay canvas that follows it, UI boxes, and the
// player's input: touches on canvas positions or on named objects, and key presses. Everything
// advances on the engine's clock, one 1/60 s frame at a time.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/render/ui_bridge.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "tests/common/test_dir.h"
#include "tests/common/ui_box.h"

namespace testing_support {

class UiScene : public ::testing::Test {
 protected:
  explicit UiScene(int width = 800, int height = 600) {
    engine::ConnectRenderToUI(engine_);
    engine::Screen::SetResolution(width, height, true);
    canvasObject_ = engine::CreateUIObject("Canvas");
    canvas_ = canvasObject_->AddComponent<engine::Canvas>();
    canvasObject_->AddComponent<engine::GraphicRaycaster>();
  }

  engine::RectTransform* root() const {
    return engine::AsRectTransform(canvasObject_->transform());
  }

  // A UI object whose centre stands at `center` in canvas pixels (anchors at the bottom left).
  engine::RectTransform* Box(std::string_view name, glm::vec2 center, glm::vec2 size,
                             engine::Transform* parent = nullptr) const {
    return CentredBox(name, parent ? parent : root(), center, size);
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine_.Step(1.0f / 60.0f);
  }
  // Frames covering `seconds` (rounded up to whole frames).
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.999f)); }

  // The screen point at the centre of a named object's rectangle (overlay canvas: world space
  // is screen pixels).
  static glm::vec2 CentreOf(std::string_view name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    EXPECT_NE(go, nullptr) << "no object named " << name;
    auto* rt = go ? engine::AsRectTransform(go->transform()) : nullptr;
    if (!rt) return {-1, -1};
    glm::vec3 c[4];
    rt->GetWorldCorners(c);
    return {(c[0].x + c[2].x) / 2.0f, (c[0].y + c[2].y) / 2.0f};
  }
  void PointerDown(glm::vec2 at, int finger = 0) {
    engine_.input().InjectTouch(finger, at, engine::TouchPhase::Began);
    Frames();
  }
  void Drag(glm::vec2 to, int finger = 0) {
    engine_.input().InjectTouch(finger, to, engine::TouchPhase::Moved);
    Frames();
  }
  void PointerUp(glm::vec2 at, int finger = 0) {
    engine_.input().InjectTouch(finger, at, engine::TouchPhase::Ended);
    Frames();
  }
  void Tap(glm::vec2 at, int finger = 0) {
    PointerDown(at, finger);
    PointerUp(at, finger);
  }
  void Tap(std::string_view name) { Tap(CentreOf(name)); }
  // Pressed in one frame, released in the next (the frame in which GetKeyUp holds).
  void PressKey(engine::KeyCode key) {
    engine_.input().InjectKey(key, true);
    Frames();
    engine_.input().InjectKey(key, false);
    Frames();
  }

  engine::Engine engine_{[] {
    engine::EngineDef d;
    d.persistentDataPath = TestDir().string();
    return d;
  }()};
  engine::GameObject* canvasObject_ = nullptr;
  engine::Canvas* canvas_ = nullptr;
};

}  // namespace testing_support
