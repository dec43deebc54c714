/*
 * Chooses a translation from the locale variables and keeps the one in use behind a single pointer
 * shared by the whole program. chooseLanguage only works out a code and switches nothing; the code
 * takes effect once handed to setTextLanguage. TextLanguageScope makes that switch for a block and
 * sets the earlier code again when it ends.
 */
#include "resources/language.h"

#include <cstdlib>
#include <vector>

#include "resources/translations.h"

namespace {

// Null means the calculator's own texts; otherwise it points into what translations() yields,
// which must stay in place.
const Translation* active = nullptr;

const Translation* translationFor(std::string_view language) {
  for (const Translation& t : translations())
    if (language == t.language && t.count > 0) return &t;
  return nullptr;
}

bool isPlainLocale(std::string_view locale) {
  return locale == "C" || locale == "POSIX" || locale.starts_with("C.") || locale.starts_with("C@");
}

// "en_US.UTF-8@euro" -> "en_US" and "en"; "pt_BR" tried as such counts as the calculator's own.
std::vector<std::string> namesToTry(std::string_view name) {
  name = name.substr(0, name.find_first_of(".@"));
  std::vector<std::string> names;
  if (name.empty()) return names;
  names.emplace_back(name);
  if (const auto cut = name.find('_'); cut != std::string_view::npos) names.emplace_back(name.substr(0, cut));
  return names;
}

}  // namespace

std::string chooseLanguage(const std::function<const char*(const char*)>& environment) {
  std::string_view locale;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = environment(variable);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  // Tested before LANGUAGE is read, so a C locale with LANGUAGE=en still gives "".
  if (locale.empty() || isPlainLocale(locale)) return {};
  const char* preferred = environment("LANGUAGE");
  std::string_view list = preferred && *preferred ? std::string_view(preferred) : locale;
  while (!list.empty()) {
    const auto colon = list.find(':');
    for (const std::string& name : namesToTry(list.substr(0, colon))) {
      // Portuguese ends the search: with LANGUAGE=pt:en the result is "" and en is not tried.
      if (name == "pt" || name.starts_with("pt_")) return {};
      if (translationFor(name)) return name;
    }
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  return {};
}

std::string languageOfEnvironment() {
  return chooseLanguage([](const char* name) { return std::getenv(name); });
}

bool setTextLanguage(std::string_view language) {
  active = translationFor(language);
  return active || language.empty();
}

std::string_view textLanguage() { return active ? active->language : ""; }

const Translation* activeTranslation() { return active; }

// The code is copied into previous_ before the body switches languages.
TextLanguageScope::TextLanguageScope(std::string_view language) : previous_(textLanguage()) {
  setTextLanguage(language);
}

TextLanguageScope::~TextLanguageScope() { setTextLanguage(previous_); }
