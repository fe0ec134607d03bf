#pragma once
// Eggs and incubators on the device: sends "CreateEgg"/"CreateFirstEgg" and "OpenEgg", turns
// their results into eggs, relays the eggs' readiness and books the analytics sinks.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "game/services/cloud_script_records.h"
#include "game/services/egg_data.h"
#include "game/services/game_data_manager.h"
#include "game/services/player_data.h"

namespace game {

class MonsterData;

class EggManager : public GameDataManager<EggManager> {
 public:
  using EggDelegate = std::function<void(EggData* egg)>;
  using EggHatchDelegate = std::function<void(MonsterData* monster)>;
  using OpenEggCallback = std::function<void(const OpenEggResult&)>;

  const std::vector<std::shared_ptr<EggData>>& Eggs() const { return eggs_; }

  // The egg of an incubator record: the egg registered already for that incubator when it is
  // the same egg (same rank; it takes the record's hatch moment), else a new one replacing it.
  std::shared_ptr<EggData> LoadEgg(const PlayerData::IncubatorStateData& incubatorData);
  // `monsters`: the two parents, left then right.
  void CreateEgg(int incubatorID, const std::vector<MonsterData*>& monsters, int boost);
  void OpenEgg(const std::shared_ptr<EggData>& egg, int cost, OpenEggCallback callback);

  engine::Event<EggData*> OnEggCreated;
  engine::Event<EggData*> OnEggReadyToHatch;
  engine::Event<MonsterData*> OnEggHatch;

 private:
  void OnCreateEgg(const CreateEggResult& result);
  void OnOpenEgg(const OpenEggResult& result, const std::shared_ptr<EggData>& egg,
                 const OpenEggCallback& callback);
  void ProcessNewEgg(const std::shared_ptr<EggData>& egg, bool notify);

  std::vector<std::shared_ptr<EggData>> eggs_;
  std::vector<engine::EventToken> relays_;  // parallel to eggs_
};

// Shows the server's error kind on the error toast after hiding the busy overlay; `CLEAN` when
// the result carries no error record.
void ShowCloudError(const std::optional<ErrorHandlerResult>& error);

}  // namespace game
