/*
 * Turns the match-making events into what the search window does: a started search shows it, a
 * cancelled one hides it, a completed one starts the match load and hides it. The four
 * subscriptions are made in Init and removed by token in OnDestroy, because the events are
 * class-wide and do not belong to any one window.
 */
#include "game/screens/match/ui_search_game.h"

#include "engine/core/same_world.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/match/photon_manager.h"

namespace game {

// The match-making events are class-wide: only the manager of this window's engine counts.

void UISearchGame::Fields(engine::FieldVisitor& v) {
  UIBaseWindow::Fields(v);
  v.Field("cancelButton", cancelButton);
}

void UISearchGame::Init() {
  if (engine::Button* b = cancelButton.Get())
    b->onClick.AddListener(this, [this] { CancelSearch(); });
  started_ = PhotonManager::OnSearchGameStarted().Add(this, [this](PhotonManager* p) {
    if (engine::SameWorld(p, this)) ShowFast(0.0f);
  });
  cancelled_ = PhotonManager::OnSearchGameCancelled().Add(this, [this](PhotonManager* p) {
    if (engine::SameWorld(p, this)) Hide(0.0f);
  });
  completed_ = PhotonManager::OnSearchGameCompleted().Add(this, [this](PhotonManager* p) {
    if (engine::SameWorld(p, this)) LoadGame(p);
  });
  // A completed search may already have hidden the window through LoadGame, so Hide is called here
  // only while it is still visible.
  ready_ = PhotonManager::OnOpponentReadyToLoad().Add(this, [this](PhotonManager* p) {
    if (engine::SameWorld(p, this) && window() && window()->IsVisible()) Hide(0.0f);
  });
}

void UISearchGame::OnDestroy() {
  PhotonManager::OnSearchGameStarted().Remove(started_);
  PhotonManager::OnSearchGameCancelled().Remove(cancelled_);
  PhotonManager::OnSearchGameCompleted().Remove(completed_);
  PhotonManager::OnOpponentReadyToLoad().Remove(ready_);
  UIBaseWindow::OnDestroy();
}

void UISearchGame::CancelSearch() {
  if (PhotonManager* photon = PhotonManager::GetInstance()) photon->CancelSearchGame();
}

void UISearchGame::LoadGame(PhotonManager*) {
  if (GameManager* manager = GameManager::GetInstance()) manager->Load();
  Hide(0.0f);
}

}  // namespace game
