// The backend data manager classes, in declaration order. The backend connection makes and
// initialises them by descending load priority, so the title manager comes first.
#include "game/services/currency_manager.h"
#include "game/services/game_data_manager.h"
#include "game/services/player_manager.h"
#include "game/services/title_manager.h"

namespace game {

std::vector<DataManagerEntry> DataManagerClasses() {
  return {
      DataManagerOf<CurrencyManager>(),
      DataManagerOf<PlayerManager>(),
      DataManagerOf<TitleManager>(),
  };
}

}  // namespace game
