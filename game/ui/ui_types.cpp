/*
 * Enters the UI component classes into the engine's component registry, each under the text name
 * scenes use for it. The one function here keeps no state of its own; its whole effect is on the
 * shared registry. It has to run before a scene naming any of these components is loaded.
 */
#include "game/ui/ui_types.h"

#include "engine/core/component_registry.h"
#include "game/screens/overlays/ui_load_screen.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/check_visibility.h"
#include "game/ui/widgets/glass.h"
#include "game/ui/widgets/joysticks/ui_virtual_joystick.h"
#include "game/ui/widgets/keypad/press_sequence.h"
#include "game/ui/widgets/keypad/ui_number_keyboard.h"
#include "game/ui/widgets/lists/better_scroll_rect.h"
#include "game/ui/widgets/lists/better_scroll_rect_cursor.h"
#include "game/ui/widgets/navigation/ui_navigation_bar.h"
#include "game/ui/widgets/pickers/input_field_picker.h"
#include "game/ui/widgets/stretch.h"
#include "game/ui/widgets/text_editor/ui_input_select_on_tab.h"
#include "game/ui/widgets/text_editor/ui_text_editor.h"
#include "game/ui/windows/transition_group.h"
#include "game/ui/windows/ui_modal_window.h"
#include "game/ui/windows/ui_window.h"
#include "game/ui/windows/ui_window_actions.h"
#include "game/ui/windows/ui_window_effect.h"
#include "game/ui/windows/ui_window_group.h"

namespace game {

// Class and name are given separately, and the compiler does not compare them. Renaming a class
// leaves its string as it was, so existing scenes keep their name; changing the string means
// changing those scenes too. A new component needs its header above as well as a line here.
void RegisterUiTypes() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<UIWindow>("UIWindow");
  r.Register<UIAnimatedWindow>("UIAnimatedWindow");
  // Each effect is a class with its own entry; registering one does not register the others.
  r.Register<UIWindowFadeEffect>("UIWindowFadeEffect");
  r.Register<UIWindowRotateEffect>("UIWindowRotateEffect");
  r.Register<UIWindowScaleEffect>("UIWindowScaleEffect");
  r.Register<UIWindowSlideEffect>("UIWindowSlideEffect");
  // The manager and the loading window are separate entries because a scene may have one without
  // the other: UIManager::Init links the window to the loader manager only if it finds one.
  r.Register<UIManager>("UIManager");
  r.Register<UILoadScreen>("UILoadScreen");
  // Window wiring, dialogs and transitions.
  r.Register<UIWindowGroup>("UIWindowGroup");
  r.Register<UIWindowListener>("UIWindowListener");
  r.Register<UIWindowInitializer>("UIWindowInitializer");
  r.Register<UINavigateAction>("UINavigateAction");
  r.Register<UIReturnAction>("UIReturnAction");
  r.Register<UIModalWindow>("UIModalWindow");
  // Each transition variant is a class of its own, so a scene picks one by the name it stores.
  r.Register<MoveHorizontalTransitionGroup>("MoveHorizontalTransitionGroup");
  r.Register<MoveVerticalTransitionGroup>("MoveVerticalTransitionGroup");
  r.Register<SlideHorizontalTransitionGroup>("SlideHorizontalTransitionGroup");
  r.Register<SlideVerticalTransitionGroup>("SlideVerticalTransitionGroup");
  r.Register<FlipTransitionGroup>("FlipTransitionGroup");
  r.Register<FlipHorizontalTransitionGroup>("FlipHorizontalTransitionGroup");
  r.Register<FlipVerticalTransitionGroup>("FlipVerticalTransitionGroup");
  // World-space widgets and stretched images.
  r.Register<CheckVisibility>("CheckVisibility");
  // The entry names only the class. Its settings have names of their own, listed in the class's
  // Fields method, such as "zoom" and "inertiaTime" for this one.
  r.Register<Glass>("Glass");
  r.Register<StretchImage>("StretchImage");
  r.Register<StretchRawImage>("StretchRawImage");
  // Recycling lists, joysticks, the map navigation bar and the exit keypad.
  r.Register<BetterScrollRect>("BetterScrollRect");
  r.Register<UIVirtualJoystick>("UIVirtualJoystick");
  r.Register<UIVirtualAngleJoystick>("UIVirtualAngleJoystick");
  r.Register<UINavigationBar>("UINavigationBar");
  r.Register<NumberKeyboardKey>("NumberKeyboardKey");
  r.Register<UINumberKeyboard>("UINumberKeyboard");
  r.Register<UINumberKeyboardExit>("UINumberKeyboardExit");
  r.Register<ExitSequence>("ExitSequence");
  r.Register<BetterScrollRectCursorManager>("BetterScrollRectCursorManager");
  // Pickers and the rich-text editor.
  r.Register<Picker>("Picker");
  // Of the picker headers, only input_field_picker.h is included directly above, so the plain
  // pickers must remain reachable through the includes.
  r.Register<NumberPicker>("NumberPicker");
  r.Register<DateElementPicker>("DateElementPicker");
  r.Register<DatePicker>("DatePicker");
  r.Register<TimePicker>("TimePicker");
  r.Register<InputFieldDatePicker>("InputFieldDatePicker");
  r.Register<InputFieldTimePicker>("InputFieldTimePicker");
  r.Register<InputFieldNumberPicker>("InputFieldNumberPicker");
  r.Register<UITextEditor>("UITextEditor");
  r.Register<UITextEditorFormatButton>("UITextEditorFormatButton");
  r.Register<UITextEditorCaseButton>("UITextEditorCaseButton");
  r.Register<UITextEditorColorButton>("UITextEditorColorButton");
  r.Register<UIInputSelectOnTab>("UIInputSelectOnTab");
}

}  // namespace game
