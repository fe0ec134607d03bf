#pragma once
// A screen showing a data record that is drawn again when the player changes the language.
#include <memory>

#include "game/data/locale_manager.h"
#include "game/ui/windows/ui_base_window.h"

namespace game {

template <class T>
class UILocalizableScreen : public UIBaseScreen {
 public:
  const std::shared_ptr<T>& Data() const { return data_; }
  // Stores the record and draws it at once.
  void SetData(std::shared_ptr<T> data) {
    data_ = std::move(data);
    UpdateData();
  }
  void UpdateData() {
    LocaleManager* locale = LocaleManager::GetInstance();
    const CultureInfo* culture = locale ? locale->CurrentCulture() : nullptr;
    if (culture)
      UpdateData(*culture);
    else
      UpdateData(CultureInfo::InvariantCulture());
  }

 protected:
  virtual void UpdateData(const CultureInfo& culture) = 0;

  void Start() override {
    UIBaseScreen::Start();
    if (LocaleManager* locale = LocaleManager::GetInstance())
      locale->OnCultureChanged.Add(this, [this](LocaleManager*, const CultureInfo&) {
        if (data_) UpdateData();
      });
  }

 private:
  std::shared_ptr<T> data_;
};

}  // namespace game
