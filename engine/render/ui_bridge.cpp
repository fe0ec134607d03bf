/*
 * Lets the UI look up sprites in the engine's sprite library and keeps the canvas size equal to
 * the screen size. ConnectRenderToUI hands the canvas registry a provider kept as an engine
 * service, then subscribes to screen changes; lookups later run from the registry's side through
 * that provider.
 */
#include "engine/render/ui_bridge.h"

#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/sprite_provider.h"

namespace engine {

namespace {

// The sprite library seen through the UI's lookup interface; the UI reports misses itself.
class RenderSpriteProvider final : public SpriteProvider, public EngineService {
 public:
  explicit RenderSpriteProvider(Engine& engine) : engine_(engine) {}

  SpriteLookup FindSprite(std::string_view atlas, std::string_view sprite,
                          SpriteInfo& out) const override {
    // Tells the two kinds of miss apart; it matters only when TryFind returns nothing.
    SpriteLibrary::Lookup result = SpriteLibrary::Lookup::MissingSprite;
    auto found = engine_.Service<SpriteLibrary>().TryFind(atlas, sprite, &result);
    if (!found)
      return result == SpriteLibrary::Lookup::MissingAtlas ? SpriteLookup::MissingAtlas
                                                           : SpriteLookup::MissingSprite;
    // On a miss, out is left untouched, so callers must check the result before reading it.
    out.name = found->name();
    out.atlas = std::string(atlas);
    out.size = found->rect().size();
    out.border = found->border();
    out.pixelsPerUnit = found->pixelsPerUnit();
    return SpriteLookup::Found;
  }

  // Lives on the provider, so each engine has its own flag; without it a second call would
  // subscribe the screen handler again.
  bool connected = false;

 private:
  Engine& engine_;
};

}  // namespace

void ConnectRenderToUI(Engine& engine) {
  auto& provider = engine.Service<RenderSpriteProvider>();
  if (provider.connected) return;
  provider.connected = true;
  auto& canvases = engine.Service<CanvasRegistry>();
  canvases.SetSpriteProvider(&provider);
  ScreenState& screen = engine.Service<ScreenState>();
  // Captures both services by reference, so they must live as long as the handler can be called.
  const auto sync = [&canvases, &screen] {
    canvases.SetScreenSize({static_cast<float>(screen.width), static_cast<float>(screen.height)});
  };
  // Passes on the current size at once; the subscription covers later changes.
  sync();
  screen.changed.Add(sync);
}

}  // namespace engine
