/*
 * Adds experience to the player and shows it as a number with icons flying to the Home button. The
 * pending amount lives in the shared fly-in record, not here; GiveExperience reads it, updates the
 * player at once, starts the animation and clears the record. The visuals are built on first use
 * and then reused, with Reset returning them to their hidden start. Granting does not depend on
 * them: without a container the animation is skipped and the experience still counts.
 */
#include "game/screens/menu/ui_player_experience.h"

#include <random>

#include "engine/assets/resources.h"
#include "engine/core/transform.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/foundation/extensions/scene_object_extensions.h"
#include "game/foundation/extensions/transform_extensions.h"
#include "game/screens/menu/ui_currencies.h"
#include "game/services/experience_fly_in.h"
#include "game/services/player_manager.h"

namespace game {

UIPlayerExperience& UIPlayerExperience::GetInstace() {
  UIPlayerExperience& self = engine::Engine::Require().Service<UIPlayerExperience>();
  // Tried again on each access until the canvas and the container template are both found.
  if (!self.set_up_) self.SetUp();
  return self;
}

void UIPlayerExperience::SetUp() {
  engine::GameObject* canvas = engine::GameObject::Find("UI/UI Canvas");
  engine::GameObject* containerTemplate = engine::Resources::Load(ContainerTemplate);
  if (!canvas || !containerTemplate) return;
  // Set only past the two required objects. The parts looked up below are optional, and the
  // animation skips those that are absent.
  set_up_ = true;
  engine::GameObject* container = engine::Instantiate(containerTemplate, canvas->transform());
  container_ = container;
  container->transform()->SetLocalScale(glm::vec3(0.0f));
  container->SetActive(false);
  creation_point_ = container->transform()->Find("ExpCreationPoint");
  if (engine::Transform* t = container->transform()->Find("ExpText"))
    exp_text_ = t->gameObject()->GetComponent<engine::Text>();
  if (engine::Transform* t =
          TransformExtensions::FindChildRecursive(container->transform(), "PlusSign"))
    plus_sign_ = t->gameObject()->GetComponent<engine::Text>();
  if (engine::GameObject* home = engine::GameObject::Find("Home Button"))
    destination_ = engine::AsRectTransform(home->transform());
  engine::GameObject* icon = engine::Resources::Load(IconTemplate);
  // The icons are made once as children of the creation point, which is where each flight begins.
  // Without the template or the point the pool stays empty and only the text is animated.
  if (icon && creation_point_)
    for (int i = 0; i < NUM_ICONS_SHOW; ++i)
      points_pool_.emplace_back(engine::Instantiate(icon, creation_point_.Get()));
}

void UIPlayerExperience::SetExperienceToGive(int amount) {
  ExperienceFlyIn::Current().pending = amount;
}
int UIPlayerExperience::ExperienceToGive() const {
  return ExperienceFlyIn::Current().pending;
}

void UIPlayerExperience::GiveExperience() {
  GiveExperience(ExperienceToGive());
  // Granted once: a second close of the popup must not add it again.
  SetExperienceToGive(0);
}

void UIPlayerExperience::GiveExperience(int amount) {
  // A zero or negative amount neither touches the player nor plays anything, so closing a reveal
  // with nothing pending has no effect.
  if (amount <= 0) return;
  UpdateExperienceInClient(amount);
  UpdateVisualExperience(amount);
}

void UIPlayerExperience::UpdateExperienceInClient(int exp) {
  PlayerManager::GetInstance().UpdateExperience(exp);
  // Raised after the player manager is updated, so listeners read the new state.
  OnExperienceUpdated.Raise();
}

void UIPlayerExperience::UpdateVisualExperience(int amount) {
  // Written before the animation starts, because the count down to "0" runs from the text shown at
  // that time.
  if (engine::Text* t = exp_text_.Get()) t->SetText(IntegerText(amount));
  AnimExperience();
}

// Builds one timeline: the container pops up in 0.1 s and holds for 1.5 s, so countStart is 1.6 s.
// The text then counts until 3.6 s, while the fades run from 1.7 to 2.5 s. A call during a running
// animation kills it and starts over.
void UIPlayerExperience::AnimExperience() {
  engine::GameObject* container = container_.Get();
  if (!container) return;
  sequence_.Kill();
  container->SetActive(true);
  sequence_ = engine::Tweens::CreateSequence();
  sequence_.SetUnscaledTime(true);
  sequence_.Append(
      engine::DOScale(container->transform(), 1.0f, 0.1f).SetEase(engine::Ease::OutBack));
  sequence_.AppendInterval(1.5f);
  const float countStart = sequence_.Duration();
  if (engine::Text* t = exp_text_.Get()) {
    engine::TextOptions options;
    options.scramble = engine::ScrambleMode::Numerals;
    sequence_.Append(engine::DOText(t, "0", 2.0f, options));
    // Inserted at an absolute time, so the fade overlaps the count; appending it would make it
    // wait for the count to end.
    sequence_.Insert(countStart + 0.1f,
                     engine::DOFade(static_cast<engine::Graphic*>(t), 0.0f, 0.8f));
  }
  if (engine::Text* plus = plus_sign_.Get())
    sequence_.Insert(countStart + 0.1f,
                     engine::DOFade(static_cast<engine::Graphic*>(plus), 0.0f, 0.8f));
  if (engine::RectTransform* target = destination_.Get()) {
    // Each icon draws its own delay, so they leave between 1.61 and 1.70 s as a loose stream, and
    // the last arrives by 2.70 s.
    std::uniform_real_distribution<float> delay(0.01f, 0.1f);
    for (const auto& icon : points_pool_)
      if (engine::GameObject* go = icon.Get())
        sequence_.Insert(countStart + delay(random_),
                         engine::DOMove(go->transform(), target->position(), 1.0f)
                             .SetEase(engine::Ease::Linear));
  }
  sequence_.OnComplete([this] { Reset(); });
}

// Prepares the next run, which moves the icons from wherever they stand and scales the container
// up from its current size. The alphas go back to 1 because the fades leave them at 0 and
// AnimExperience does not raise them.
void UIPlayerExperience::Reset() {
  for (const auto& icon : points_pool_)
    if (engine::GameObject* go = icon.Get()) TransformExtensions::Reset(go->transform());
  if (engine::GameObject* container = container_.Get()) {
    container->transform()->SetLocalScale(glm::vec3(0.0f));
    container->SetActive(false);
  }
  if (engine::Text* t = exp_text_.Get()) t->SetAlpha(1.0f);
  if (engine::Text* t = plus_sign_.Get()) t->SetAlpha(1.0f);
}

}  // namespace game
