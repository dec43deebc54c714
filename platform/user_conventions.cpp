#include "platform/user_conventions.h"

#include <QLocale>

#include "dialogs/ini_file.h"

namespace {

// One character for the engine: ASCII as it is; the no-break spaces some locales group with
// become a plain space; anything else is not representable.
bool asEngineChar(const QString& text, char& out) {
  if (text.isEmpty()) return false;
  const char16_t c = text.at(0).unicode();
  if (c == 0x00A0 || c == 0x202F) {
    out = ' ';
    return true;
  }
  if (c < 0x20 || c > 0x7E) return false;
  out = static_cast<char>(c);
  return true;
}

// Of a currency symbol of several characters, the sign among them ("R$" gives "$").
QString currencyChar(const QString& symbol) {
  for (qsizetype i = symbol.size() - 1; i >= 0; --i)
    if (!symbol.at(i).isLetterOrNumber() && symbol.at(i).unicode() < 0x7F) return symbol.mid(i, 1);
  return symbol.left(1);
}

char pick(const IniFile& ini, const char* key, const QString& fromLocale, char current) {
  char c = current;
  if (auto v = ini.find("intl", key)) {
    if (asEngineChar(QString::fromStdString(*v), c)) return c;
    return current;
  }
  return asEngineChar(fromLocale, c) ? c : current;
}

}  // namespace

NumberConventions readNumberConventions(const QString& settingsFile, const NumberConventions& current) {
  IniFile ini(settingsFile.toStdString());
  ini.load();
  const QLocale locale;
  NumberConventions n;
  n.thousands = pick(ini, "sThousand", locale.groupSeparator(), current.thousands);
  n.decimal = pick(ini, "sDecimal", locale.decimalPoint(), current.decimal);
  n.currency = pick(ini, "sCurrency", currencyChar(locale.currencySymbol(QLocale::CurrencySymbol)), current.currency);
  return n;
}
