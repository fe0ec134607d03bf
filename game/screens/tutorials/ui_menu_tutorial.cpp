/*
 * Makes the hand screen and runs the steps that subclasses describe through NextStep. The counter
 * in step_ ties the pieces together: each step, the end and the destructor bump it, and routines
 * that hold it weakly stop once their number is no longer current. A step clears the old
 * listeners, performs the action, places the hand and then listens, at once or after a wait.
 * EndTutorial closes the chain and reports completion.
 */
#include "game/screens/tutorials/ui_menu_tutorial.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/runtime_helpers.h"

namespace game {

UIMenuTutorial::UIMenuTutorial() {
  engine::GameObject* canvas = engine::GameObject::Find("UI/UI Canvas");
  engine::GameObject* screen = engine::Resources::Load(TemplateName);
  // On failure the hand stays null. NextStep then still runs its action but adds no listener, so
  // the chain goes no further.
  if (!canvas || !screen) {
    engine::Debug::LogError(std::string("[UIMenuTutorial] Cannot make ") + TemplateName);
    return;
  }
  screen_ = engine::Ref<engine::GameObject>(engine::Instantiate(screen, canvas->transform()));
  screen_->SetActive(true);
  if (screen_->transform()->childCount() > 0)
    hand_ = screen_->transform()->GetChild(0)->gameObject()->GetComponent<engine::Button>();
  if (!hand_)
    engine::Debug::LogError("[UIMenuTutorial] The hand screen's first child has no button");
  if (engine::Button* h = hand_.Get())
    h->transform()->SetLocalRotation(
        h->transform()->localRotation() *
        glm::angleAxis(glm::radians(HandRotation), glm::vec3(0, 0, 1)));
}

// The bob loops without end and has to be killed here. After EndTutorial the screen is already
// given up for destruction, so it is not destroyed twice.
UIMenuTutorial::~UIMenuTutorial() {
  ++*step_;
  hand_tween_.Kill();
  if (!ended_ && screen_) engine::World::Require().Destroy(screen_.Get());
}

glm::vec3 UIMenuTutorial::PositionOf(const engine::Component* c) {
  return c ? c->transform()->position() : glm::vec3(0.0f);
}

// Without a canvas the control's own x is kept; a null control gives y and z of 0.
glm::vec3 UIMenuTutorial::CentredPointOf(const engine::Component* c) {
  glm::vec3 p = PositionOf(c);
  if (auto* canvas = engine::GameObject::Find("UI/UI Canvas"))
    p.x = canvas->transform()->position().x;
  return p;
}

void UIMenuTutorial::Click(engine::Button* button) {
  if (button) button->onClick.Invoke();
}

UIMenuTutorial::Place::Place(const engine::Component* c)
    : point(PositionOf(c)), follow(c ? c->transform() : nullptr) {}

// The old bob is killed before the move, as it would otherwise go on writing its own positions
// over the new one.
void UIMenuTutorial::PlaceHand(glm::vec3 position, Jump jump) {
  hand_tween_.Kill();
  engine::Button* h = hand_.Get();
  if (!h) return;
  h->transform()->SetPosition(position);
  if (jump == Jump::Up)
    HandJumpUp();
  else
    HandJumpDown();
}

void UIMenuTutorial::NextStep(Place place, Jump jump, float rotation,
                              const std::function<void()>& action, std::function<void()> listener,
                              std::function<bool()> ready) {
  // Bumped before the action runs, so routines of the step before are already stale whatever the
  // action does.
  const int step = ++*step_;
  hand_tween_.Kill();
  engine::Button* h = hand_.Get();
  if (h) h->onClick.RemoveAllListeners();
  if (action) action();
  // Checked after the action, which may itself have ended the tutorial.
  if (!h || ended_) return;
  if (rotation != 0.0f)
    h->transform()->SetLocalRotation(h->transform()->localRotation() *
                                     glm::angleAxis(glm::radians(rotation), glm::vec3(0, 0, 1)));
  // A followed control is read only now, after the action may have shown or moved it.
  PlaceHand(place.follow ? place.follow->position() : place.point, jump);
  if (place.follow) {
    // The control's page may still be sliding in: the hand keeps to it for this step.
    std::weak_ptr<int> current = step_;
    // The lambda captures nothing and takes its data as parameters: those are copied into the
    // coroutine's frame, while captures would die with the lambda object.
    HostCoroutine::Start([](UIMenuTutorial* self, std::weak_ptr<int> current, int step,
                            engine::Ref<engine::Transform> target, Jump jump) -> engine::Routine {
      glm::vec3 last = target ? target->position() : glm::vec3(0.0f);
      while (true) {
        co_await engine::NextFrame{};
        auto now = current.lock();
        // This test comes before any use of self: the tutorial owns the counter, so a failed lock
        // means self is gone.
        if (!now || *now != step || !target) co_return;
        const glm::vec3 p = target->position();
        // Compared with the frame before. Placing the hand restarts the bob, so doing it for a
        // control at rest would keep the hand from ever swinging.
        if (glm::distance(p, last) > 0.5f) self->PlaceHand(p, jump);
        last = p;
      }
    }(this, current, step, place.follow, jump));
  }
  if (!listener) return;
  engine::Ref<engine::Button> handRef(h);
  if (!ready || ready()) {
    h->onClick.AddListener(std::move(listener));
    return;
  }
  // The press needs the backend's answer to the one before: the hand answers once it came.
  HostCoroutine::Start(
      ListenWhenReady(step_, step, handRef, std::move(ready), std::move(listener)));
}

engine::Routine UIMenuTutorial::ListenWhenReady(std::weak_ptr<int> current, int step,
                                                engine::Ref<engine::Button> hand,
                                                std::function<bool()> ready,
                                                std::function<void()> listener) {
  // The condition and the wait are named locals, not temporaries of the co_await: GCC 12
  // destroys such temporaries a second time when they own anything (here the weak pointer and
  // the captured function), which frees them twice.
  std::function<bool()> answered = [current, step, ready = std::move(ready)] {
    // A passed step also ends the wait, so the routine does not linger. The condition comes last
    // because it may use a tutorial that no longer exists once the lock fails.
    auto now = current.lock();
    return !now || *now != step || ready();
  };
  engine::WaitUntil wait{std::move(answered)};
  co_await wait;
  // Tested again, since the wait also ends for a step that has passed.
  auto now = current.lock();
  if (now && *now == step && hand) hand->onClick.AddListener(std::move(listener));
}

// The swing is a share of the hand's local y, so its sign sets the direction. At y -200, a factor
// of -0.1 goes to -180, which is up, and 0.2 goes to -240, which is down. It starts from the
// current position, so the hand must be at its resting place first.
void UIMenuTutorial::Bob(float factor) {
  engine::Button* h = hand_.Get();
  if (!h) return;
  const glm::vec3 local = h->transform()->localPosition();
  hand_tween_ =
      engine::DOLocalMove(h->transform(), {local.x, local.y + factor * local.y, local.z}, 0.5f)
          .SetEase(engine::Ease::OutQuad)
          .SetLoops(-1, engine::LoopType::Yoyo)
          .SetUnscaledTime(true);
}

void UIMenuTutorial::HandJumpUp() {
  Bob(-0.1f);
}

void UIMenuTutorial::HandJumpDown() {
  Bob(0.2f);
}

void UIMenuTutorial::EndTutorial() {
  if (ended_) return;
  // Set first, so a call made again from within does nothing. The completion event comes last, as
  // its handlers may delete this object.
  ended_ = true;
  ++*step_;
  hand_tween_.Kill();
  if (engine::Button* h = hand_.Get()) h->onClick.RemoveAllListeners();
  if (screen_) engine::World::Require().Destroy(screen_.Get());
  OnTutorialCompleted.Raise();
}

}  // namespace game
