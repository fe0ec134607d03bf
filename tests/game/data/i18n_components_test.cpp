/*
 * Runs the label, scene-object and culture-switch components against the locale service and
 * compares what the sibling Text or the child objects show. Labels are built inactive, given their
 * key and options, then activated, and frames are stepped before the first text is expected. After
 * that a culture change on the service drives them: plain labels must have changed when
 * SetCurrentCulture returns, animated ones once their fade is over. Tests that load a service
 * force English, so the device language has no say in the starting texts.
 */
#include <gtest/gtest.h>

#include "tests/game/data/locale_test_support.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/i18n_components.h"

namespace {

using data_test::LocaleFixture;
using game::CultureInfo;
using game::I18nUILocaleBase;
using game::LocaleManager;

class I18nComponentsTest : public LocaleFixture {
 protected:
  // This helper returns a value, so it cannot use ASSERT_TRUE, which needs a void function; a
  // failed load is recorded and the test goes on.
  LocaleManager* LoadedLocale() {
    LocaleManager* l = MakeLocale(LocaleManager::AVAILABLE_CULTURES::ENGLISH);
    EXPECT_TRUE(LoadAndWait(l));
    return l;
  }
  template <class T>
  T* Label(const std::string& key, const std::function<void(T&)>& setup = {}) {
    auto* go = engine::GameObject::Create("Label");
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::Text>()->SetText("authored");
    auto* c = go->AddComponent<T>();
    c->textId = key;
    if (setup) setup(*c);
    go->SetActive(true);
    return c;
  }
  static std::string Shown(engine::Component* c) {
    return c->gameObject()->GetComponent<engine::Text>()->text();
  }
  const CultureInfo es_ = CultureInfo::GetCultureInfo("es-ES");
};

TEST_F(I18nComponentsTest, LabelsRenderWhenTheServiceLoadsOrAtOnceAndFollowTheCulture) {
  LocaleManager* l = MakeLocale(LocaleManager::AVAILABLE_CULTURES::ENGLISH);
  auto* early = Label<game::I18nUILocaleText>("general_accept");
  Frames(1);
  EXPECT_EQ(Shown(early), "authored") << "nothing before the service has loaded";
  ASSERT_TRUE(LoadAndWait(l));
  Frames(1);
  EXPECT_EQ(Shown(early), "Accept");
  auto* late = Label<game::I18nUILocaleText>("general_cancel");
  Frames(1);
  EXPECT_EQ(Shown(late), "Cancel");
  // No frame is stepped after this call: both labels have to redraw within it, whether they were
  // made before or after the load.
  l->SetCurrentCulture(es_);
  EXPECT_EQ(Shown(early), "Aceptar");
  EXPECT_EQ(Shown(late), "Cancelar");
  EXPECT_EQ(early->currentLanguageCode(), "es-ES");
}

TEST_F(I18nComponentsTest, PrefixSuffixCaseIndexAndArguments) {
  LocaleManager* l = LoadedLocale();
  // The case rule works on the joined string, not on the text alone: "oK " + "Accept" + "!" gives
  // "oK Accept!", then the first character goes up and the rest down.
  auto* cap = Label<game::I18nUILocaleText>("general_accept", [](auto& c) {
    c.preffix = "oK ";
    c.suffix = "!";
    c.textCase = I18nUILocaleBase::Case::Capitalize;
  });
  auto* upper = Label<game::I18nUILocaleText>(
      "home_play", [](auto& c) { c.textCase = I18nUILocaleBase::Case::Upper; });
  // localeIndex counts from 1, so 2 is es-ES; SetCurrentCultureIndex counts from 0 and reaches the
  // same culture with 1.
  auto* second = Label<game::I18nUILocaleText>("general_yes", [](auto& c) { c.localeIndex = 2; });
  auto* formatted = Label<game::I18nUILocaleText>("monsters_reached");
  auto* missing = Label<game::I18nUILocaleText>("no_such", [](auto& c) {
    c.preffix = "[";
    c.suffix = "]";
  });
  Frames(1);
  formatted->FormatLabel({"3"});
  EXPECT_EQ(Shown(cap), "Ok accept!") << "only the prefix's first character stays upper case";
  EXPECT_EQ(Shown(upper), "PLAY");
  EXPECT_EQ(Shown(second), "Sí") << "the second offered culture whatever the current one";
  EXPECT_EQ(Shown(formatted), "Level 3 reached!");
  EXPECT_EQ(Shown(missing), "[]") << "a missing text shows only its prefix and suffix";
  l->SetCurrentCulture(es_);
  EXPECT_EQ(Shown(formatted), "¡Nivel 3 alcanzado!") << "arguments stay across culture changes";
  EXPECT_EQ(Shown(second), "Sí");
  // The popup form separates group and text with a slash, while textId holds the key joined with
  // an underscore.
  formatted->ChangePopupId("general/exit");
  EXPECT_EQ(formatted->textId, "general_exit");
}

TEST_F(I18nComponentsTest, CaseRulesFollowTheCulture) {
  // Accented letters take two bytes each in UTF-8, so the rules must map whole characters.
  // Capitalize also lowers the tail: "éSTE" becomes "Éste".
  const std::tuple<const char*, I18nUILocaleBase::Case, const char*> cases[] = {
      {"ñandú", I18nUILocaleBase::Case::Upper, "ÑANDÚ"},
      {"ÁRBOL", I18nUILocaleBase::Case::Lower, "árbol"},
      {"é", I18nUILocaleBase::Case::Capitalize, "É"},
      {"", I18nUILocaleBase::Case::Capitalize, ""},
      {"éSTE", I18nUILocaleBase::Case::Capitalize, "Éste"},
  };
  for (const auto& [in, c, out] : cases) EXPECT_EQ(I18nUILocaleBase::ApplyCase(in, c), out) << in;
}

TEST_F(I18nComponentsTest, AnimatedLabelsFadeInLaterTextsAndNeverTheSameOne) {
  LocaleManager* l = LoadedLocale();
  auto* label = Label<game::I18nUILocaleAnimatedText>("general_accept");
  Frames(1);
  EXPECT_EQ(Shown(label), "Accept") << "the first text is shown at once";
  // Selecting the current culture again still raises the event, so the label has to notice by
  // itself that its text is unchanged.
  l->SetCurrentCulture(*l->CurrentCulture());
  EXPECT_FALSE(label->textFader()->IsPlaying()) << "the same text does not fade";
  l->SetCurrentCulture(es_);
  EXPECT_TRUE(label->textFader()->IsPlaying());
  EXPECT_EQ(Shown(label), "Accept");
  Frames(60);
  EXPECT_EQ(Shown(label), "Aceptar");
}

TEST_F(I18nComponentsTest, SceneObjectsAndSwitches) {
  LocaleManager* l = LoadedLocale();
  auto* holder = engine::GameObject::Create("Holder");
  holder->SetActive(false);
  auto* en = engine::GameObject::Create("en", holder->transform());
  auto* es = engine::GameObject::Create("es", holder->transform());
  auto* objects = holder->AddComponent<game::I18nLocaleSceneObject>();
  // Objects and names pair up by position: en goes with "en-US", es with "es-ES".
  objects->cultureObjects = {engine::Ref<engine::GameObject>(en),
                             engine::Ref<engine::GameObject>(es)};
  objects->cultureNames = {"en-US", "es-ES"};
  auto* toSpanish = holder->AddComponent<game::LocaleSwitchUI>();
  toSpanish->culture = "es-ES";
  auto* toFrench = holder->AddComponent<game::LocaleSwitchUI>();
  toFrench->culture = "fr-FR";
  holder->SetActive(true);
  Frames(1);
  EXPECT_TRUE(en->activeSelf());
  EXPECT_FALSE(es->activeSelf());
  int events = 0;
  // Subscribed after the load, so the event raised by the load is not counted.
  l->OnCultureChanged.Add([&](LocaleManager*, const CultureInfo&) { ++events; });
  engine::PointerEventData click;
  toFrench->OnPointerClick(click);
  EXPECT_EQ(events, 0) << "a culture the service does not offer does nothing";
  toSpanish->OnPointerClick(click);
  EXPECT_EQ(events, 1);
  EXPECT_FALSE(en->activeSelf());
  EXPECT_TRUE(es->activeSelf());
  // SetCurrentCulture raises the event even for the current culture, so the switch has to compare
  // before it calls the service.
  toSpanish->OnPointerClick(click);
  EXPECT_EQ(events, 1) << "clicking the current culture raises nothing";
  // The en-US change shows en again. Index 1 is es-ES, which no longer has a name in the list, so
  // no object is switched.
  objects->cultureNames = {"en-US", "de-DE"};
  l->SetCurrentCulture(CultureInfo::GetCultureInfo("en-US"));
  l->SetCurrentCultureIndex(1);
  EXPECT_TRUE(en->activeSelf()) << "an unlisted culture leaves the shown object";
}

TEST_F(I18nComponentsTest, WithoutAServiceTheLabelKeepsItsText) {
  auto* label = Label<game::I18nUILocaleText>("general_accept");
  Frames(2);
  EXPECT_EQ(Shown(label), "authored");
}

TEST_F(I18nComponentsTest, CustomAnimatedTextShowsAHandedStringInTheCurrentCulture) {
  LocaleManager* l = LoadedLocale();
  auto* go = engine::GameObject::Create("Custom");
  go->AddComponent<engine::RectTransform>();
  go->AddComponent<engine::Text>();
  auto* custom = go->AddComponent<game::I18nUICustomAnimatedText>();
  auto s = std::make_shared<game::I18nBaseString>();
  s->AddString("en-US", "Hello");
  s->AddString("es-ES", "Hola");
  // The strings come from the hand-built object, not from the document. Init shows one without a
  // frame; the later change goes through the fade.
  custom->Init(s);
  EXPECT_EQ(Shown(custom), "Hello");
  l->SetCurrentCulture(es_);
  Frames(60);
  EXPECT_EQ(Shown(custom), "Hola");
}

}  // namespace
