#pragma once

#include <functional>
#include <string>
#include <string_view>

// The language of the texts. The calculator's own is Brazilian Portuguese (the string table as
// written, the language code ""); a translation is chosen by its code ("en").

// The translation the user's locale asks for, as gettext chooses a catalog: the first of
// LC_ALL, LC_MESSAGES and LANG that is set names the locale; the C or POSIX locale (or none) keeps
// the calculator's own texts; otherwise LANGUAGE, when set, lists the languages by preference, and
// else the locale's own language counts. Each name is tried whole (ll_CC) and by its language (ll);
// Portuguese stands for the calculator's own texts. "" when no translation is asked for or there.
std::string chooseLanguage(const std::function<const char*(const char*)>& environment);
std::string languageOfEnvironment();

// The texts loadText gives from now on: a translation's code, or "" for the calculator's own.
// False (and the calculator's own texts) for a language without a translation.
bool setTextLanguage(std::string_view language);
std::string_view textLanguage();

// While it lives, the texts are in another language (tarvik-cli's messages in the user's
// language, around a calculator that keeps its own).
class TextLanguageScope {
 public:
  explicit TextLanguageScope(std::string_view language);
  ~TextLanguageScope();
  TextLanguageScope(const TextLanguageScope&) = delete;
  TextLanguageScope& operator=(const TextLanguageScope&) = delete;

 private:
  std::string previous_;
};
