#pragma once
// The cultures texts are parsed, formatted and case-mapped in: "en-US", "es-ES" and the
// invariant culture (ICU's root locale; name ""). The current culture starts as the invariant
// one and is switched by the localisation service; it is one process-wide setting read on the
// main thread, like the culture of the platform the game was designed for.
#include <stdexcept>
#include <string>
#include <string_view>

#include <unicode/locid.h>

namespace game {

// A culture name the ICU data does not know.
class CultureNotFoundError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class CultureInfo {
 public:
  // Throws CultureNotFoundError for a name that is no known language (and region).
  static CultureInfo GetCultureInfo(std::string_view name);
  static const CultureInfo& InvariantCulture();
  static const CultureInfo& CurrentCulture();
  static void SetCurrentCulture(const CultureInfo& culture);

  // BCP 47 name ("en-US"), empty for the invariant culture.
  const std::string& Name() const { return name_; }
  bool IsInvariant() const { return name_.empty(); }
  const icu::Locale& Locale() const { return locale_; }

  bool operator==(const CultureInfo& other) const { return name_ == other.name_; }

 private:
  CultureInfo(std::string name, icu::Locale locale)
      : name_(std::move(name)), locale_(std::move(locale)) {}

  std::string name_;
  icu::Locale locale_;
};

}  // namespace game
