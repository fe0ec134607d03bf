#pragma once
// One text in every culture: a list of (culture name, translation) pairs.
//
// XML form: one element per translation, named by its culture, holding the text as CDATA:
//   <name><en-US><![CDATA[Fire Egg]]></en-US><es-ES><![CDATA[Huevo de fuego]]></es-ES></name>
// Reading takes every child element as a translation (locale = its local name, text = its whole
// text content); blank runs between the elements are not text. Locale lookups ignore case.
//
// I18nString is bound to the localisation service that indexes it and converts to the
// translation of that service's current culture; unbound (or once the service is gone) it
// converts to the empty text with a warning.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/ref.h"

namespace game {

class LocaleManager;
class CultureInfo;
class CultureData;

struct TextItemData {
  std::string locale;
  std::string text;
  TextItemData() = default;
  TextItemData(std::string l, std::string t) : locale(std::move(l)), text(std::move(t)) {}
  const std::string& Locale() const { return locale; }
  const std::string& Text() const { return text; }
  bool operator==(const TextItemData&) const = default;
};

class I18nBaseString {
 public:
  I18nBaseString() = default;
  // One empty translation per culture.
  explicit I18nBaseString(const std::vector<CultureData>& cultures);
  explicit I18nBaseString(const std::vector<CultureInfo>& cultures);
  virtual ~I18nBaseString() = default;

  std::vector<TextItemData>& TranslatedStrings() { return translatedStrings_; }
  const std::vector<TextItemData>& TranslatedStrings() const { return translatedStrings_; }

  // The text of the translation at `index` (none outside the list).
  const std::string* operator[](std::size_t index) const;
  // The first translation whose locale equals `locale` without regard to case, or none.
  const std::string* Get(std::string_view locale) const;
  const std::string* Get(const CultureInfo& culture) const;
  // Sets the first such translation, or appends one with `locale` as given.
  void Set(std::string_view locale, std::string text);
  void Set(const CultureInfo& culture, std::string text);
  void AddString(std::string locale, std::string text);

  // From the element that carries the string; a self-closing element has no translations.
  void ReadXml(const pugi::xml_node& element);
  // From markup text: the translations' elements, as written inside the carrying element.
  // Throws XmlError on malformed markup.
  void ReadXml(std::string_view markup);
  void WriteXml(pugi::xml_node& element) const;

  bool operator==(const I18nBaseString& other) const {
    return translatedStrings_ == other.translatedStrings_;
  }

 private:
  std::vector<TextItemData> translatedStrings_;
};

class I18nString : public I18nBaseString {
 public:
  using I18nBaseString::I18nBaseString;

  void SetContext(const LocaleManager* context);
  bool HasContext() const;
  // The translation in the bound service's current culture; empty (no translation, or unbound
  // with a warning) otherwise.
  std::string ToString() const;
  operator std::string() const { return ToString(); }  // NOLINT: a text converts to its text

 private:
  engine::RefBase context_;
};

}  // namespace game
