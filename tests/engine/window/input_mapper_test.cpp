/*
 * Feeds hand-made SDL events to the mapper and checks what the engine's input, UI and application
 * state make of them. The mapper turns SDL's top-left origin into the engine's bottom-left one and
 * scales finger positions from 0..1 to the window size passed with each event. Pointer, key and
 * text events are checked after a Step, while focus and quit show at once.
 */
#include "engine/window/input_mapper.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

constexpr int kW = 800, kH = 600;

class InputMapperTest : public ui_test::UiTest {
 protected:
  void Send(SDL_Event e) { mapper_.Handle(e, kW, kH); }
  // Coordinates are window pixels counted from the top, as SDL reports them. The device id tells a
  // real mouse from one that SDL imitates for a touch.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    Send(e);
  }
  // Here x and y are fractions of the window, not pixels.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Send(e);
  }
  void Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    Send(e);
  }
  void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    Send(e);
  }
  // Refers to the base fixture's engine, which is built before this member and destroyed after it.
  engine::InputMapper mapper_{engine_};
};

TEST_F(InputMapperTest, TheMouseClicksWithTheOriginAtTheBottom) {
  // The target covers y 460 to 540. A click 100 from the top lands at 600 - 100 = 500, its centre.
  Target("Button", nullptr, {100, 500}, {80, 80});
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);  // 100 from the top of a 600 high window
  Step();
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  EXPECT_EQ(engine::Input::mousePosition(), glm::vec2(100, 500));
  Mouse(SDL_MOUSEBUTTONUP, 100, 100);
  Step();
  EXPECT_EQ(log_.back(), "Button.click");
  // Mouse events SDL makes up from touches are not a second pointer.
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID);
  Step();
  EXPECT_FALSE(engine::Input::GetMouseButton(0));
}

TEST_F(InputMapperTest, FingersGetSmallIdsThatAreFreedOnRelease) {
  Finger(SDL_FINGERDOWN, 90001, 0.25f, 0.25f);
  Finger(SDL_FINGERDOWN, 90002, 0.5f, 0.5f);
  Step();
  ASSERT_EQ(engine::Input::touchCount(), 2);
  EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 0);
  // x = 0.25 * 800 = 200 and y = 600 - 0.25 * 600 = 450.
  EXPECT_EQ(engine::Input::GetTouch(0).position, glm::vec2(200, 450));
  EXPECT_EQ(engine::Input::GetTouch(1).fingerId, 1);
  Finger(SDL_FINGERUP, 90001, 0.25f, 0.25f);
  // The release gets its own frame, so the end of one touch and the start of the next do not share
  // an id within a frame.
  Step();
  Finger(SDL_FINGERDOWN, 90003, 0.1f, 0.1f);
  Step();
  ASSERT_EQ(engine::Input::touchCount(), 2);
  // A touch's index is not its finger id: the finger still held comes first, and the new one
  // follows it.
  EXPECT_EQ(engine::Input::GetTouch(1).fingerId, 0);  // the freed id is taken again
  // A finger never seen going down is ignored.
  Finger(SDL_FINGERMOTION, 12345, 0.3f, 0.3f);
  Step();
  EXPECT_EQ(engine::Input::touchCount(), 2);
}

TEST_F(InputMapperTest, TypedTextReachesTheFieldAndEscapeIsTheBackKey) {
  auto* rt = Box("Name", nullptr, {400, 300}, {200, 40});
  rt->gameObject()->AddComponent<engine::Image>();
  auto* label = engine::CreateUIObject("Text", rt)->AddComponent<engine::Text>();
  auto* field = rt->gameObject()->AddComponent<engine::InputField>();
  field->textComponent = engine::Ref<engine::Text>(label);
  Mouse(SDL_MOUSEBUTTONDOWN, 400, 300);
  Step();
  Mouse(SDL_MOUSEBUTTONUP, 400, 300);
  Step();
  // Typed text goes to the focused field, so without focus the rest would prove nothing.
  ASSERT_TRUE(field->isFocused());
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // SDL's text is a fixed char array, so the copy is bounded and terminated. The "ü" takes two
  // bytes in UTF-8, which shows that such characters arrive whole.
  std::snprintf(text.text.text, sizeof(text.text.text), "%s", "Jürgen");
  Send(text);
  Step();
  EXPECT_EQ(field->text(), "Jürgen");
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  Step();
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->text(), "");  // Escape gives back the text editing began with
}

TEST_F(InputMapperTest, KeypadDigitsAreKeysOfTheirOwn) {
  const std::pair<SDL_Keycode, engine::KeyCode> keys[] = {
      {SDLK_KP_0, engine::KeyCode::Keypad0},
      {SDLK_KP_1, engine::KeyCode::Keypad1},
      {SDLK_KP_9, engine::KeyCode::Keypad9},
      {SDLK_0, engine::KeyCode::Alpha0},
  };
  for (const auto& [sdl, key] : keys) {
    Key(SDL_KEYDOWN, sdl);
    Step();
    EXPECT_TRUE(engine::Input::GetKeyDown(key)) << SDL_GetKeyName(sdl);
    // Released before the next row, so that no key is still held when another goes down.
    Key(SDL_KEYUP, sdl);
    Step();
  }
}

TEST_F(InputMapperTest, FocusPausesAndQuitAsksToQuit) {
  // No Step is needed here: the mapper changes the application state while it handles the event.
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_TRUE(engine_.application().isPaused);
  EXPECT_FALSE(engine_.application().isFocused);
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_FALSE(engine_.application().isPaused);
  EXPECT_TRUE(engine_.application().isFocused);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Send(quit);
  EXPECT_TRUE(engine_.quitRequested());
}

}  // namespace
