#pragma once

#include <QString>

// The user's number conventions: thousands separator, decimal separator, currency symbol, one
// character each, as the engine's formatter keeps them.
struct NumberConventions {
  char thousands = ',';
  char decimal = '.';
  char currency = '$';
};

// The conventions of the user's locale, with the keys sThousand, sDecimal and sCurrency of the
// [intl] section of the settings file taking precedence. A convention that cannot be held in
// one character keeps the value of current.
NumberConventions readNumberConventions(const QString& settingsFile, const NumberConventions& current);
