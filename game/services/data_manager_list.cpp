// The backend data manager classes, in declaration order. The backend connection makes and
// initialises them by descending load priority, so the title manager comes first.
#include "game/services/currency_manager.h"
#include "game/services/egg_manager.h"
#include "game/services/game_data_manager.h"
#include "game/services/monster_manager.h"
#include "game/services/player_manager.h"
#include "game/services/store_manager.h"
#include "game/services/titan_manager.h"
#include "game/services/title_manager.h"

namespace game {

std::vector<DataManagerEntry> DataManagerClasses() {
  return {
      DataManagerOf<CurrencyManager>(), DataManagerOf<EggManager>(),
      DataManagerOf<MonsterManager>(),  DataManagerOf<PlayerManager>(),
      DataManagerOf<StoreManager>(),    DataManagerOf<TitleManager>(),
      DataManagerOf<TitanManager>(),
  };
}

}  // namespace game
