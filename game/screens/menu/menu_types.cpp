/*
 * Enters the menu's component classes in the engine's component registry under their string names,
 * then installs the level-up screen's hook. The classes come from three places: the menu screens,
 * the 3D previews and the shared widgets, which is why the headers of all three are included here.
 */
#include "game/screens/menu/menu_types.h"

#include "engine/core/component_registry.h"
#include "game/screens/menu/ui_button_incubator.h"
#include "game/screens/menu/ui_buy_gold_with_gems.h"
#include "game/screens/menu/ui_currencies.h"
#include "game/screens/menu/ui_egg_creation.h"
#include "game/screens/menu/ui_eggs.h"
#include "game/screens/menu/ui_home.h"
#include "game/screens/menu/ui_incubator_view.h"
#include "game/screens/menu/ui_level_up_screen.h"
#include "game/screens/menu/ui_menu.h"
#include "game/screens/menu/ui_menu_button.h"
#include "game/screens/menu/ui_monster_info_popup.h"
#include "game/screens/menu/ui_monster_menus.h"
#include "game/screens/menu/ui_monster_reveal_screen.h"
#include "game/screens/menu/ui_player_name_selector.h"
#include "game/screens/menu/ui_ranking.h"
#include "game/screens/menu/ui_shop.h"
#include "game/screens/menu/ui_titan_selector.h"
#include "game/screens/previews/ui_3d_camera.h"
#include "game/screens/previews/ui_3d_models.h"
#include "game/screens/previews/ui_3d_view_manager.h"
#include "game/ui/widgets/scroll_rect_helpers.h"
#include "game/ui/widgets/snap_scroll_rect.h"
#include "game/ui/widgets/ui_fade_in_out.h"
#include "game/ui/widgets/ui_forward_events.h"
#include "game/ui/widgets/ui_fps.h"
#include "game/ui/widgets/ui_pagination.h"
#include "game/ui/widgets/ui_scaler.h"
#include "game/ui/widgets/ui_scene_behaviours.h"

namespace game {

// Each string is spelled exactly like its class. The compiler does not compare the two, so
// renaming a class leaves its old string in place, and a lookup by name depends on that string. A
// new component needs its header above and a line here.
void RegisterMenuTypes() {
  // Taken by reference, so the entries go into the shared registry and not into a local copy.
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<UIMenu>("UIMenu");
  r.Register<UIMenuButton>("UIMenuButton");
  r.Register<UICurrencies>("UICurrencies");
  r.Register<UIHome>("UIHome");
  r.Register<UITitanSelector>("UITitanSelector");
  r.Register<UIPlayerNameSelector>("UIPlayerNameSelector");
  r.Register<UILevelUpScreen>("UILevelUpScreen");
  r.Register<UIEggs>("UIEggs");
  r.Register<UIButtonIncubator>("UIButtonIncubator");
  r.Register<UIButtonIncubatorView>("UIButtonIncubatorView");
  r.Register<UIIncubatorView>("UIIncubatorView");
  r.Register<UIEggCreation>("UIEggCreation");
  r.Register<UIMonsterSelectionMenu>("UIMonsterSelectionMenu");
  r.Register<UIMonsterInfoPopUp>("UIMonsterInfoPopUp");
  r.Register<UIRanking>("UIRanking");
  r.Register<UIRankingItem>("UIRankingItem");
  r.Register<UIShop>("UIShop");
  r.Register<UIBuyGoldWithGems>("UIBuyGoldWithGems");
  r.Register<UIMonsterRevealScreen>("UIMonsterRevealScreen");
  // From here on come the 3D preview classes, which the menu registers together with its own
  // screens.
  r.Register<UI3DViewManager>("UI3DViewManager");
  r.Register<UI3DCamera>("UI3DCamera");
  r.Register<UI3DModelRoot>("UI3DModelRoot");
  r.Register<UI3DTitans>("UI3DTitans");
  r.Register<UI3DMonsters>("UI3DMonsters");
  r.Register<UI3DEggs>("UI3DEggs");
  r.Register<UI3DIncubator>("UI3DIncubator");
  r.Register<UI3DView>("UI3DView");
  // The remaining classes are general widgets and scroll helpers, not tied to one menu screen.
  r.Register<UIScaler>("UIScaler");
  r.Register<UILinkedScaler>("UILinkedScaler");
  r.Register<UIFadeInOut>("UIFadeInOut");
  r.Register<UIBringToFront>("UIBringToFront");
  r.Register<UIPlaySound>("UIPlaySound");
  r.Register<UIButtonActivate>("UIButtonActivate");
  r.Register<ActivateOn>("ActivateOn");
  r.Register<UIFPS>("UIFPS");
  r.Register<UIForwardEvents>("UIForwardEvents");
  r.Register<SnapScrollRect>("SnapScrollRect");
  r.Register<UIPagination>("UIPagination");
  r.Register<UIPaginationItem>("UIPaginationItem");
  r.Register<ScrollRectDragEnabler>("ScrollRectDragEnabler");
  r.Register<ScrollRectEnsureVisible>("ScrollRectEnsureVisible");
  // A static call that needs no level-up screen to exist yet. It runs each time this function
  // does, so whoever registers the menu types also gets the hook, and leaving out the registration
  // leaves out the hook too.
  UILevelUpScreen::InstallHook();
}

}  // namespace game
