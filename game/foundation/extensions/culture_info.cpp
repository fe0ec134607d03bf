#include "game/foundation/extensions/culture_info.h"

#include <cstring>

namespace game {
namespace {

bool InList(const char* const* list, const char* code) {
  for (; list && *list; ++list) {
    if (std::strcmp(*list, code) == 0) return true;
  }
  return false;
}

CultureInfo& Current() {
  static CultureInfo current = CultureInfo::InvariantCulture();
  return current;
}

}  // namespace

CultureInfo CultureInfo::GetCultureInfo(std::string_view name) {
  if (name.empty()) return InvariantCulture();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(std::string(name), status);
  // ICU accepts any well-formed tag and falls back to root data: insist on a known language
  // and, when given, a known region, as a culture lookup would.
  if (U_FAILURE(status) || locale.isBogus() || *locale.getLanguage() == '\0' ||
      !InList(icu::Locale::getISOLanguages(), locale.getLanguage()) ||
      (*locale.getCountry() != '\0' &&
       !InList(icu::Locale::getISOCountries(), locale.getCountry()))) {
    throw CultureNotFoundError("Culture is not supported. (Parameter 'name') " + std::string(name) +
                               " is an invalid culture identifier.");
  }
  status = U_ZERO_ERROR;
  return CultureInfo(locale.toLanguageTag<std::string>(status), locale);
}

const CultureInfo& CultureInfo::InvariantCulture() {
  static const CultureInfo invariant(std::string(), icu::Locale::getRoot());
  return invariant;
}

const CultureInfo& CultureInfo::CurrentCulture() {
  return Current();
}

void CultureInfo::SetCurrentCulture(const CultureInfo& culture) {
  Current() = culture;
}

}  // namespace game
