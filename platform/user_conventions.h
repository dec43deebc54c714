#pragma once

#include <QString>
#include <string>

// The user's number conventions: the thousands and decimal separators, one character each as
// the engine's formatter keeps them, and the currency sign whole ("R$").
struct NumberConventions {
  char thousands = ',';
  char decimal = '.';
  std::string currency = "$";
  // What was wrong with the [intl] section, empty when nothing was; the caller tells the user.
  QString problem;
};

// The conventions of the user's locale, with the keys sThousand, sDecimal and sCurrency of the
// [intl] section of the settings file taking precedence. A separator from [intl] counts only
// when it is one character, neither a digit, a sign nor E or e (nor a blank for the decimals),
// and differs from the other; otherwise the locale's stands. A convention that neither can give
// keeps the value of current.
NumberConventions readNumberConventions(const QString& settingsFile, const NumberConventions& current);
