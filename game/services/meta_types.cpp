/*
 * Wires the game's services into the engine: registers component types by name, clears the
 * quitting flags of the scene singletons and fills the hooks with functions that reach the
 * managers. The hooks look their manager up at each call and keep no pointer to it, so they still
 * work when a later engine makes its managers anew.
 */
#include "game/services/meta_types.h"

#include "engine/core/component_registry.h"
#include "game/data/locale_manager.h"
#include "game/screens/menu/ui_monsters.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/monster_manager.h"
#include "game/services/notification_manager.h"
#include "game/services/service_hooks.h"
#include "game/services/social_manager.h"
#include "game/services/titan_manager.h"
#include "game/services/title_manager.h"
#include "game/services/tutorial_manager.h"

namespace game {

void RegisterMetaTypes() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<NotificationManager>("NotificationManager");
  r.Register<AnalyticsManager>("AnalyticsManager");
  r.Register<AnalyticsInitializer>("AnalyticsInitializer");
  r.Register<AdsManager>("AdsManager");
  r.Register<SocialAppEventsInit>("SocialAppEventsInit");
  r.Register<TutorialManager>("TutorialManager");
  r.Register<UIMonsters>("UIMonsters");
  r.Register<UIMonsterItem>("UIMonsterItem");
  r.Register<UIMonsterOptionsMenu>("UIMonsterOptionsMenu");
  r.Register<UIMonsterFrameLoader>("UIMonsterFrameLoader");

  // A new engine is a new run: the scene singletons may be made again.
  TutorialManager::SetApplicationIsQuitting(false);
  AnalyticsManager::SetApplicationIsQuitting(false);
  AdsManager::SetApplicationIsQuitting(false);

  ServiceHooks::MonsterByCode() = [](const std::string& code) {
    return MonsterManager::GetInstance().GetMonster(code);
  };
  ServiceHooks::TitanByCode() = [](const std::string& code) {
    return TitanManager::GetInstance().GetTitan(code);
  };
  // Reads the field when called, so a change of the current titan is seen by the next call.
  ServiceHooks::CurrentTitan() = [] { return TitanManager::GetInstance().CurrentTitan; };
  // Monster names and notification texts come from the localisation service, in its culture.
  ServiceHooks::LocalisedText() = [](std::string_view group, std::string_view id) {
    // A missing service, culture or entry gives an empty text. Testing the culture first also
    // covers a null locale, since the culture is then null too, so the calls on locale after it
    // have an object.
    const LocaleManager* locale = LocaleManager::GetInstance();
    const CultureInfo* culture = locale ? locale->CurrentCulture() : nullptr;
    if (!culture || !locale->ContainsText(group, id)) return std::string();
    return locale->GetText(group, id, *culture).value_or(std::string());
  };
  // Without a tutorial manager the call does nothing and the step is not kept for later.
  ServiceHooks::TutorialInit() = [](int step) {
    if (auto* tutorial = TutorialManager::GetInstance()) tutorial->Init(step);
  };
  // Counted anew at each call, so the number follows the list of available titans.
  TitleManager::OwnedTitanCount() = [] {
    return static_cast<int>(TitanManager::GetInstance().AvailableTitans().size());
  };
}

}  // namespace game
