/*
 * Connects UI components to the localisation service, so labels, scene objects and a switch button
 * follow the current culture. A label fetches its string by textId, Render picks the language, and
 * UpdateLabel composes, cases and hands the result to the subclass through SetLabel. Start
 * subscribes to service events and OnDestroy removes the subscriptions, because the handlers
 * capture the component itself. Fetching has to come before rendering, since Render reads the
 * string that FetchString stored.
 */
#include "game/data/i18n_components.h"

#include <unicode/unistr.h>

#include "engine/core/game_object.h"
#include "engine/runtime/application.h"
#include "engine/ui/text.h"
#include "game/foundation/extensions/icu_text.h"

namespace game {

// [SECTION] I18nUILocaleBase

// Copies (Instantiate) take the scene settings; subscriptions belong to the instance.
I18nUILocaleBase::I18nUILocaleBase(const I18nUILocaleBase& other)
    : MonoBehaviour(other),
      textId(other.textId),
      textPopupId(other.textPopupId),
      preffix(other.preffix),
      suffix(other.suffix),
      textCase(other.textCase),
      localeIndex(other.localeIndex) {}

// textId and textPopupId are visited as two independent fields; only ChangePopupId derives one
// from the other.
void I18nUILocaleBase::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("textId", textId);
  v.Field("textPopupId", textPopupId);
  v.Field("preffix", preffix);
  v.Field("suffix", suffix);
  v.Field("textCase", textCase);
  v.Field("localeIndex", localeIndex);
}

// Case mapping follows CultureInfo::CurrentCulture(), not the language a label has been pinned to
// by localeIndex. With Capitalize, "hELLO wORLD" becomes "Hello world".
std::string I18nUILocaleBase::ApplyCase(const std::string& text, Case textCase) {
  if (textCase == Case::None) return text;
  const icu::Locale& locale = CultureInfo::CurrentCulture().Locale();
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
  switch (textCase) {
    case Case::Upper:
      return ToUtf8(s.toUpper(locale));
    case Case::Lower:
      return ToUtf8(s.toLower(locale));
    case Case::Capitalize: {
      if (s.countChar32() <= 1) return ToUtf8(s.toUpper(locale));
      // Steps over one code point rather than one UTF-16 unit, so a leading character stored as a
      // surrogate pair is not cut in half.
      int32_t firstEnd = s.moveIndex32(0, 1);
      icu::UnicodeString first(s, 0, firstEnd), rest(s, firstEnd);
      return ToUtf8(first.toUpper(locale)) + ToUtf8(rest.toLower(locale));
    }
    case Case::None:
      break;
  }
  return text;
}

// Handles both orders of arrival. If the service has already loaded, its culture event may be long
// past, so the label renders here; otherwise a load handler fetches the string and the culture
// handler renders it.
void I18nUILocaleBase::Start() {
  localeManager = LocaleManager::GetInstance(gameObject());
  LocaleManager* service = localeManager.Get();
  if (!service) return;
  cultureToken_ = service->OnCultureChanged.Add(
      this, [this](LocaleManager*, const CultureInfo& culture) { Render(culture.Name()); });
  if (service->IsLoaded()) {
    FetchString();
    if (const CultureInfo* culture = service->CurrentCulture()) Render(culture->Name());
    return;
  }
  loadToken_ = service->OnLoadCompleted().Add(this, [this](ILoader*) {
    // The load handler is for one use: it removes itself and clears the token, so Unsubscribe
    // later skips it.
    if (localeManager) localeManager->OnLoadCompleted().Remove(loadToken_);
    loadToken_ = 0;
    // The service raises its culture event right after completing, which renders the label.
    FetchString();
  });
}

void I18nUILocaleBase::FetchString() {
  if (localeManager) i18nString_ = localeManager->GetText(textId);
}

// Takes the culture to show, then lets a valid localeIndex override it. With offered cultures
// en-US and es-ES, localeIndex 2 reads cultures[1] and shows es-ES, while 3 is out of range and
// keeps cultureName.
void I18nUILocaleBase::Render(const std::string& cultureName) {
  currentLanguageCode_ = cultureName;
  if (localeIndex != CurrentCulture && localeManager) {
    auto cultures = localeManager->AvailableCultures();
    if (localeIndex >= 1 && localeIndex <= static_cast<int>(cultures.size()))
      currentLanguageCode_ = cultures[static_cast<std::size_t>(localeIndex - 1)].Name();
  }
  std::string text = CurrentText();
  // Without arguments the text skips formatting, so braces in it are shown literally.
  UpdateLabel(args_.empty() ? text : StringExtensions::FormatWith(text, args_));
}

