#include "platform/user_conventions.h"

#include <QLocale>
#include <QStringList>
#include <cstring>

#include "resources/gui/ui_text.h"
#include "storage/ini_file.h"

namespace {

// One character for the engine: ASCII as it is; the no-break spaces some locales group with
// become a plain space; anything else is not representable.
bool asEngineChar(QChar q, char& out) {
  const char16_t c = q.unicode();
  if (c == 0x00A0 || c == 0x202F) {
    out = ' ';
    return true;
  }
  if (c < 0x20 || c > 0x7E) return false;
  out = static_cast<char>(c);
  return true;
}

// A separator numbers can be read back with: one character, neither a digit, a sign nor an
// exponent letter (sThousand=1 would turn 1234567.5 into 1123415675, sDecimal=E would read 1E+20
// as 1.+20); a decimal separator is no blank either, since blanks are dropped when a number is read.
bool asSeparator(const QString& text, char& out, bool decimal) {
  if (text.size() != 1 || !asEngineChar(text.at(0), out)) return false;
  if (decimal && out == ' ') return false;
  return !(out >= '0' && out <= '9') && out != '+' && out != '-' && out != 'E' && out != 'e';
}

// A currency sign the paste can drop whole: a few printable characters, no digit, no sign.
bool isCurrency(const QString& text) {
  if (text.isEmpty() || text.size() > 8) return false;
  for (QChar c : text)
    if (c.isDigit() || c == u'+' || c == u'-' || !c.isPrint()) return false;
  return true;
}

struct Separator {
  char c;
  bool fromIntl;
};

char localeSeparator(const QString& fromLocale, char current, bool decimal) {
  char c;
  return asSeparator(fromLocale, c, decimal) ? c : current;
}

Separator pickSeparator(const IniFile& ini, const char* key, const QString& fromLocale, char current,
                        QStringList& refused) {
  const bool decimal = std::strcmp(key, "sDecimal") == 0;
  if (auto v = ini.find("intl", key)) {
    const QString text = QString::fromStdString(*v);
    char c;
    if (asSeparator(text, c, decimal)) return {c, true};
    refused << QStringLiteral("%1=\"%2\"").arg(QLatin1String(key), text);
  }
  return {localeSeparator(fromLocale, current, decimal), false};
}

}  // namespace

NumberConventions readNumberConventions(const QString& settingsFile, const NumberConventions& current) {
  IniFile ini(settingsFile.toStdString());
  ini.load();
  const QLocale locale;
  QStringList refused;
  Separator thousands = pickSeparator(ini, "sThousand", locale.groupSeparator(), current.thousands, refused);
  Separator decimal = pickSeparator(ini, "sDecimal", locale.decimalPoint(), current.decimal, refused);
  if (thousands.c == decimal.c) {
    // One character for both reads 1.234.567,50 back as 12345675: what [intl] set gives way.
    refused << QStringLiteral("sThousand and sDecimal both \"%1\"").arg(QLatin1Char(thousands.c));
    if (thousands.fromIntl) thousands.c = localeSeparator(locale.groupSeparator(), current.thousands, false);
    if (decimal.fromIntl) decimal.c = localeSeparator(locale.decimalPoint(), current.decimal, true);
    if (thousands.c == decimal.c) thousands.c = current.thousands, decimal.c = current.decimal;
  }

  NumberConventions n{thousands.c, decimal.c, current.currency, {}};
  const QString localeCurrency = locale.currencySymbol(QLocale::CurrencySymbol);
  if (isCurrency(localeCurrency)) n.currency = localeCurrency.toStdString();
  if (auto v = ini.find("intl", "sCurrency")) {
    const QString text = QString::fromStdString(*v);
    if (isCurrency(text))
      n.currency = text.toStdString();
    else
      refused << QStringLiteral("sCurrency=\"%1\"").arg(text);
  }

  if (!refused.isEmpty())
    n.problem = uiText(textId(11044), {settingsFile.toStdString(), refused.join(QStringLiteral(", ")).toStdString(),
                                       std::string(1, n.thousands), std::string(1, n.decimal), n.currency});
  return n;
}
