/*
 * Builds the three tutorial overlays hidden in their constructors, animates them in on Activate
 * and takes them down in Deactivate or the destructor. All their tweens use unscaled time, so they
 * keep moving while game time is slowed or stopped. Deactivate is final: the text and skill
 * screens remember it in dismissed_, and the drag hint destroys the object it would need. Objects
 * are held by handles that are tested before use, so a missing template leaves an overlay that
 * does nothing.
 */
#include "game/screens/tutorials/match_tutorial_overlays.h"

#include <string>

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/data/locale_manager.h"
#include "game/foundation/resource_names.h"
#include "game/screens/match/match_view.h"

namespace game {

namespace {

// The template made under the canvas, hidden; null (with an error) without either.
engine::GameObject* MakeHidden(const char* templateName) {
  engine::GameObject* canvas = engine::GameObject::Find("UI/UI Canvas");
  engine::GameObject* original = engine::Resources::Load(templateName);
  if (!canvas || !original) {
    // The canvas suffix appears only when the canvas is missing; a message without it means the
    // template failed to load.
    engine::Debug::LogError(std::string("[Tutorial] Cannot make ") + templateName +
                            (canvas ? "" : ": the scene has no UI/UI Canvas"));
    return nullptr;
  }
  engine::GameObject* made = engine::Instantiate(original, canvas->transform());
  // Hidden at once, so nothing is seen before Activate.
  if (made) made->SetActive(false);
  return made;
}

engine::Transform* Child(engine::GameObject* go, int i) {
  // An index past the last child gives null rather than an error, and ChildComponent passes that
  // on as an empty handle.
  return go && go->transform()->childCount() > i ? go->transform()->GetChild(i) : nullptr;
}

template <class T>
engine::Ref<T> ChildComponent(engine::GameObject* go, int i) {
  engine::Transform* t = Child(go, i);
  return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}

void DestroyObject(engine::Ref<engine::GameObject>& go) {
  if (go) engine::Object::Destroy(go.Get());
  // Clearing the handle makes a second call harmless.
  go = nullptr;
}

std::string LocalisedText(std::string_view id) {
  LocaleManager* locale = LocaleManager::GetInstance();
  auto text = locale ? locale->GetText(id) : nullptr;
  // Without a locale manager or an entry for the id, the text is empty.
  return text ? text->ToString() : std::string();
}

}  // namespace

// [SECTION] text popup

UITutorialTextScreen::ClickEvent& UITutorialTextScreen::OnClickEvent() {
  // One event serves every instance of the screen: listeners may subscribe before a popup exists,
  // and they hear clicks from whichever one is showing.
  static ClickEvent event;
  return event;
}

UITutorialTextScreen::UITutorialTextScreen() {
  engine::GameObject* popup = MakeHidden(TemplateName);
  // The handles stay empty in this case, and Activate and Deactivate return early on the null
  // popup.
  if (!popup) return;
  popup_ = engine::Ref<engine::GameObject>(popup);
  background_ = engine::Ref<engine::Graphic>(popup->GetComponent<engine::Graphic>());
  text_ = ChildComponent<engine::Text>(popup, 0);
  okButton_ = ChildComponent<engine::Button>(popup, 1);
  seperatorImage_ = ChildComponent<engine::Graphic>(popup, 2);
  if (!text_ || !okButton_ || !seperatorImage_)
    engine::Debug::LogError(std::string("[Tutorial] ") + TemplateName +
                            " wants a text, an OK button and a separator as its children");
  // The listener captures nothing, so it does not depend on this screen being alive.
  if (engine::Button* ok = okButton_.Get()) ok->onClick.AddListener([] { OnClickEvent().Raise(); });
}

UITutorialTextScreen::~UITutorialTextScreen() {
  // Stopped first, so no tween step or completion callback runs on a popup destroyed below. A
  // popup still fading out is removed at once.
  sequence_.Kill();
  if (engine::World::Current()) DestroyObject(popup_);
}

engine::Button* UITutorialTextScreen::okButton() const {
  return okButton_.Get();
}

void UITutorialTextScreen::Activate(TUTORIAL_TEXT tutText) {
  engine::GameObject* popup = popup_.Get();
  if (dismissed_ || !popup) return;
  engine::Text* text = text_.Get();
  if (text) text->SetText("");
  popup->SetActive(true);
  engine::Button* ok = okButton_.Get();
  if (ok) ok->gameObject()->SetActive(true);
  // Every value other than DEFEAT_TITAN shows the second text.
  if (text)
    text->SetText(LocalisedText(tutText == TUTORIAL_TEXT::DEFEAT_TITAN
                                    ? R::Locale::tutorial_defeat_titan_1
                                    : R::Locale::tutorial_defeat_titan_2));
  // A repeated Activate replaces the running sequence instead of adding a second one on the same
  // targets.
  sequence_.Kill();
  engine::Sequence s = engine::Tweens::CreateSequence();
  // With all parts present the background fades from 0 to 0.2 s, the text from 0.2 to 0.5 s with
  // the separator joined at 0.2 s, and the button grows from 0.5 to 1.0 s.
  if (engine::Graphic* bg = background_.Get()) s.Append(engine::DOFade(bg, 0.75f, 0.2f));
  if (text) s.Append(engine::DOFade(static_cast<engine::Graphic*>(text), 1.0f, 0.3f));
  // Join starts a tween together with the one appended last. Without a text that would be the
  // background, so the separator then gets a step of its own.
  if (engine::Graphic* sep = seperatorImage_.Get()) {
    if (text)
      s.Join(engine::DOFade(sep, 1.0f, 0.2f));
    else
      s.Append(engine::DOFade(sep, 1.0f, 0.2f));
  }
  if (ok) s.Append(engine::DOScale(ok->transform(), 1.0f, 0.5f));
  s.SetUnscaledTime(true).SetTarget(popup);
  sequence_ = s;
}

void UITutorialTextScreen::Deactivate() {
  if (dismissed_) return;
  // Set before the popup is tested, so a screen without a popup counts as dismissed too.
  dismissed_ = true;
  engine::GameObject* popup = popup_.Get();
  if (!popup) return;
  // The popup is going: its button advances nothing more.
  if (engine::Button* ok = okButton_.Get()) ok->onClick.RemoveAllListeners();
  // The showing sequence could still be running, and it would pull the same alphas and scale the
  // other way.
  sequence_.Kill();
  // All together: the first one starts the sequence, the others join it.
  engine::Sequence s = engine::Tweens::CreateSequence();
  // Any part may be missing, so the first one present is appended and the rest join it. The
  // longest fades take 1.0 s, which is when OnComplete fires although the separator is done after
  // 0.2 s.
  bool first = true;
  auto together = [&](engine::Tween t) {
    if (first)
      s.Append(std::move(t));
    else
      s.Join(std::move(t));
    first = false;
  };
  if (engine::Text* text = text_.Get())
    together(engine::DOFade(static_cast<engine::Graphic*>(text), 0.0f, 1.0f));
  if (engine::Graphic* bg = background_.Get()) together(engine::DOFade(bg, 0.0f, 1.0f));
  if (engine::Graphic* sep = seperatorImage_.Get()) together(engine::DOFade(sep, 0.0f, 0.2f));
  if (engine::Button* ok = okButton_.Get()) together(engine::DOScale(ok->transform(), 0.0f, 0.5f));
  // The callback holds its own handle to the popup instead of the screen, and tests it in case the
  // popup is already gone.
  engine::Ref<engine::GameObject> gone = popup_;
  s.SetUnscaledTime(true).OnComplete([gone] {
    if (gone) engine::Object::Destroy(gone.Get());
  });
  sequence_ = s;
}

// [SECTION] drag hint

UIDragMonsterScreen::UIDragMonsterScreen() {
  engine::GameObject* hand = MakeHidden(TemplateName);
  if (!hand) return;
  object_ = engine::Ref<engine::GameObject>(hand);
  hand_ = engine::Ref<engine::Transform>(Child(hand, 0));
  // Only logged here; hand() then gives null and Activate leaves the object hidden.
  if (!engine::AsRectTransform(hand_.Get()))
    engine::Debug::LogError(std::string("[Tutorial] ") + TemplateName +
                            " wants the hand picture as its first child");
}

UIDragMonsterScreen::~UIDragMonsterScreen() {
  tweenAnchorMin_.Kill();
  tweenAnchorMax_.Kill();
  if (engine::World::Current()) DestroyObject(object_);
}

engine::RectTransform* UIDragMonsterScreen::hand() const {
  return engine::AsRectTransform(hand_.Get());
}

void UIDragMonsterScreen::Activate(const glm::vec3& origin) {
  engine::GameObject* object = object_.Get();
  engine::RectTransform* rect = hand();
  if (!object || !rect) return;
  object->SetActive(true);
  const glm::vec3 viewport = MatchView::GetViewportPos(origin);
  // The anchors head for a point 20% further from the viewport's origin than the given position:
  // (0.5, 0.25) becomes (0.6, 0.3).
  const glm::vec2 target = glm::vec2(viewport.x, viewport.y) * 1.2f;
  engine::Ref<engine::RectTransform> r(rect);
  // The outer lambda takes r by reference because it is used only within this call. The inner ones
  // copy it, since the tweens go on calling them after Activate has returned.
  auto swing = [&r, target](bool min) {
    return engine::Tweens::To<glm::vec2>(
               [r, min] { return r ? (min ? r->anchorMin() : r->anchorMax()) : glm::vec2(0.0f); },
               [r, min](glm::vec2 v) {
                 if (!r) return;
                 if (min)
                   r->SetAnchorMin(v);
                 else
                   r->SetAnchorMax(v);
               },
               target, 1.0f)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUnscaledTime(true)
        .SetTarget(r.Get());
  };
  tweenAnchorMin_.Kill();
  tweenAnchorMax_.Kill();
  // Both anchors move to the same target in the same time, so anchors that start on one point stay
  // together and the hand moves without stretching.
  tweenAnchorMin_ = swing(true);
  tweenAnchorMax_ = swing(false);
}

void UIDragMonsterScreen::Deactivate() {
  tweenAnchorMin_.Kill();
  tweenAnchorMax_.Kill();
  // This also empties object_, so a later Activate returns at its null test.
  DestroyObject(object_);
}

// [SECTION] skill hint

UIUseSkillScreen::UIUseSkillScreen() {
  if (engine::GameObject* panel = MakeHidden(PanelTemplateName)) {
    skillScreen_ = engine::Ref<engine::GameObject>(panel);
    const glm::vec3 scale = panel->transform()->localScale();
    // Flattened to zero height with its width kept, so that the scale tween in Activate can unfold
    // it.
    panel->transform()->SetLocalScale({scale.x, 0.0f, 1.0f});
  }
  if (engine::GameObject* hand = MakeHidden(HandTemplateName)) {
    hand_ = engine::Ref<engine::GameObject>(hand);
    // The object is what gets shown and destroyed; its first child is what moves.
    handRect_ = engine::Ref<engine::Transform>(Child(hand, 0));
  }
}

UIUseSkillScreen::~UIUseSkillScreen() {
  handTween_.Kill();
  panelTween_.Kill();
  if (engine::World::Current()) {
    DestroyObject(hand_);
    DestroyObject(skillScreen_);
  }
}

void UIUseSkillScreen::Activate() {
  if (dismissed_) return;
  if (engine::GameObject* hand = hand_.Get()) hand->SetActive(true);
  if (engine::Transform* rect = handRect_.Get()) {
    // The hand swings between its current height and 80% of it: from y = -100 it goes to -80 and
    // back. At y = 0 it would not move.
    const glm::vec3 p = rect->localPosition();
    handTween_.Kill();
    handTween_ = engine::DOLocalMove(rect, {p.x, p.y - 0.2f * p.y, p.z}, 0.5f)
                     .SetEase(engine::Ease::OutQuad)
                     .SetLoops(-1, engine::LoopType::Yoyo)
                     .SetUnscaledTime(true);
  }
  if (engine::GameObject* panel = skillScreen_.Get()) {
    panel->SetActive(true);
    panelTween_.Kill();
    panelTween_ = engine::DOScaleY(panel->transform(), 1.0f, 0.5f).SetUnscaledTime(true);
  }
}

void UIUseSkillScreen::Deactivate() {
  if (dismissed_) return;
  dismissed_ = true;
  // The hand's tween never ends by itself, so it is stopped before the hand is destroyed at the
  // end of this method.
  handTween_.Kill();
  if (engine::GameObject* panel = skillScreen_.Get()) {
    // The panel folds up for 0.5 s before it goes. skillScreen_ keeps its handle meanwhile, so the
    // destructor can still remove the panel if the screen is deleted during the fold.
    engine::Ref<engine::GameObject> gone = skillScreen_;
    panelTween_.Kill();
    panelTween_ =
        engine::DOScaleY(panel->transform(), 0.01f, 0.5f).SetUnscaledTime(true).OnComplete([gone] {
          if (gone) engine::Object::Destroy(gone.Get());
        });
  }
  DestroyObject(hand_);
}

}  // namespace game
