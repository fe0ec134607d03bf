#pragma once
// Components that show localised texts on labels and objects, found from their own object:
// the nearest localisation service among the object's ancestors, else the scene's. Each waits
// for the service to load, then re-renders at every culture change. Without a service they do
// nothing and the label keeps its authored text.
//
// Labels compose prefix + text + suffix and apply the letter case to the whole (Capitalize:
// the first character upper case, every other lower case) in the current culture's rules. With
// formatting arguments the text is a composite format ("{0}", "{1}"); the arguments stay for
// every later rendering. localeIndex 0 follows the current culture, n >= 1 always shows the
// n-th offered culture (an index past the offered cultures follows the current one).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/event_handlers.h"
#include "game/data/locale_manager.h"
#include "game/ui/widgets/ui_text_fader.h"

namespace engine {
class Text;
class GameObject;
}  // namespace engine

namespace game {

class I18nUILocaleBase : public engine::MonoBehaviour {
 public:
  enum class Case { None = 0, Upper = 1, Lower = 2, Capitalize = 3 };
  static constexpr int CurrentCulture = 0;

  std::string textId;       // "group_text"
  std::string textPopupId;  // "group/text"
  std::string preffix;
  std::string suffix;
  Case textCase = Case::None;
  int localeIndex = CurrentCulture;

  const std::string& Preffix() const { return preffix; }
  void SetPreffix(std::string v) { preffix = std::move(v); }
  const std::string& Suffix() const { return suffix; }
  void SetSuffix(std::string v) { suffix = std::move(v); }
  Case TextCase() const { return textCase; }
  void SetTextCase(Case c) { textCase = c; }
  const std::string& currentLanguageCode() const { return currentLanguageCode_; }

  // Keeps the arguments and shows the current text formatted with them.
  void FormatLabel(std::vector<std::string> args);
  void FormatLabel(bool cultureChanged, std::vector<std::string> args);
  // Switches to a key given as "group/text".
  void ChangePopupId(const std::string& key);

  static std::string ApplyCase(const std::string& text, Case textCase);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  I18nUILocaleBase() = default;
  I18nUILocaleBase(const I18nUILocaleBase& other);
  void Start() override;
  void OnDestroy() override;
  // Shows the composed text.
  virtual void SetLabel(const std::string& text) = 0;
  // Writes a text into a plain label.
  virtual void SetText(engine::Text* label, const std::string& text) = 0;

  engine::Ref<LocaleManager> localeManager;

 private:
  void FetchString();
  void Render(const std::string& cultureName);
  std::string CurrentText() const;
  void UpdateLabel(const std::string& text);
  void Unsubscribe();

  std::shared_ptr<I18nString> i18nString_;
  std::string currentLanguageCode_;
  std::vector<std::string> args_;
  engine::EventToken cultureToken_ = 0;
  engine::EventToken loadToken_ = 0;
};

class I18nUILocaleText : public I18nUILocaleBase {
 public:
  virtual void Set(const std::string& text);

 protected:
  void Awake() override;
  void SetLabel(const std::string& text) override;
  void SetText(engine::Text* label, const std::string& text) override;
  engine::Ref<engine::Text> text_;
};

class I18nUILocaleAnimatedText : public I18nUILocaleText {
 public:
  I18nUILocaleAnimatedText() = default;
  I18nUILocaleAnimatedText(const I18nUILocaleAnimatedText& other) : I18nUILocaleText(other) {}
  void Set(const std::string& text) override;
  UITextFader* textFader() const { return textFader_.get(); }

 protected:
  void Awake() override;

 private:
  std::unique_ptr<UITextFader> textFader_;
};

// On a label with rich text (tags kept as markup).
class I18nUILocaleRichText : public I18nUILocaleBase {
 public:
  virtual void Set(const std::string& text);

 protected:
  void Awake() override;
  void SetLabel(const std::string& text) override;
  void SetText(engine::Text*, const std::string&) override {}
  engine::Ref<engine::Text> text_;
};

// A cross-fading label showing a multi-language string handed to it in code.
class I18nUICustomAnimatedText : public engine::MonoBehaviour {
 public:
  I18nUICustomAnimatedText() = default;
  I18nUICustomAnimatedText(const I18nUICustomAnimatedText& other) : MonoBehaviour(other) {}
  void Init(std::shared_ptr<I18nBaseString> text);
  UITextFader* fader() const { return fader_.get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Text> text_;
  std::shared_ptr<I18nBaseString> i18nString_;
  std::unique_ptr<UITextFader> fader_;
  engine::Ref<LocaleManager> localeManager_;
  engine::EventToken token_ = 0;
};

// Shows the object listed for the current culture and hides the others.
class I18nLocaleSceneObject : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> cultureObjects;
  std::vector<std::string> cultureNames;  // parallel to cultureObjects
  int current() const { return current_; }
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Apply(const CultureInfo& culture);
  void SetShown(bool shown);
  int current_ = 0;
  engine::Ref<LocaleManager> localeManager_;
  engine::EventToken token_ = 0;
};

// Switches the game to its culture when clicked (not stored).
class LocaleSwitchUI : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  std::string culture;  // a culture name, such as "es-ES"
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Resolve();
  engine::Ref<LocaleManager> localeManager_;
  std::optional<CultureInfo> cultureInfo_;
  engine::EventToken loadToken_ = 0;
};

}  // namespace game
