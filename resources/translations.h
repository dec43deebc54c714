#pragma once

#include <cstddef>
#include <span>

#include "resources/strings.h"

// One language's translations of the string table: {number, text} sorted by number. The build
// makes them from po/LANG.po (scripts/translations.py table); a text a language lacks is shown as
// the calculator's own.
struct Translation {
  const char* language;  // as the PO file is named: "en", "pt_BR", "de"
  const strings_detail::StringEntry* texts;
  std::size_t count;
};

std::span<const Translation> translations();

// The translation loadText gives (setTextLanguage), or nullptr for the calculator's own texts.
const Translation* activeTranslation();
