/*
 * Gives UI tests an engine they can drive frame by frame with injected input. A test builds boxes
 * under the canvas, injects touches, calls Step and then reads the objects or the shared log that
 * the targets' recorders write to. Injecting and processing are separate, so a touch does nothing
 * visible until a frame runs. Fixtures for scrolling, tweens and input mapping derive from this
 * one and add their own helpers.
 */
#pragma once
// An engine with an 800x600 overlay canvas, UI object builders and touch injection.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/common/ui_box.h"

namespace ui_test {

using Log = std::vector<std::string>;

// Writes every UI event it receives as "<object>.<event>".
class EventRecorder : public engine::Behaviour,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler,
                      public engine::IInitializePotentialDragHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler,
                      public engine::IDropHandler,
                      public engine::IScrollHandler {
 public:
  // Not owned, and may stay null: events are then counted in pointerIds only. Target points it at
  // the fixture's log.
  Log* log = nullptr;
  std::vector<int> pointerIds;
  void OnPointerEnter(engine::PointerEventData& e) override { Note("enter", e); }
  void OnPointerExit(engine::PointerEventData& e) override { Note("exit", e); }
  void OnPointerDown(engine::PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(engine::PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(engine::PointerEventData& e) override { Note("click", e); }
  void OnInitializePotentialDrag(engine::PointerEventData& e) override { Note("initdrag", e); }
  void OnBeginDrag(engine::PointerEventData& e) override { Note("begindrag", e); }
  void OnDrag(engine::PointerEventData& e) override { Note("drag", e); }
  void OnEndDrag(engine::PointerEventData& e) override { Note("enddrag", e); }
  void OnDrop(engine::PointerEventData& e) override { Note("drop", e); }
  void OnScroll(engine::PointerEventData& e) override { Note("scroll", e); }

 private:
  void Note(const char* what, engine::PointerEventData& e) {
    // One id for each event, in order of arrival, so a test can tell which finger caused it.
    pointerIds.push_back(e.pointerId);
    if (log) log->push_back(gameObject()->name() + "." + what);
  }
};

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    // Echo is a static setting that outlives the test, so it is off only while the fixture exists
    // and the destructor turns it on again.
    engine::Debug::SetEcho(false);
    // Set before the canvas is created, so that the canvas finds the 800x600 screen from the
    // start.
    engine_.Service<engine::CanvasRegistry>().SetScreenSize({800, 600});
    canvasObject_ = engine::CreateUIObject("Canvas");
    canvas_ = canvasObject_->AddComponent<engine::Canvas>();
    canvasObject_->AddComponent<engine::GraphicRaycaster>();
  }
  ~UiTest() override { engine::Debug::SetEcho(true); }

  engine::RectTransform* root() { return engine::AsRectTransform(canvasObject_->transform()); }

  // A UI object whose anchoredPosition is its centre in screen pixels (anchors and pivot as
  // given; the defaults put the rectangle's centre at `center`).
  engine::RectTransform* Box(const std::string& name, engine::Transform* parent, glm::vec2 center,
                             glm::vec2 size) {
    // A null parent stands for the canvas itself.
    return testing_support::CentredBox(name, parent ? parent : root(), center, size);
  }
  // A box with an Image (a raycast target) and an event recorder.
  EventRecorder* Target(const std::string& name, engine::Transform* parent, glm::vec2 center,
                        glm::vec2 size) {
    auto* rt = Box(name, parent, center, size);
    rt->gameObject()->AddComponent<engine::Image>();
    auto* r = rt->gameObject()->AddComponent<EventRecorder>();
    // The recorders share one log, so events on different objects can be compared in the order
    // they happened.
    r->log = &log_;
    return r;
  }

  void Step(int frames = 1) {
    // A fixed step keeps timing independent of the machine: 60 frames are one second of engine
    // time.
    for (int i = 0; i < frames; ++i) engine_.Step(1.0f / 60.0f);
  }
  void Touch(int finger, glm::vec2 p, engine::TouchPhase phase) {
    engine_.input().InjectTouch(finger, p, phase);
  }
  // Press, optional moves (one per frame), release.
  void Swipe(int finger, std::vector<glm::vec2> points) {
    // Needs at least one point, since front and back are read without a check. Three points take
    // four frames: the press, two moves, and the release where the last move ended.
    Touch(finger, points.front(), engine::TouchPhase::Began);
    Step();
    for (std::size_t i = 1; i < points.size(); ++i) {
      Touch(finger, points[i], engine::TouchPhase::Moved);
      Step();
    }
    Touch(finger, points.back(), engine::TouchPhase::Ended);
    Step();
  }
  // With a single point the move loop does not run: press in one frame, release at the same place
  // in the next.
  void Tap(int finger, glm::vec2 p) { Swipe(finger, {p}); }

  engine::EventSystem& events() { return engine_.Service<engine::EventSystem>(); }

  // Declared before engine_ and so destroyed after it, because recorders living in the engine hold
  // a pointer to this log.
  Log log_;
  // Members are built before the constructor body runs, and that body already needs the engine's
  // services.
  engine::Engine engine_{[] {
    engine::EngineDef d;
    d.persistentDataPath = ::testing::TempDir() + "/ui_tests";
    return d;
  }()};
  // These point at objects created through the engine. The fixture does not delete them.
  engine::GameObject* canvasObject_ = nullptr;
  engine::Canvas* canvas_ = nullptr;
};

}  // namespace ui_test