// A string that was not fetched and a missing translation both give an empty text, so the label
// then shows just the prefix and suffix.
std::string I18nUILocaleBase::CurrentText() const {
  const std::string* t = i18nString_ ? i18nString_->Get(currentLanguageCode_) : nullptr;
  return t ? *t : std::string();
}

void I18nUILocaleBase::FormatLabel(std::vector<std::string> args) {
  // Stored before formatting because Render reuses the arguments when the culture changes.
  args_ = std::move(args);
  UpdateLabel(StringExtensions::FormatWith(CurrentText(), args_));
}

void I18nUILocaleBase::FormatLabel(bool, std::vector<std::string> args) {
  FormatLabel(std::move(args));
}

// The case applies after joining, so the prefix counts as the start. Prefix "- " with text
// "Accept" under Capitalize gives "- accept", because the first character is the dash.
void I18nUILocaleBase::UpdateLabel(const std::string& text) {
  SetLabel(ApplyCase(preffix + text + suffix, textCase));
}

// Turns "general/accept" into the textId "general_accept", replacing every slash. Before Start has
// found a service it only stores the ids, and Start fetches with them.
void I18nUILocaleBase::ChangePopupId(const std::string& key) {
  textPopupId = key;
  textId = key;
  for (char& c : textId)
    if (c == '/') c = '_';
  if (!localeManager) return;
  FetchString();
  if (const CultureInfo* culture = localeManager->CurrentCulture()) Render(culture->Name());
}

// Clears both tokens at the end. When the service is already gone there is nothing to remove from.
void I18nUILocaleBase::Unsubscribe() {
  if (LocaleManager* service = localeManager.Get()) {
    service->OnCultureChanged.Remove(cultureToken_);
    if (loadToken_) service->OnLoadCompleted().Remove(loadToken_);
  }
  cultureToken_ = loadToken_ = 0;
}

void I18nUILocaleBase::OnDestroy() {
  Unsubscribe();
}

// [SECTION] Labels

void I18nUILocaleText::Awake() {
  text_ = gameObject()->GetComponent<engine::Text>();
}

// Outside play mode the label component is looked up directly, so this does not depend on Awake
// having filled text_, and it bypasses the virtual Set and therefore any fade.
void I18nUILocaleText::SetLabel(const std::string& text) {
  if (engine::Application::isPlaying()) {
    Set(text);
    return;
  }
  if (auto* label = gameObject()->GetComponent<engine::Text>()) label->SetText(text);
}

void I18nUILocaleText::Set(const std::string& text) {
  SetText(text_.Get(), text);
}

void I18nUILocaleText::SetText(engine::Text* label, const std::string& text) {
  if (label) label->SetText(text);
}

// The base Awake must run first because it fills text_, which the fader is built on. Without a
// label no fader exists and Set falls back to the direct write.
void I18nUILocaleAnimatedText::Awake() {
  I18nUILocaleText::Awake();
  if (!text_) return;
  textFader_ = std::make_unique<UITextFader>(
      text_.Get(), UITextFader::defaultAnimTime,
      [this](const std::string& text) { SetText(text_.Get(), text); });
}

void I18nUILocaleAnimatedText::Set(const std::string& text) {
  if (textFader_)
    textFader_->SetText(text);
  else
    I18nUILocaleText::Set(text);
}

void I18nUILocaleRichText::Awake() {
  text_ = gameObject()->GetComponent<engine::Text>();
  if (text_) text_->SetSupportRichText(true);
}

void I18nUILocaleRichText::SetLabel(const std::string& text) {
  if (engine::Application::isPlaying()) {
    Set(text);
    return;
  }
  if (auto* label = gameObject()->GetComponent<engine::Text>()) label->SetText(text);
}

void I18nUILocaleRichText::Set(const std::string& text) {
  if (text_) text_->SetText(text);
}

// [SECTION] I18nUICustomAnimatedText

void I18nUICustomAnimatedText::Awake() {
  text_ = gameObject()->GetComponent<engine::Text>();
  if (text_) fader_ = std::make_unique<UITextFader>(text_.Get());
  localeManager_ = LocaleManager::GetInstance();
  if (LocaleManager* service = localeManager_.Get())
    token_ = service->OnCultureChanged.Add(this, [this](LocaleManager*, const CultureInfo& c) {
      if (!i18nString_ || !fader_) return;
      const std::string* t = i18nString_->Get(c);
      fader_->SetText(t ? *t : std::string());
    });
}

