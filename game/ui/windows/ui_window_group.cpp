/*
 * Coordinates several windows through three separate components: one shows and hides a list of
 * windows together, one makes other windows and objects follow the window on its own object, and
 * one activates inactive window objects below a root. The group and the listener both wait for the
 * end of their first frame before they act, so the windows can settle into their start state
 * first. Calls into windows run over copies of the lists, because handlers may change the
 * originals.
 */
#include "game/ui/windows/ui_window_group.h"

#include "engine/core/debug.h"
#include "engine/core/transform.h"

namespace game {

// [SECTION] Group ----------------------------------------------------------------------------

void UIWindowGroup::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("windows", windows);
  v.Field("startMode", startMode);
}

template <class Fn>
void UIWindowGroup::ForEach(Fn&& fn) {
  // Copy: a window's handlers may edit the group.
  auto list = windows;
  for (auto& w : list)
    if (UIAnimatedWindow* window = w.Get()) fn(*window);
}

void UIWindowGroup::Show() {
  ForEach([](UIAnimatedWindow& w) { w.Show(); });
}
void UIWindowGroup::Show(float animTime) {
  ForEach([animTime](UIAnimatedWindow& w) { w.Show(animTime, 0.0f); });
}
void UIWindowGroup::Hide() {
  ForEach([](UIAnimatedWindow& w) { w.Hide(); });
}
void UIWindowGroup::Hide(float animTime) {
  ForEach([animTime](UIAnimatedWindow& w) { w.Hide(animTime, 0.0f); });
}

// Takes a member function so that the four queries share one loop; the call through the pointer
// still reaches a virtual override.
int UIWindowGroup::CountIf(bool (UIAnimatedWindow::*query)() const) const {
  int n = 0;
  for (const auto& w : windows)
    if (const UIAnimatedWindow* window = w.Get(); window && (window->*query)()) ++n;
  return n;
}

// A window that was destroyed counts as neither visible nor animating.
bool UIWindowGroup::IsVisible() const {
  // Compares with the full list size, so destroyed entries keep the result false: three entries
  // with one destroyed and two visible give 2 against 3. An empty group gives 0 against 0 and
  // counts as visible.
  return CountIf(&UIWindow::IsVisible) == static_cast<int>(windows.size());
}
bool UIWindowGroup::IsAnyVisible() const {
  return CountIf(&UIWindow::IsVisible) > 0;
}
bool UIWindowGroup::IsAnimating() const {
  return CountIf(&UIAnimatedWindow::IsAnimating) == static_cast<int>(windows.size());
}
bool UIWindowGroup::IsAnyAnimating() const {
  return CountIf(&UIAnimatedWindow::IsAnimating) > 0;
}

bool UIWindowGroup::ReceiveMessage(std::string_view method, const engine::MessageArg& arg) {
  // Without an argument each window uses its own timing; with one, the number is the animation
  // time and the delay is zero.
  const bool timed = !arg.empty();
  if (method == "Show") {
    timed ? Show(arg.AsFloat()) : Show();
    return true;
  }
  if (method == "Hide") {
    timed ? Hide(arg.AsFloat()) : Hide();
    return true;
  }
  return MonoBehaviour::ReceiveMessage(method, arg);
}

void UIWindowGroup::Start() {
  StartCoroutine(StartRoutine());
}

engine::Routine UIWindowGroup::StartRoutine() {
  // Every window of the group runs its own first-frame step in this frame first.
  co_await engine::WaitForEndOfFrame{};
  if (startMode == StartMode::Show)
    Show();
  else if (startMode == StartMode::Hide)
    Hide();
}

// [SECTION] Listener -------------------------------------------------------------------------

void UIWindowListener::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("toggleWindows", toggleWindows);
  v.Field("toggleObjects", toggleObjects);
}

void UIWindowListener::Awake() {
  window_ = GetComponent<UIWindow>();
  if (!window_)
    engine::Debug::LogError("[UIWindowListener] '" + name() + "' needs a UIWindow on its object",
                            this);
}

void UIWindowListener::Start() {
  StartCoroutine(SubscribeAtEndOfFrame());
}

engine::Routine UIWindowListener::SubscribeAtEndOfFrame() {
  co_await engine::WaitForEndOfFrame{};
  initialized_ = true;
  // A listener switched off meanwhile subscribes when it is enabled again, so never twice.
  if (enabled()) Subscribe();
}

void UIWindowListener::OnEnable() {
  // Does nothing until the coroutine has set initialized_, so the first subscription is left to it
  // and later ones happen here.
  if (initialized_) Subscribe();
}

void UIWindowListener::OnDisable() {
  Unsubscribe();
}

void UIWindowListener::Subscribe() {
  UIWindow* w = window_.Get();
  // The coroutine and OnEnable can both arrive here. A second subscription would overwrite the
  // tokens of the first, which could then no longer be removed.
  if (!w || subscribed_) return;
  show_token_ = w->OnShowStarted.Add(this, [this](UIWindow* s) { OnShowStarted(s); });
  hide_token_ = w->OnHideStarted.Add(this, [this](UIWindow* s) { OnHideStarted(s); });
  subscribed_ = true;
}

void UIWindowListener::Unsubscribe() {
  if (!subscribed_) return;
  // Cleared before the window is looked up, so the flag is right even when the window has already
  // been destroyed.
  subscribed_ = false;
  if (UIWindow* w = window_.Get()) {
    w->OnShowStarted.Remove(show_token_);
    w->OnHideStarted.Remove(hide_token_);
  }
}

void UIWindowListener::OnShowStarted(UIWindow*) {
  auto windows = toggleWindows;
  for (auto& w : windows)
    if (UIAnimatedWindow* window = w.Get()) window->Show();
  auto objects = toggleObjects;
  for (auto& o : objects)
    if (engine::GameObject* go = o.Get(); go && !go->activeSelf()) go->SetActive(true);
}

// Follows the start of the hide, so the listed objects go off at once while the windows may still
// be playing their effects.
void UIWindowListener::OnHideStarted(UIWindow*) {
  auto windows = toggleWindows;
  for (auto& w : windows)
    if (UIAnimatedWindow* window = w.Get()) window->Hide();
  auto objects = toggleObjects;
  for (auto& o : objects)
    if (engine::GameObject* go = o.Get(); go && go->activeSelf()) go->SetActive(false);
}

// [SECTION] Initializer ----------------------------------------------------------------------

void UIWindowInitializer::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("root", root);
}

void UIWindowInitializer::Awake() {
  // An unset root means the search starts at this component's own object.
  engine::Transform* r = root ? root.Get() : transform();
  if (!r) return;
  // The true argument makes the search include inactive objects, the ones this loop is after. Only
  // each window's own object is switched on; inactive parents without a window stay as they are.
  for (UIWindow* w : r->gameObject()->GetComponentsInChildren<UIWindow>(true))
    if (!w->gameObject()->activeSelf()) w->gameObject()->SetActive(true);
}

}  // namespace game
