/*
 * Checks a modal dialog with a question, an optional icon and up to three buttons. SetUp builds
 * the whole dialog by hand, and the tests call the Show variants, tap buttons and read which
 * objects are active. A tap starts hiding the dialog and then runs the callback given to the
 * latest Show; Note logs these callbacks together with the window's state at that moment. The
 * tests wait out the show animation before they tap.
 */
#include "game/ui/windows/ui_modal_window.h"

#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "tests/game/ui/windows/window_fixture.h"

namespace {

using testing_support::Log;

class ModalWindowTest : public testing_support::WindowScene {
 protected:
  void SetUp() override {
    engine::RectTransform* rt = Box("Modal", {400, 300}, {800, 600});
    engine::GameObject* go = rt->gameObject();
    // The dialog object sleeps until its references are assigned, and the closing Frames() lets
    // the window run its first frame before a test shows it.
    go->SetActive(false);
    go->AddComponent<engine::CanvasGroup>();
    go->AddComponent<game::UIAnimatedWindow>()->SetAnimTime(0.25f);
    go->AddComponent<game::UIWindowFadeEffect>();
    modal_ = go->AddComponent<game::UIModalWindow>();
    modal_->question =
        Box("Question", {400, 400}, {400, 50}, rt)->gameObject()->AddComponent<engine::Text>();
    // Both icon kinds sit under one container, so switching the container off hides the whole
    // area.
    engine::GameObject* icons = Box("Icons", {400, 500}, {100, 100}, rt)->gameObject();
    modal_->imagesContainer = icons;
    modal_->image = Box("Sprite", {400, 500}, {100, 100}, icons->transform())
                        ->gameObject()
                        ->AddComponent<engine::Image>();
    modal_->textureImage = Box("Texture", {400, 500}, {100, 100}, icons->transform())
                               ->gameObject()
                               ->AddComponent<engine::RawImage>();
    modal_->yesButton = MakeButton("Yes", {200, 100}, rt);
    modal_->noButton = MakeButton("No", {400, 100}, rt);
    modal_->cancelButton = MakeButton("Cancel", {600, 100}, rt);
    go->SetActive(true);
    Frames();
  }
  engine::Button* MakeButton(std::string_view name, glm::vec2 at, engine::Transform* parent) {
    engine::RectTransform* rt = Box(name, at, {150, 50}, parent);
    rt->gameObject()->AddComponent<engine::Image>();
    auto* b = rt->gameObject()->AddComponent<engine::Button>();
    Box(std::string(name) + " Label", at, {150, 50}, rt)
        ->gameObject()
        ->AddComponent<engine::Text>();
    return b;
  }
  // An object of the dialog, found while inactive too.
  engine::GameObject* Child(std::string_view name) {
    // Passing true includes inactive children, which the tests need in order to inspect hidden
    // buttons. A miss records a failure and returns the dialog itself, so callers can go on
    // without a null check.
    for (auto* t : modal_->GetComponentsInChildren<engine::RectTransform>(true))
      if (t->gameObject()->name() == name) return t->gameObject();
    ADD_FAILURE() << "no object " << name;
    return modal_->gameObject();
  }
  // Reads the object's own flag, not its parents': "Sprite" may count as active while "Icons" is
  // off.
  bool Active(std::string_view name) { return Child(name)->activeSelf(); }
  game::UIAnimatedWindow* window() { return modal_->Window(); }

  game::UIModalWindow* modal_ = nullptr;
  Log calls_;
  game::UIModalWindow::Callback Note(std::string what) {
    // The window is queried when the callback runs, not when Note is called, so the suffix shows
    // that hiding had already begun.
    return [this, what] { calls_.push_back(what + (window()->IsAnimating() ? " (hiding)" : "")); };
  }
};

TEST_F(ModalWindowTest, IsTheSingletonAndTakesTheButtonLabels) {
  EXPECT_EQ(game::UIModalWindow::GetInstance(), modal_);
  modal_->SetYesText("Sure");
  modal_->SetCancelText("Back");
  EXPECT_EQ(Child("Yes Label")->GetComponent<engine::Text>()->text(), "Sure");
  EXPECT_EQ(Child("Cancel Label")->GetComponent<engine::Text>()->text(), "Back");
}

TEST_F(ModalWindowTest, CancelOnlyVariantHidesThenCallsBackOnce) {
  // A single callback selects the variant that has just the Cancel button.
  modal_->Show("Leave the match?", Note("cancel"));
  EXPECT_EQ(modal_->question->text(), "Leave the match?");
  EXPECT_TRUE(window()->IsAnimating());
  EXPECT_FALSE(Active("Yes"));
  EXPECT_FALSE(Active("No"));
  EXPECT_TRUE(Active("Cancel"));
  EXPECT_FALSE(Active("Icons"));
  // Waits out the 0.25 s show animation, so the buttons accept the tap.
  Seconds(0.3f);
  Tap("Cancel");
  EXPECT_EQ(calls_, (Log{"cancel (hiding)"})) << "the dialog starts hiding before the callback";
  Seconds(0.3f);
  EXPECT_TRUE(Hidden(window()));
  // Still one call after the hide has finished, so completion does not run the callback again.
  EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(ModalWindowTest, SecondShowReplacesTheCallbacksOfItsButtons) {
  modal_->Show("First?", Note("first yes"), Note("first no"), Note("first cancel"));
  // Arrives while the first show is still animating. Having no cancel callback, it also takes away
  // the Cancel button of the first.
  modal_->Show("Second?", Note("second yes"), Note("second no"));
  EXPECT_FALSE(Active("Cancel"));
  Seconds(0.3f);
  Tap("Yes");
  // Callbacks that piled up would log "first yes" here as well.
  EXPECT_EQ(calls_, (Log{"second yes (hiding)"}));
  // No callback for a button: the click only hides.
  calls_.clear();
  // Shown again while the hide started by the Yes tap is still running.
  modal_->Show("Third?", Note("third yes"), nullptr);
  Seconds(0.3f);
  Tap("No");
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(window()->IsAnimating());
}

TEST_F(ModalWindowTest, IconVariantsShowOneIconAndPlainVariantsHideTheArea) {
  auto texture = engine::Texture2D::Create(8, 8);
  modal_->Show("With a texture?", texture.get(), Note("cancel"));
  EXPECT_TRUE(Active("Icons"));
  EXPECT_TRUE(Active("Texture"));
  EXPECT_FALSE(Active("Sprite"));
  EXPECT_EQ(modal_->textureImage->texture(), texture.get());

  auto sprite = engine::Sprite::Create(texture, {0, 0, 8, 8});
  sprite->SetName("egg_icon");
  // The image refers to its sprite by name, so the sprite is named and registered before the
  // dialog uses it.
  engine::Sprites::library().Register(sprite);
  modal_->Show("With a sprite?", *sprite, Note("yes"), Note("no"));
  EXPECT_TRUE(Active("Sprite"));
  // The texture icon of the previous show must be switched off when a sprite takes its place.
  EXPECT_FALSE(Active("Texture"));
  EXPECT_EQ(modal_->image->sprite(), "egg_icon");

  modal_->Show("Plain?", Note("cancel"));
  EXPECT_FALSE(Active("Icons"));
}

}  // namespace
