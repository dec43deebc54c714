#include "window/fitted_fonts.h"

#include <QStringList>
#include <QUrl>
#include <array>

namespace {

// The form of the text; a program that writes another form starts without the old one's fitting.
const QString form = QStringLiteral("1");

constexpr int maxPixelSize = 4096;
constexpr qsizetype maxFamily = 200;

// The five flags, in the order of the text (pointers to const for a const FaceFonts).
template <class Fonts>
auto flagsOf(Fonts& f) {
  return std::array{&f.symbolIsSymbol, &f.symbolCaptionIsSymbol, &f.symbolFontOk, &f.symbolUnicode,
                    &f.symbolCaptionUnicode};
}

// A face name in the text, where ';' and ',' separate the fields, and back.
QString faceText(const QString& face) { return QString::fromLatin1(QUrl::toPercentEncoding(face)); }
QString faceOfText(const QString& text) { return QUrl::fromPercentEncoding(text.toLatin1()); }

// A font as the fitting makes one: a family, a pixel size, a strategy, and a weight only when
// the fitting set one (an unset weight follows the widget's, as the fitted font's does).
QString fontText(const QFont& font) {
  const bool weightSet = font.resolveMask() & QFont::WeightResolved;
  return faceText(font.family()) + QLatin1Char(',') + QString::number(font.pixelSize()) + QLatin1Char(',') +
         QString::number(weightSet ? int(font.weight()) : -1) + QLatin1Char(',') +
         QString::number(int(font.styleStrategy()));
}

std::optional<QFont> parseFont(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 4) return std::nullopt;
  bool sizeOk = false, weightOk = false, strategyOk = false;
  const QString family = faceOfText(parts[0]);
  const int pixelSize = parts[1].toInt(&sizeOk), weight = parts[2].toInt(&weightOk),
            strategy = parts[3].toInt(&strategyOk);
  if (!sizeOk || !weightOk || !strategyOk || family.isEmpty() || family.size() > maxFamily || pixelSize < 1 ||
      pixelSize > maxPixelSize || (weight != -1 && (weight < 1 || weight > 1000)) || strategy < 0 || strategy > 0xFFFF)
    return std::nullopt;
  QFont font(family);
  if (weight != -1) font.setWeight(static_cast<QFont::Weight>(weight));
  font.setStyleStrategy(static_cast<QFont::StyleStrategy>(strategy));
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace

QString fittedFontsText(const FittedFonts& fitted) {
  QStringList parts{form, fitted.madeFrom, faceText(fitted.faceInUse), faceText(fitted.symbolFace)};
  QString flags;
  for (const bool* flag : flagsOf(fitted.fonts)) flags += *flag ? QLatin1Char('1') : QLatin1Char('0');
  parts << flags;
  for (const QFont* font : fitted.fonts.all()) parts << fontText(*font);
  return parts.join(QLatin1Char(';'));
}

std::optional<FittedFonts> parseFittedFonts(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(';'));
  FittedFonts fitted;
  const std::array<QFont*, 7> fonts = fitted.fonts.all();
  const auto flags = flagsOf(fitted.fonts);
  if (parts.size() != 5 + qsizetype(fonts.size()) || parts[0] != form || parts[1].size() != 32 ||
      parts[4].size() != qsizetype(flags.size()))
    return std::nullopt;
  fitted.madeFrom = parts[1];
  fitted.faceInUse = faceOfText(parts[2]);
  fitted.symbolFace = faceOfText(parts[3]);
  if (fitted.faceInUse.isEmpty() || fitted.symbolFace.isEmpty() || fitted.faceInUse.size() > maxFamily ||
      fitted.symbolFace.size() > maxFamily)
    return std::nullopt;
  for (std::size_t i = 0; i < flags.size(); ++i) {
    const QChar c = parts[4][qsizetype(i)];
    if (c != QLatin1Char('0') && c != QLatin1Char('1')) return std::nullopt;
    *flags[i] = c == QLatin1Char('1');
  }
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    const std::optional<QFont> font = parseFont(parts[5 + qsizetype(i)]);
    if (!font) return std::nullopt;
    *fonts[i] = *font;
  }
  return fitted;
}
