/*
 * Stores one text per culture as an ordered list, and reads and writes it as XML. Lookup and
 * replacement both scan from the front, so the first entry for a locale wins. I18nString adds a
 * reference to the service, through which ToString finds the culture to look up.
 */
#include "game/data/i18n_string.h"

#include <strings.h>

#include "engine/core/debug.h"
#include "game/data/locale_data.h"
#include "game/data/locale_manager.h"
#include "game/data/xml_serializer.h"

namespace game {

namespace {
// Comparing sizes first keeps "en" from matching "en-US" and keeps strncasecmp within both views,
// which need not end in a null.
bool SameLocale(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}
// Drops a namespace prefix: "x:en-US" gives "en-US".
const char* LocalName(const char* name) {
  const char* colon = std::strchr(name, ':');
  return colon ? colon + 1 : name;
}
}  // namespace

I18nBaseString::I18nBaseString(const std::vector<CultureData>& cultures) {
  for (const auto& c : cultures) translatedStrings_.emplace_back(c.Name(), std::string());
}

I18nBaseString::I18nBaseString(const std::vector<CultureInfo>& cultures) {
  for (const auto& c : cultures) translatedStrings_.emplace_back(c.Name(), std::string());
}

// The pointer refers into the list, so appending a translation can invalidate it. The same holds
// for Get.
const std::string* I18nBaseString::operator[](std::size_t index) const {
  return index < translatedStrings_.size() ? &translatedStrings_[index].text : nullptr;
}

const std::string* I18nBaseString::Get(std::string_view locale) const {
  for (const auto& t : translatedStrings_)
    if (SameLocale(t.locale, locale)) return &t.text;
  return nullptr;
}

const std::string* I18nBaseString::Get(const CultureInfo& culture) const {
  return Get(culture.Name());
}

// Replacing keeps the locale spelling already stored: setting "EN-us" over "en-US" changes just
// the text.
void I18nBaseString::Set(std::string_view locale, std::string text) {
  for (auto& t : translatedStrings_)
    if (SameLocale(t.locale, locale)) {
      t.text = std::move(text);
      return;
    }
  translatedStrings_.emplace_back(std::string(locale), std::move(text));
}

void I18nBaseString::Set(const CultureInfo& culture, std::string text) {
  Set(culture.Name(), std::move(text));
}

// Appends without looking for an existing entry; a duplicate locale stays hidden from Get behind
// the first.
void I18nBaseString::AddString(std::string locale, std::string text) {
  translatedStrings_.emplace_back(std::move(locale), std::move(text));
}

// Adds to the translations already present instead of replacing them, and entries read before a
// throw remain.
void I18nBaseString::ReadXml(const pugi::xml_node& element) {
  for (pugi::xml_node child : element.children()) {
    if (child.type() == pugi::node_element) {
      translatedStrings_.emplace_back(LocalName(child.name()), xml::InnerText(child));
    } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      // Text straight inside the carrier is not a translation: the markup does not fit.
      throw XmlError(std::string("<") + element.name() + "> holds text outside a culture element");
    }
  }
}

void I18nBaseString::ReadXml(std::string_view markup) {
  pugi::xml_document doc;
  // An XML document needs a single root, while the markup may hold several sibling elements, so a
  // carrier is put around them.
  std::string wrapped = "<data>" + std::string(markup) + "</data>";
  xml_detail::Parse(doc, wrapped, "<localised text>");
  ReadXml(doc.document_element());
}

void I18nBaseString::WriteXml(pugi::xml_node& element) const {
  for (const auto& t : translatedStrings_) {
    pugi::xml_node e = element.append_child(t.locale.c_str());
    xml::SetCData(e, t.text);
  }
}

void I18nString::SetContext(const LocaleManager* context) {
  context_ = engine::RefBase(context);
}

bool I18nString::HasContext() const {
  return static_cast<bool>(context_);
}

std::string I18nString::ToString() const {
  // The downcast holds because SetContext is the one place that sets context_, and it accepts a
  // LocaleManager.
  const auto* service = static_cast<const LocaleManager*>(context_.GetObject());
  if (!service) {
    engine::Debug::LogWarning("You have to set a valid LocaleManager Context");
    return {};
  }
  const CultureInfo* culture = service->CurrentCulture();
  if (!culture) return {};
  const std::string* text = Get(culture->Name());
  return text ? *text : std::string();
}

}  // namespace game
