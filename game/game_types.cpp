/*
 * Gathers the registration functions of the engine and of each game area behind one start-up call.
 * RegisterAllTypes first names the game's render layers, then registers the engine's component
 * groups, then the game's own. No state is kept here: the results live in the engine's layer table
 * and in the registries that the called functions fill.
 */
#include "game/game_types.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_components.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui_components.h"
#include "game/battle/arena/forest_arena.h"
#include "game/battle/camera/battle_view_types.h"
#include "game/battle/content/content_types.h"
#include "game/battle/match/match_types.h"
#include "game/battle/projectiles/projectile_types.h"
#include "game/battle/skills/skill_table.h"
#include "game/data/data_types.h"
#include "game/foundation/foundation_types.h"
#include "game/foundation/resource_names.h"
#include "game/screens/match/match_screen_types.h"
#include "game/screens/menu/menu_types.h"
#include "game/screens/overlays/overlay_types.h"
#include "game/services/achievement_manager.h"
#include "game/services/meta_types.h"
#include "game/services/service_types.h"
#include "game/ui/ui_types.h"

namespace game {

namespace {

// The game's own render layers, after the engine's built-in ones (0 to 5).
void NameGameLayers() {
  // Pairs of layer index and name for 8 to 12; 6 and 7 are not named here. The names come from
  // R::Layer, so code that looks a layer up through the same constant finds the index given here.
  const std::pair<int, std::string_view> layers[] = {{8, R::Layer::UI3DView},
                                                     {9, R::Layer::Invisible},
                                                     {10, R::Layer::Egg},
                                                     {11, R::Layer::Incubator},
                                                     {12, R::Layer::Monster}};
  // A negative index means that the name is still unknown. A name that already has a layer keeps
  // it, so a second pass over the table changes nothing.
  for (const auto& [layer, name] : layers)
    if (engine::LayerMask::NameToLayer(name) < 0) engine::LayerMask::SetLayerName(layer, name);
}

}  // namespace

// A new component type belongs in the function of its area; a new area needs its own call in this
// list, or its types are not registered at start-up.
void RegisterAllTypes() {
  NameGameLayers();
  engine::RegisterRenderComponents();
  engine::RegisterAudioComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterNavigationComponents();
  engine::RegisterAnimationComponents();
  engine::RegisterUIComponents();
  RegisterFoundationTypes();
  RegisterDataTypes();
  RegisterOverlayTypes();
  RegisterServiceTypes();
  RegisterMetaTypes();
  RegisterAchievementTypes();
  RegisterUiTypes();
  RegisterContentTypes();
  RegisterMatchTypes();
  RegisterArenaTypes();
  RegisterProjectileTypes();
  RegisterSkillClasses();
  RegisterBattleViewTypes();
  RegisterMenuTypes();
  RegisterMatchScreenTypes();
}

}  // namespace game
