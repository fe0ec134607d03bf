#pragma once
// The local achievements store: a data-document loader over "achievements.{0}" (XML by
// default, from the streaming assets folder). Once its document is read it binds every group's
// and achievement's name and description to the localisation service (none when the scene has
// no such service: the texts then render empty with a warning) and completes.
//
// Lookups compare ids exactly and take the first match in document order. Reset, Unlock and
// Increment change the achievement and save the document to its source at once; saving writes
// a temporary file and renames it over the old one, so a save that fails (an unwritable folder,
// a full disk) logs an error and leaves the previous document whole, while the change stays in
// memory. An unknown id changes and saves nothing.
#include <memory>
#include <string>
#include <string_view>

#include "game/data/data_loader.h"
#include "game/services/achievement.h"

namespace game {

class AchievementManager : public DataLoader<AchievementManager, AchievementData> {
 public:
  std::string RelativeDataPath() const override { return "achievements.{0}"; }
  std::string RelativeResourcesPath() const override { return "achievements"; }
  std::string RelativeStreamingAssetsPath() const override { return "achievements.{0}"; }
  std::string RelativePersistentDataPath() const override { return "achievements.{0}"; }

  // None before the document is loaded or when no group has that id.
  AchievementGroup* GetGroup(std::string_view groupId) const;
  // None when the group has no such achievement; an unknown group is also logged as an error.
  Achievement* GetAchievement(std::string_view groupId, std::string_view achievementId) const;
  // The first achievement of that id over all groups.
  Achievement* GetAchievement(std::string_view achievementId) const;

  void Reset(std::string_view achievementId);
  void Unlock(std::string_view achievementId);
  void Increment(std::string_view achievementId, int numSteps);

 protected:
  void LoadData(std::shared_ptr<AchievementData> data) override;
};

// Registers the store's component for scenes.
void RegisterAchievementTypes();

}  // namespace game
