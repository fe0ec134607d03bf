#pragma once
// The start-up loader of the player's own records: the display name and, from the read-only
// player data, the titan and army selection, the incubators and the monster collection. The
// screens call LoadData again after every change on the backend.
#include <string>

#include "engine/core/event.h"
#include "game/foundation/game_debug.h"
#include "game/services/player_data.h"

namespace game {

class PlayerDataManager : public GameController<PlayerDataManager> {
 public:
  using DataLoadedEvent = std::function<void()>;
  using DisplayNameUpdatedEvent = std::function<void(const std::string& name)>;
  static constexpr const char* NameInputTemplate = "Screens/NameInputScreen";

  const PlayerData::SelectionData& SelectionData() const { return selection_; }
  const PlayerData::IncubatorsData& IncubatorData() const { return incubators_; }
  const PlayerData::MonstersCollectionData& MonstersData() const { return monsters_; }
  const std::string& PlayerDisplayName() const { return display_name_; }

  engine::Event<> OnDataLoaded;
  engine::Event<const std::string&> OnDisplayNameUpdated;

  void Init() override;
  // Reads the three records again; with a stage, it advances and completes that stage.
  void LoadData(LoadStage* stage = nullptr);
  // An empty name asks the player for one (the name screen without its close button).
  void UpdateDisplayName(const std::string& name);

 private:
  void ReadDataFromServer(LoadStage& stage);

  PlayerData::SelectionData selection_;
  PlayerData::IncubatorsData incubators_;
  PlayerData::MonstersCollectionData monsters_;
  std::string display_name_;
};

}  // namespace game
