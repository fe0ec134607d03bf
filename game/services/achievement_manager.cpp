/*
 * Looks up achievements by id in the loaded document and sends every change by id through one
 * helper, which applies it and then saves. Lookups scan linearly and return pointers into the
 * document's own vectors, so a pointer must not be kept once those vectors grow or the document is
 * replaced. Loading binds the texts to the locale service before the base class receives the
 * document.
 */
#include "game/services/achievement_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "game/data/locale_manager.h"

namespace game {

AchievementGroup* AchievementManager::GetGroup(std::string_view groupId) const {
  if (!Data()) return nullptr;
  for (AchievementGroup& g : Data()->Groups())
    if (g.Id() == groupId) return &g;
  return nullptr;
}

Achievement* AchievementManager::GetAchievement(std::string_view groupId,
                                                std::string_view achievementId) const {
  // GetGroup also returns null while no document is loaded, so a call made too early logs the same
  // error as an unknown group.
  AchievementGroup* group = GetGroup(groupId);
  if (!group) {
    engine::Debug::LogError("Achievement group not found: '" + std::string(groupId) + "'");
    return nullptr;
  }
  for (Achievement& a : group->Achievements())
    if (a.Id() == achievementId) return &a;
  return nullptr;
}

Achievement* AchievementManager::GetAchievement(std::string_view achievementId) const {
  if (!Data()) return nullptr;
  for (AchievementGroup& g : Data()->Groups())
    for (Achievement& a : g.Achievements())
      if (a.Id() == achievementId) return &a;
  return nullptr;
}

namespace {
// Every change through the store is written to its source at once; an unknown id changes nothing.
template <class Change>
void ChangeAndSave(AchievementManager& store, std::string_view achievementId, Change change) {
  // The search spans all groups, so when two groups use the same achievement id, only the one in
  // the earlier group can be changed here.
  if (Achievement* a = store.GetAchievement(achievementId)) {
    change(*a);
    // Saving follows the change unconditionally: unlocking an already unlocked achievement still
    // writes the document. Handlers of the achievement's events have run by now, so what they
    // changed in the document is saved too.
    store.Save();
  }
}
}  // namespace

void AchievementManager::Reset(std::string_view achievementId) {
  ChangeAndSave(*this, achievementId, [](Achievement& a) { a.Reset(); });
}

void AchievementManager::Unlock(std::string_view achievementId) {
  ChangeAndSave(*this, achievementId, [](Achievement& a) { a.Unlock(); });
}

void AchievementManager::Increment(std::string_view achievementId, int numSteps) {
  ChangeAndSave(*this, achievementId, [numSteps](Achievement& a) { a.Increment(numSteps); });
}

void AchievementManager::LoadData(std::shared_ptr<AchievementData> data) {
  const LocaleManager* locale = LocaleManager::GetInstance();
  for (AchievementGroup& g : data->Groups()) {
    g.Name().SetContext(locale);
    g.Description().SetContext(locale);
    for (Achievement& a : g.Achievements()) {
      a.Name().SetContext(locale);
      a.Description().SetContext(locale);
    }
  }
  // Must stay last: the move gives up this pointer, and the loop above still needs it.
  DataLoader::LoadData(std::move(data));
}

void RegisterAchievementTypes() {
  engine::ComponentRegistry::Instance().Register<AchievementManager>("AchievementManager");
}

}  // namespace game
