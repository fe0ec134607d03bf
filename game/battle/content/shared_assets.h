#pragma once
// The "common" content: assets several others use (materials, markers). Loading keeps the bundle
// mounted, so everything in it is found by name while it stays loaded.
#include "game/battle/content/content.h"

namespace game {

class SharedAssets : public Content {
 public:
  const char* ContentDataGroup() const override { return "common"; }

 protected:
  std::shared_ptr<ContentOperation> LoadAssetBundle() override;
  bool ProcessLoad(ContentOperation&) override { return true; }

 private:
  std::shared_ptr<engine::AssetBundleRequest> request_;
};

}  // namespace game
