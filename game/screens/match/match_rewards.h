#pragma once
// The rewards of a match result, as the end screens read them.
#include "game/battle/match/end_game_info.h"
#include "game/services/cloud_script_records.h"

namespace game {

// The rewards the result carries; null when the match controller reports none.
template <class Info = EndGameInfo>
const CalculateRewardResult* RewardsOf(const Info& info) {
  if constexpr (requires { info.rewardsResult; })
    return &info.rewardsResult;
  else
    return nullptr;
}

}  // namespace game
