/*
 * Drives the window from two sides: a polling coroutine hands the source's progress to
 * UpdateProgress each frame, and Update eases the bar towards it. LinkToLoaderManager and
 * LinkToLoader first call Clear to drop the previous poll, then start a new one and subscribe to
 * the source's completion. That event leads to CompleteLoad, which ends the polling and starts the
 * delayed hide.
 */
#include "game/screens/overlays/ui_load_screen.h"

#include <fmt/format.h>

namespace game {

void UILoadScreen::Fields(engine::FieldVisitor& v) {
  UIBaseWindow::Fields(v);
  v.Field("loadingBarFill", loadingBarFill);
  v.Field("loadingBarGlow", loadingBarGlow);
  v.Field("progressLabel", progressLabel);
  v.Field("messageLabel", messageLabel);
}

void UILoadScreen::Clear() {
  StopAllCoroutines();
  progress_.Init(0.0f);
  UpdateProgress(0.0f);
  ShowFast(0.0f);
}

void UILoadScreen::UpdateProgress(float p) {
  // The label shows p at once; the bar only gets a new target here and follows in Update.
  progress_.SetTarget(p);
  // "0.0 %": the fraction times 100 with one decimal.
  if (engine::Text* label = progressLabel.Get())
    label->SetText(fmt::format("{:.1f} %", p * 100.0f));
}

engine::Routine UILoadScreen::Poll(ProgressLinker linker) {
  for (;;) {
    UpdateProgress(linker());
    co_await engine::NextFrame{};
  }
}

void UILoadScreen::LinkProgress(ProgressLinker linker) {
  StartCoroutine(Poll(std::move(linker)));
}

void UILoadScreen::LinkToLoaderManager() {
  Clear();
  LinkProgress([] {
    LoaderManager* m = LoaderManager::GetInstance();
    return m ? m->LoadProgress() : 0.0f;
  });
  if (LoaderManager* m = LoaderManager::GetInstance()) {
    if (manager_) manager_->OnCompleted().Remove(manager_token_);
    manager_ = m;
    manager_token_ = m->OnCompleted().Add(this, [this](LoaderManager* sender) {
      sender->OnCompleted().Remove(manager_token_);
      CompleteLoad();
    });
  }
  if (engine::Text* label = messageLabel.Get()) label->SetText("Loading");
}

void UILoadScreen::LinkToLoader(Loader* loader) {
  Clear();
  if (!loader) return;
  engine::Ref<Loader> ref(loader);
  // The lambda holds a Ref rather than the raw pointer, so a loader that is gone reads as 0
  // progress.
  LinkProgress([ref] { return ref ? ref->LoadProgress() : 0.0f; });
  if (loader_) loader_->OnLoadCompleted().Remove(loader_token_);
  loader_ = loader;
  // Subscribing to a loader that already completed calls back at once.
  loader_token_ = loader->OnLoadCompleted().Add(this, [this](ILoader*) {
    if (loader_) loader_->OnLoadCompleted().Remove(loader_token_);
    CompleteLoad();
  });
}

engine::Routine UILoadScreen::HideAfterASecond() {
  co_await engine::WaitForSeconds{1.0f};
  Hide(0.0f);
}

void UILoadScreen::CompleteLoad() {
  // Polling must stop first, or the next frame's report could replace the 100 %.
  StopAllCoroutines();
  UpdateProgress(1.0f);
  StartCoroutine(HideAfterASecond());
}

void UILoadScreen::Update() {
  progress_.Update();
  float value = progress_.Value();
  if (engine::Image* fill = loadingBarFill.Get()) fill->SetFillAmount(value);
  if (engine::RectTransform* glow = loadingBarGlow.Get()) {
    // At 0.4 both anchors sit at x 0.4, level with a fill amount of 0.4.
    glow->SetAnchorMin({value, glow->anchorMin().y});
    glow->SetAnchorMax({value, glow->anchorMax().y});
  }
}

}  // namespace game