// Called before Awake, it only keeps the string, as there is no fader yet. With no current culture
// the fader starts from an empty text.
void I18nUICustomAnimatedText::Init(std::shared_ptr<I18nBaseString> text) {
  i18nString_ = std::move(text);
  if (!fader_ || !i18nString_) return;
  const CultureInfo* culture = localeManager_ ? localeManager_->CurrentCulture() : nullptr;
  const std::string* t = culture ? i18nString_->Get(*culture) : nullptr;
  fader_->Init(t ? *t : std::string());
}

void I18nUICustomAnimatedText::OnDestroy() {
  if (LocaleManager* service = localeManager_.Get()) service->OnCultureChanged.Remove(token_);
  fader_.reset();
}

// [SECTION] I18nLocaleSceneObject

void I18nLocaleSceneObject::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("cultureObjects", cultureObjects);
  v.Field("cultureNames", cultureNames);
}

// Hides every listed object, then shows entry 0 as the default until a culture matches.
void I18nLocaleSceneObject::Awake() {
  current_ = 0;
  for (auto& o : cultureObjects)
    if (o) o->SetActive(false);
  if (enabled() && !cultureObjects.empty()) SetShown(true);
}

void I18nLocaleSceneObject::Start() {
  localeManager_ = LocaleManager::GetInstance(gameObject());
  LocaleManager* service = localeManager_.Get();
  if (!service) return;
  token_ = service->OnCultureChanged.Add(
      this, [this](LocaleManager*, const CultureInfo& c) { Apply(c); });
  if (service->IsLoaded())
    if (const CultureInfo* c = service->CurrentCulture()) Apply(*c);
}

// Names must match exactly, including case. A culture that is not listed leaves the present object
// showing.
void I18nLocaleSceneObject::Apply(const CultureInfo& culture) {
  for (std::size_t i = 0; i < cultureNames.size(); ++i)
    if (cultureNames[i] == culture.Name()) {
      // Hiding must precede the index change, since SetShown acts on current_. Going from entry 0
      // to 1 hides object 0, then shows object 1; while disabled only the index moves, and
      // OnEnable shows the object later.
      SetShown(false);
      current_ = static_cast<int>(i);
      if (enabled()) SetShown(true);
      return;
    }
}

void I18nLocaleSceneObject::SetShown(bool shown) {
  // The range check matters because current_ comes from cultureNames, which can be longer than
  // cultureObjects.
  if (current_ >= 0 && current_ < static_cast<int>(cultureObjects.size()))
    if (auto& o = cultureObjects[static_cast<std::size_t>(current_)]) o->SetActive(shown);
}

void I18nLocaleSceneObject::OnEnable() {
  SetShown(true);
}

void I18nLocaleSceneObject::OnDisable() {
  SetShown(false);
}

void I18nLocaleSceneObject::OnDestroy() {
  if (LocaleManager* service = localeManager_.Get()) service->OnCultureChanged.Remove(token_);
}

// [SECTION] LocaleSwitchUI

void LocaleSwitchUI::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("culture", culture);
}

// The culture name can be matched only against the offered cultures, so resolving waits until the
// service has loaded.
void LocaleSwitchUI::Start() {
  localeManager_ = LocaleManager::GetInstance(gameObject());
  LocaleManager* service = localeManager_.Get();
  if (!service) return;
  if (service->IsLoaded()) {
    Resolve();
    return;
  }
  loadToken_ = service->OnLoadCompleted().Add(this, [this](ILoader*) {
    if (localeManager_) localeManager_->OnLoadCompleted().Remove(loadToken_);
    loadToken_ = 0;
    Resolve();
  });
}

// Keeps its own copy of the matching culture. An unknown name leaves cultureInfo_ empty, and
// clicks are then ignored.
void LocaleSwitchUI::Resolve() {
  cultureInfo_.reset();
  if (!localeManager_) return;
  for (const CultureInfo& c : localeManager_->AvailableCultures())
    if (c.Name() == culture) {
      cultureInfo_ = c;
      return;
    }
}

void LocaleSwitchUI::OnPointerClick(engine::PointerEventData&) {
  LocaleManager* service = localeManager_.Get();
  if (!service || !service->IsLoaded() || !cultureInfo_) return;
  const CultureInfo* current = service->CurrentCulture();
  if (current && *current == *cultureInfo_) return;
  service->SetCurrentCulture(*cultureInfo_);
}

void LocaleSwitchUI::OnDestroy() {
  if (LocaleManager* service = localeManager_.Get(); service && loadToken_)
    service->OnLoadCompleted().Remove(loadToken_);
}

}  // namespace game
