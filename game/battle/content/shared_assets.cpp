#include "game/battle/content/shared_assets.h"

namespace game {

// The request is shared with the lambdas, so the returned operation can be polled independently of
// this object.
std::shared_ptr<ContentOperation> SharedAssets::LoadAssetBundle() {
  request_ = AssetBundle()->LoadAllAssetsAsync();
  auto request = request_;
  return std::make_shared<ContentOperation>(ContentOperation{
      [request] { return request->isDone; }, [request] { return request->progress; }});
}

}  // namespace game
