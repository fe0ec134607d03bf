#include "game/data/locale_manager.h"

#include <unicode/unistr.h>

#include <cassert>

#include "engine/net/download_address.h"
#include "engine/net/web_request.h"
#include "engine/runtime/application.h"
#include "engine/runtime/player_prefs.h"
#include "game/data/content_url_service.h"

namespace game {

namespace {
std::string DisplayName(const CultureInfo& culture) {
  icu::UnicodeString name;
  culture.Locale().getDisplayName(icu::Locale::getUS(), name);
  std::string out;
  name.toUTF8String(out);
  return out.empty() ? culture.Name() : out;
}

// The culture of an entry, or none (with an error line) when its name is no known culture.
const CultureInfo* CultureOf(const CultureData* entry) {
  if (!entry) return nullptr;
  try {
    return &entry->Culture();
  } catch (const CultureNotFoundError& e) {
    engine::Debug::LogError(std::string("[Locale] ") + e.what());
    return nullptr;
  }
}
}  // namespace

LocaleManager::LocaleManager() = default;

// Copies take the scene settings; the key map belongs to the instance.
LocaleManager::LocaleManager(const LocaleManager& other)
    : DataLoader(other), forcedCulture(other.forcedCulture) {}

void LocaleManager::Fields(engine::FieldVisitor& v) {
  DataLoader::Fields(v);
  v.Field("forcedCulture", forcedCulture);
}

// [SECTION] Loading

void LocaleManager::LoadData(std::shared_ptr<LocaleData>) {
  // The local document only proves the installation is whole; the texts come from the backend.
  StartCoroutine(LoadRoutine());
}

engine::Routine LocaleManager::LoadRoutine() {
  co_await DownloadRoutine();
  AssignData();
  co_await engine::NextFrame{};
}

engine::Routine LocaleManager::DownloadRoutine() {
  // The callbacks write into shared state only: they may arrive after this service is gone.
  struct Reply {
    bool waiting = true;
    std::string url;
  };
  auto reply = std::make_shared<Reply>();
  ContentUrlService::Current().GetContentDownloadUrl(
      std::string(CONTENT_KEY), false,
      [reply](const std::string& url) {
        reply->url = url;
        reply->waiting = false;
      },
      [reply](const std::string& message) {
        engine::Debug::LogError("Error getting Content Url: " + message);
        reply->waiting = false;
      });
  while (reply->waiting) co_await engine::NextFrame{};
  if (reply->url.empty()) co_return;

  const std::string key(CONTENT_KEY);
  const std::string address = engine::RebuildDownloadAddress(reply->url);
  engine::Debug::Log("Downloading <" + key + "> from <" + address + ">...");
  auto request = engine::WebRequest::Get(address);
  co_await *request;
  if (request->result() != engine::WebRequestResult::Success) {
    engine::Debug::LogError("Error downloading <" + key + "> from <" + address +
                            ">: " + request->error());
    co_return;
  }
  std::string body = request->text();
  engine::Debug::Log("<" + key + "> successfully downloaded (" + std::to_string(body.size()) +
                     " bytes)");
  try {
    SetData(std::make_shared<LocaleData>(ObjectXMLSerializer<LocaleData>::LoadString(body, key)));
  } catch (const std::exception& e) {
    // A broken download never replaces a readable document.
    engine::Debug::LogError(std::string("Error reading <") + key + ">: " + e.what());
  }
}

void LocaleManager::AssignData() {
  if (!Data()) {
    engine::Debug::LogError("[Locale] No localisation document: texts cannot be served",
                            gameObject());
    return;
  }
  ChooseCulture();
  for (const TextGroupData& group : Data()->TextGroups())
    for (const TextData& text : group.Texts()) {
      std::string key = group.Id() + "_" + text.Id();
      if (texts_.find(key) != texts_.end()) continue;
      text.Texts()->SetContext(this);
      texts_.emplace(std::move(key), text.Texts());
    }
  if (!engine::Application::isPlaying()) return;
  LoadCompleted();
  RaiseCultureChanged();
}

void LocaleManager::Unload() {
  DataLoader::Unload();
  texts_.clear();
}

// [SECTION] Cultures

void LocaleManager::ChooseCulture() {
  if (forcedCulture != AVAILABLE_CULTURES::DEFAULT) {
    SelectByValue(static_cast<int>(forcedCulture));
    return;
  }
  if (engine::PlayerPrefs::HasKey(SAVED_CULTURE)) {
    SelectByValue(engine::PlayerPrefs::GetInt(SAVED_CULTURE));
    return;
  }
  SelectFromDeviceLanguage();
}

void LocaleManager::SelectByValue(int value) {
  switch (static_cast<AVAILABLE_CULTURES>(value)) {
    case AVAILABLE_CULTURES::ENGLISH:
      SelectByName("en-US");
      return;
    case AVAILABLE_CULTURES::SPANISH:
      SelectByName("es-ES");
      return;
    case AVAILABLE_CULTURES::DEFAULT:
      SelectFromDeviceLanguage();
      return;
  }
  engine::Debug::LogWarning("[Locale] Unknown stored culture " + std::to_string(value) +
                            ": the culture stays as it is");
}

void LocaleManager::SelectByName(std::string_view name) {
  for (const CultureData& c : Data()->AvailableCultures())
    if (c.Name() == name) {
      SetCurrent(&c);
      return;
    }
  SetCurrent(nullptr);
}

void LocaleManager::SelectFromDeviceLanguage() {
  const bool spanish = engine::Application::systemLanguage() == "Spanish";
  engine::PlayerPrefs::SetInt(
      SAVED_CULTURE,
      static_cast<int>(spanish ? AVAILABLE_CULTURES::SPANISH : AVAILABLE_CULTURES::ENGLISH));
  SelectByName(spanish ? "es-ES" : "en-US");
}

void LocaleManager::SetCurrent(const CultureData* entry) {
  // Only the texts follow the player's language: parsing, formatting and letter case elsewhere
  // keep the process's own culture.
  Data()->SetCurrentCulture(entry);
}

void LocaleManager::RaiseCultureChanged() {
  if (const CultureInfo* culture = CurrentCulture())
    OnCultureChanged.Raise(this, *culture);
  else
    engine::Debug::LogError("[Locale] The localisation document lacks the chosen culture",
                            gameObject());
}

const CultureInfo* LocaleManager::CurrentCulture() const {
  return Data() ? CultureOf(Data()->CurrentCulture()) : nullptr;
}

void LocaleManager::SetCurrentCulture(const CultureInfo& culture) {
  if (Data())
    for (const CultureData& c : Data()->AvailableCultures())
      if (c.Name() == culture.Name()) {
        SetCurrent(&c);
        RaiseCultureChanged();
        return;
      }
  engine::Debug::LogError("Culture '" + DisplayName(culture) + "' not found in available cultures",
                          gameObject());
}

int LocaleManager::CurrentCultureIndex() const {
  if (!Data()) return 0;
  const auto& all = Data()->AvailableCultures();
  const CultureData* current = Data()->CurrentCulture();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (current && all[i].Name() == current->Name()) return static_cast<int>(i);
  return static_cast<int>(all.size());
}

void LocaleManager::SetCurrentCultureIndex(int index) {
  if (Data() && index >= 0 && index < static_cast<int>(Data()->AvailableCultures().size())) {
    SetCurrent(&Data()->AvailableCultures()[static_cast<std::size_t>(index)]);
    RaiseCultureChanged();
    return;
  }
  engine::Debug::LogError(
      "Culture index '" + std::to_string(index) + "' not found in available cultures",
      gameObject());
}

std::vector<CultureInfo> LocaleManager::AvailableCultures() const {
  std::vector<CultureInfo> out;
  if (!Data()) return out;
  for (const CultureData& c : Data()->AvailableCultures())
    if (const CultureInfo* culture = CultureOf(&c)) out.push_back(*culture);
  return out;
}

const CultureInfo* LocaleManager::DefaultCulture() const {
  return Data() ? CultureOf(&Data()->DefaultCulture()) : nullptr;
}

// [SECTION] Texts

std::shared_ptr<I18nString> LocaleManager::GetText(std::string_view id) const {
  auto it = texts_.find(id);
  if (it != texts_.end()) return it->second;
  engine::Debug::LogError("Text with ID: '" + std::string(id) + "' not found.", gameObject());
  return nullptr;
}

std::shared_ptr<I18nString> LocaleManager::GetText(std::string_view groupId,
                                                   std::string_view textId) const {
  if (const TextGroupData* group = GetGroup(groupId))
    if (const TextData* text = (*group)[textId]) return text->Texts();
  engine::Debug::LogError(
      "Text with ID: '" + std::string(groupId) + "_" + std::string(textId) + "' not found.",
      gameObject());
  return nullptr;
}

std::optional<std::string> LocaleManager::GetText(std::string_view id,
                                                  const CultureInfo& culture) const {
  auto s = GetText(id);
  const std::string* text = s ? s->Get(culture) : nullptr;
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::optional<std::string> LocaleManager::GetText(std::string_view groupId, std::string_view textId,
                                                  const CultureInfo& culture) const {
  auto s = GetText(groupId, textId);
  const std::string* text = s ? s->Get(culture) : nullptr;
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::string LocaleManager::GetTextAndFormat(std::string_view id,
                                            const std::vector<std::string>& args) const {
  const CultureInfo* culture = CurrentCulture();
  if (!culture) return {};
  return GetTextAndFormat(id, *culture, args);
}

std::string LocaleManager::GetTextAndFormat(std::string_view id, const CultureInfo& culture,
                                            const std::vector<std::string>& args) const {
  auto text = GetText(id, culture);
  return text ? StringExtensions::FormatWith(*text, args) : std::string();
}

std::string LocaleManager::GetTextAndFormat(std::string_view groupId, std::string_view textId,
                                            const std::vector<std::string>& args) const {
  const CultureInfo* culture = CurrentCulture();
  if (!culture) return {};
  return GetTextAndFormat(groupId, textId, *culture, args);
}

std::string LocaleManager::GetTextAndFormat(std::string_view groupId, std::string_view textId,
                                            const CultureInfo& culture,
                                            const std::vector<std::string>& args) const {
  auto text = GetText(groupId, textId, culture);
  return text ? StringExtensions::FormatWith(*text, args) : std::string();
}

const TextGroupData* LocaleManager::GetGroup(std::string_view id) const {
  return Data() ? Data()->GetGroup(id) : nullptr;
}

bool LocaleManager::ContainsText(std::string_view groupId, std::string_view textId) const {
  return ContainsText(std::string(groupId) + "_" + std::string(textId));
}

bool LocaleManager::ContainsText(std::string_view id) const {
  return texts_.find(id) != texts_.end();
}

void LocaleManager::AddText(std::string_view groupId, std::string_view textId,
                            std::shared_ptr<I18nString> value) {
  AddText(std::string(groupId) + "_" + std::string(textId), std::move(value));
}

void LocaleManager::AddText(std::string key, std::shared_ptr<I18nString> value) {
  assert(!ContainsText(key) && "AddText: test ContainsText first");
  if (!value) return;
  value->SetContext(this);
  texts_.emplace(std::move(key), std::move(value));
}

// [SECTION] Addresses

}  // namespace game
