/*
 * Shows and hides windows, either at once or through the effects on the object, and reports the
 * stages through events and scene triggers. In the animated window, Show and Hide raise the
 * started event and call Play, which starts the enabled effects; OnEffectComplete counts their
 * completions and finishes the change at the last one. A new change may interrupt a running one,
 * so Play first drops the old subscriptions. Without enabled effects both finish within the call.
 */
#include "game/ui/windows/ui_window.h"

#include <algorithm>
#include <random>

#include <fmt/format.h>

#include "engine/core/debug.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/windows/ui_window_effect.h"

namespace game {

// Stores an ease by name. On loading, an unknown name is logged and the ease keeps its previous
// value.
void EaseField(engine::FieldVisitor& v, std::string_view name, engine::Ease& ease) {
  std::string text(engine::EaseName(ease));
  v.Field(name, text);
  if (!v.IsLoading()) return;
  if (auto parsed = engine::EaseFromName(text))
    ease = *parsed;
  else
    engine::Debug::LogError(fmt::format("[UIWindow] unknown ease '{}' for {}", text, name));
}

// [SECTION] Triggers -------------------------------------------------------------------------

void WindowTrigger::Fields(engine::FieldVisitor& v) {
  v.Field("target", target);
  v.Field("functionName", functionName);
  v.Field("trigger", trigger);
  v.Field("options", options);
}

void UIWindow::CallTriggers(WindowTrigger::TriggerType type) {
  // Copy: a receiver may edit the list.
  auto list = triggers_;
  for (const WindowTrigger& t : list) {
    if (t.trigger != type) continue;
    engine::GameObject* go = t.target.Get();
    if (!go) {
      engine::Debug::LogError("[UIWindow] a trigger of '" + name() + "' has no target", this);
      continue;
    }
    go->SendMessage(t.functionName, {}, t.options == WindowTrigger::Options::RequireReceiver);
  }
}

// [SECTION] Plain window ---------------------------------------------------------------------

void UIWindow::NewId() {
  std::random_device rd;
  std::mt19937_64 gen((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
  // Each pass fills 8 bytes from one 64-bit number, lowest byte first, so the size of id_ must be
  // a multiple of 8 to stay within the array.
  for (std::size_t i = 0; i < id_.size(); i += 8) {
    std::uint64_t r = gen();
    for (std::size_t b = 0; b < 8; ++b) id_[i + b] = static_cast<std::uint8_t>(r >> (8 * b));
  }
  // The masks keep the random low bits: 0xFF becomes 0x4F here and 0xBF in byte 8.
  id_[6] = static_cast<std::uint8_t>((id_[6] & 0x0F) | 0x40);  // version 4
  id_[8] = static_cast<std::uint8_t>((id_[8] & 0x3F) | 0x80);  // variant
}

std::string UIWindow::IdString() const {
  std::string s;
  for (std::size_t i = 0; i < id_.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += fmt::format("{:02x}", id_[i]);
  }
  return s;
}

void UIWindow::ActivateTarget() {
  if (engine::GameObject* t = target_.Get(); t && !t->activeSelf()) t->SetActive(true);
}

void UIWindow::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("target", target_);
  v.Field("startsVisible", starts_visible_);
  v.Field("disableOnHidden", disable_on_hidden_);
  v.Field("triggers", triggers_);
}

void UIWindow::Awake() {
  NewId();
  if (!target_) target_ = gameObject();
  initialized_ = true;
  OnInit.Raise(this);
}

void UIWindow::Start() {
  if (!starts_visible_ && !disable_on_hidden_)
    if (engine::GameObject* t = target_.Get()) t->SetActive(false);
}

void UIWindow::Show() {
  ActivateTarget();
  is_visible_ = true;
  OnShow.Raise(this);
  CallTriggers(WindowTrigger::TriggerType::ShowCompleted);
}

void UIWindow::Hide() {
  is_visible_ = false;
  OnHide.Raise(this);
  CallTriggers(WindowTrigger::TriggerType::HideCompleted);
  if (disable_on_hidden_)
    if (engine::GameObject* t = target_.Get()) t->SetActive(false);
}

void UIWindow::DisposeEvents() {
  OnShowStarted.Clear();
  OnShow.Clear();
  OnHideStarted.Clear();
  OnHide.Clear();
}

// [SECTION] Animated window ------------------------------------------------------------------

engine::RectTransform* UIAnimatedWindow::rectTransform() const {
  return rect_.Get();
}
engine::CanvasGroup* UIAnimatedWindow::canvasGroup() const {
  return canvas_group_.Get();
}

void UIAnimatedWindow::Fields(engine::FieldVisitor& v) {
  UIWindow::Fields(v);
  v.Field("startMode", start_mode_);
  v.Field("delay", delay_);
  v.Field("animTime", anim_time_);
  EaseField(v, "showEase", show_ease_);
  EaseField(v, "hideEase", hide_ease_);
  v.Field("realTime", real_time_);
}

// Repeats the base steps instead of calling UIWindow::Awake, so that OnInit is raised once, after
// the effects are found and initialised.
void UIAnimatedWindow::Awake() {
  NewId();
  if (!target_) target_ = gameObject();
  engine::GameObject* t = target_.Get();
  rect_ = t->GetComponent<engine::RectTransform>();
  canvas_group_ = t->GetComponent<engine::CanvasGroup>();
  if (!canvas_group_)
    engine::Debug::LogWarning("UIAnimatedWindow: the target of '" + name() +
                                  "' must have a CanvasGroup to take or refuse input",
                              this);
  effects_ = GetComponents<UIWindowEffect>();
  for (UIWindowEffect* e : effects_) e->Init();
  initialized_ = true;
  OnInit.Raise(this);
}

void UIAnimatedWindow::Start() {
  // A window shown or hidden before its first frame (a window inside another that was hidden
  // at once, then opened) keeps what it was told.
  window_started_ = true;
  if (changed_before_start_) return;
  window_starting_ = true;
  if (starts_visible_ && start_mode_ == StartType::Animated) {
    // Zero time puts the effects into the hidden state first, so that the following Show animates
    // from there with the window's own time.
    Hide(0, 0);
    Show();
  } else if (starts_visible_) {
    Show(0, 0);
  } else {
    Hide(0, 0);
  }
  window_starting_ = false;
}

std::vector<UIWindowEffect*> UIAnimatedWindow::EnabledEffects() const {
  std::vector<UIWindowEffect*> out;
  for (UIWindowEffect* e : effects_)
    if (e && e->enabled()) out.push_back(e);
  return out;
}

void UIAnimatedWindow::SetInput(bool on) {
  if (engine::CanvasGroup* g = canvas_group_.Get()) {
    g->interactable = on;
    g->blocksRaycasts = on;
  }
}

void UIAnimatedWindow::DropSubscriptions() {
  for (auto& s : subscriptions_)
    if (auto* e = static_cast<UIWindowEffect*>(s.effect.Get())) e->OnComplete.Remove(s.token);
  subscriptions_.clear();
}

void UIAnimatedWindow::Play(bool reverse) {
  // Completions still pending from an interrupted change must not end this one early.
  DropSubscriptions();
  reverse_ = reverse;
  finished_effects_ = 0;
  // Handlers run inside this loop may call Show or Hide; the counter then differs and the loop
  // stops, so the older change does not start effects over the newer one.
  const std::uint64_t change = ++change_;
  auto list = EnabledEffects();
  // Set before any effect starts, because an effect may complete inside its own play call: with
  // three effects, the first completion gives 1 < 3 and the window keeps waiting. The subscription
  // comes before the play call for the same reason.
  expected_effects_ = static_cast<int>(list.size());
  for (UIWindowEffect* e : list) {
    engine::EventToken token = e->OnComplete.Add(
        this, [this](UIWindowEffect* fx, bool rev) { OnEffectComplete(fx, rev); });
    subscriptions_.push_back({engine::Ref<engine::Component>(e), token});
    if (anim_time_ != 0.0f) {
      reverse ? e->PlayReverse() : e->Play();
    } else {
      reverse ? e->PlayReverseImmediate() : e->PlayImmediate();
    }
    if (change_ != change) return;  // a callback started another change
  }
}

void UIAnimatedWindow::OnEffectComplete(UIWindowEffect* effect, bool reverse) {
  auto it = std::find_if(subscriptions_.begin(), subscriptions_.end(),
                         [&](const Subscription& s) { return s.effect.Get() == effect; });
  // An effect not in the list was already counted or belongs to a dropped change, so it must not
  // count again.
  if (it == subscriptions_.end()) return;
  effect->OnComplete.Remove(it->token);
  subscriptions_.erase(it);
  ++finished_effects_;
  if (finished_effects_ < expected_effects_) return;
  is_animating_ = false;
  if (reverse) {
    // Deactivated before OnHide, so a handler that shows the window again is not undone
    // afterwards.
    if (disable_on_hidden_)
      if (engine::GameObject* t = target_.Get()) t->SetActive(false);
    OnHide.Raise(this);
    CallTriggers(WindowTrigger::TriggerType::HideCompleted);
  } else {
    is_visible_ = true;
    SetInput(true);
    OnShow.Raise(this);
    CallTriggers(WindowTrigger::TriggerType::ShowCompleted);
  }
}

// An effect disabled in the middle of a change counts as complete; otherwise the window would go
// on waiting for it.
void UIAnimatedWindow::EffectDisabled(UIWindowEffect* effect) {
  if (!is_animating_) return;
  OnEffectComplete(effect, reverse_);
}

void UIAnimatedWindow::Show() {
  if (!window_started_ && !window_starting_) changed_before_start_ = true;
  // Skips a repeated Show once the window is fully shown. The first call goes through whatever
  // is_visible_ holds, so the effects reach a known state; a Show during an animation starts it
  // again.
  if (is_visible_ && !is_animating_ && default_state_initialized_) return;
  default_state_initialized_ = true;
  if (EnabledEffects().empty()) {
    DropSubscriptions();
    // Play is not called here, so the counter is advanced by hand to stop a Play loop that may be
    // running further up the stack.
    ++change_;
    is_animating_ = false;
    OnShowStarted.Raise(this);
    CallTriggers(WindowTrigger::TriggerType::ShowStarted);
    ActivateTarget();
    is_visible_ = true;
    SetInput(true);
    OnShow.Raise(this);
    CallTriggers(WindowTrigger::TriggerType::ShowCompleted);
    return;
  }
  ActivateTarget();
  is_visible_ = false;
  is_animating_ = true;
  OnShowStarted.Raise(this);
  CallTriggers(WindowTrigger::TriggerType::ShowStarted);
  Play(false);
}

void UIAnimatedWindow::Hide() {
  if (!window_started_ && !window_starting_) changed_before_start_ = true;
  if (!is_visible_ && !is_animating_ && default_state_initialized_) return;
  default_state_initialized_ = true;
  // Input is refused as soon as a hide starts; a show gives it back only at its end.
  SetInput(false);
  if (EnabledEffects().empty()) {
    DropSubscriptions();
    ++change_;
    is_animating_ = false;
    OnHideStarted.Raise(this);
    CallTriggers(WindowTrigger::TriggerType::HideStarted);
    // The qualified call runs the plain hide: flag, OnHide, triggers, then deactivation. An
    // unqualified Hide would call this method again.
    UIWindow::Hide();
    return;
  }
  ActivateTarget();
  is_visible_ = false;
  is_animating_ = true;
  OnHideStarted.Raise(this);
  CallTriggers(WindowTrigger::TriggerType::HideStarted);
  Play(true);
}

// The arguments replace the stored time and delay for this call only. A Show or Hide without
// arguments made by a handler during the call also uses them.
void UIAnimatedWindow::Show(float animTime, float delay) {
  float keptTime = anim_time_, keptDelay = delay_;
  anim_time_ = animTime;
  delay_ = delay;
  Show();
  anim_time_ = keptTime;
  delay_ = keptDelay;
}

// Works like the timed Show; Hide(0, 0) takes the immediate path in Play because anim_time_ is
// then exactly 0.
void UIAnimatedWindow::Hide(float animTime, float delay) {
  float keptTime = anim_time_, keptDelay = delay_;
  anim_time_ = animTime;
  delay_ = delay;
  Hide();
  anim_time_ = keptTime;
  delay_ = keptDelay;
}

}  // namespace game
