// The language of the texts: chosen from the locale's variables as gettext chooses its catalog,
// and what loadText gives once chosen.

#include "resources/language.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/menu.h"
#include "resources/strings.h"
#include "resources/translations.h"

namespace {

std::string chosen(const std::map<std::string, std::string>& variables) {
  return chooseLanguage([&](const char* name) -> const char* {
    const auto it = variables.find(name);
    return it == variables.end() ? nullptr : it->second.c_str();
  });
}

TEST(Language, ChosenAsGettextChoosesItsCatalog) {
  struct Case {
    std::map<std::string, std::string> variables;
    const char* language;
  };
  const Case cases[] = {
      {{}, ""},                                                         // no locale: the C locale
      {{{"LANG", "en_US.UTF-8"}}, "en"},                                // by the language of ll_CC
      {{{"LANG", "en"}}, "en"},                                         //
      {{{"LANG", "en_GB.ISO-8859-1@euro"}}, "en"},                      // codeset and modifier ignored
      {{{"LANG", "pt_BR.UTF-8"}}, ""},                                  // the calculator's own
      {{{"LANG", "C.UTF-8"}}, ""},                                      //
      {{{"LANG", "de_DE.UTF-8"}}, ""},                                  // no translation: the own texts
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}}, ""},                  // LANGUAGE does not count in C
      {{{"LANG", "POSIX"}, {"LANGUAGE", "en"}}, ""},                    //
      {{{"LANG", "pt_BR.UTF-8"}, {"LANGUAGE", "en_US:pt_BR"}}, "en"},   // LANGUAGE before the locale
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "pt_BR:en"}}, ""},        // its first language there
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de:fr:en_AU"}}, "en"},   // the first one translated
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ""}}, "en"},              // an empty list is no list
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "pt_BR.UTF-8"}}, ""},  // LC_MESSAGES before LANG
      {{{"LC_MESSAGES", "C"}, {"LANG", "en_US.UTF-8"}}, ""},            //
      {{{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "pt_BR"}}, "en"},    // LC_ALL before all
      {{{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, "en"},                // an empty variable is not set
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& [name, value] : c.variables) shown += name + "=" + value + " ";
    EXPECT_EQ(chosen(c.variables), c.language) << shown;
  }
}

TEST(Language, TextsFollowTheLanguageChosen) {
  ASSERT_EQ(textLanguage(), "");
  {
    const TextLanguageScope english("en");
    EXPECT_EQ(textLanguage(), "en");
    EXPECT_EQ(loadText(15631), "Division by Zero");
    EXPECT_EQ(formatText(10103, {"a.fin", loadText(10005)}), "Cannot open: a.fin\nReason: Access denied");
    EXPECT_EQ(loadText(kMainMenu[0].title), "&File");
    EXPECT_EQ(menuItemText(2002), "&Paste\tCtrl+V");
    // What files, the clipboard and tarvik-cli's output carry stays, as do the key captions.
    EXPECT_EQ(loadText(31102), "Period\tCash Flow\r\n");
    EXPECT_EQ(loadText(7005), "Csv");
    EXPECT_EQ(loadText(13), "&PV");
    EXPECT_EQ(loadText(11001), "TARVIK");
    {
      const TextLanguageScope own("");
      EXPECT_EQ(loadText(15631), "Divisão por Zero");
    }
    EXPECT_EQ(loadText(15631), "Division by Zero");
  }
  EXPECT_EQ(loadText(15631), "Divisão por Zero");
  EXPECT_FALSE(setTextLanguage("xx"));
  EXPECT_EQ(textLanguage(), "");
  EXPECT_EQ(loadText(10005), "Acesso negado");
  EXPECT_TRUE(setTextLanguage(""));
}

// The letter after a single "&", lower case (ASCII letters; others as they are), or 0.
char accessKey(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    const char c = text[i + 1];
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  }
  return 0;
}

// In every language each menu title and each item of a popup has an access key of its own, so
// that Alt and a letter, then a letter, reach every command.
TEST(Language, MenuAccessKeysDifferInEveryLanguage) {
  std::vector<std::string> languages{""};
  for (const Translation& t : translations()) languages.emplace_back(t.language);
  for (const std::string& language : languages) {
    const TextLanguageScope scope(language);
    std::set<char> titles;
    for (const MenuPopup& popup : kMainMenu) {
      const std::string title = loadText(popup.title);
      const char key = accessKey(title);
      EXPECT_NE(key, 0) << language << ": " << title;
      EXPECT_TRUE(titles.insert(key).second) << language << ": " << title << " repeats its letter";
      std::set<char> items;
      for (const MenuItem& item : popup.items) {
        if (item.id == 0) continue;
        const std::string text = loadText(item.text);
        const char itemKey = accessKey(text);
        EXPECT_NE(itemKey, 0) << language << ": " << text;
        EXPECT_TRUE(items.insert(itemKey).second) << language << ": " << text << " repeats a letter of " << title;
      }
    }
  }
}

}  // namespace
