#include "game/screens/match/ui_pre_game.h"

#include "engine/runtime/time.h"

namespace game {

void UIPreGame::Fields(engine::FieldVisitor& v) {
  UIBaseWindow::Fields(v);
  v.Field("label", label);
}

void UIPreGame::Init() {
  OnShowStarted.Add(this, [this](UIPreGame*) { ShowStarted(); });
  OnShow.Add(this, [this](UIPreGame*) { Shown(); });
}

void UIPreGame::ShowStarted() {
  if (engine::Text* t = label.Get()) t->SetText(READY_TEXT);
}

// A show without animation raises no started event, so the shown step sets "Ready ?" too.
void UIPreGame::Shown() {
  if (engine::Text* t = label.Get()) t->SetText(READY_TEXT);
  goIn_ = GO_DELAY;
}

void UIPreGame::Update() {
  if (goIn_ < 0.0f) return;
  goIn_ -= engine::Time::deltaTime();
  if (goIn_ > 0.0f) return;
  goIn_ = -1.0f;
  if (engine::Text* t = label.Get()) t->SetText(GO_TEXT);
}

}  // namespace game
