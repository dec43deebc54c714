#include "window/face_resources.h"

#include <QCryptographicHash>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <algorithm>

#include "engine/key_table.h"
#include "resources/gui/ui_text.h"
#include "window/font_probe.h"

namespace {

// Shrinks the character height by one until every text fits the width (or the height is 3). The
// texts are measured with the face made at probeHeight (the start height unless a font of that
// height is made anyway): the probe measures alike from any height.
QFont fitFont(const QString& family, int startHeight, const QStringList& texts, int width, int probeHeight = 0) {
  QFont f(family);
  f.setStyleStrategy(QFont::PreferQuality);
  const int start = std::max(std::abs(startHeight), 1);
  f.setPixelSize(probeHeight > 0 ? probeHeight : start);
  FontProbe probe(f);
  const int h = fitCharacterHeight(start, width, [&](int height) {
    int widest = 0;
    for (const QString& t : texts) widest = std::max(widest, probe.horizontalAdvance(height, t));
    return widest;
  });
  f.setPixelSize(h);
  return f;
}

// Narrows f one pixel size at a time until needed(height) is at most available: the height rules
// alone let the big key captions overflow their keys in a window much taller than wide.
void narrowToWidth(QFont& f, int available, const std::function<int(int)>& needed) {
  f.setPixelSize(fitCharacterHeight(f.pixelSize(), available, needed));
}

}  // namespace

FacePalette makePalette(int screenColours, int screenWidth) {
  FacePalette p;
  if (screenColours <= 2) {
    p.fColour = p.gColour = Qt::white;
    const QColor grey(128, 128, 128);
    p.faceBrush = QBrush(Qt::black);
    p.displayBrush = p.fKeyBrush = p.gKeyBrush = QBrush(Qt::white);
    p.displayLightBrush = p.fKeyLightBrush = p.gKeyLightBrush = QBrush(grey);
    p.displayDarkBrush = p.fKeyDarkBrush = p.gKeyDarkBrush = QBrush(Qt::black);
    return p;
  }
  const bool shades = screenWidth > 640 || screenColours >= 256;
  p.faceBrush = QBrush(QColor(127, 127, 127));
  p.fKeyBrush = QBrush(QColor(128, 128, 0));
  p.fKeyLightBrush = QBrush(QColor(255, 255, 0));
  p.fKeyDarkBrush = QBrush(shades ? QColor(64, 64, 0) : QColor(Qt::black));
  p.gKeyBrush = QBrush(QColor(0, 0, 128));
  p.gKeyLightBrush = QBrush(QColor(0, 0, 255));
  p.gKeyDarkBrush = QBrush(shades ? QColor(0, 0, 64) : QColor(Qt::black));
  p.displayBrush = QBrush(QColor(192, 192, 192));
  p.displayLightBrush = QBrush(QColor(255, 255, 255));
  p.displayDarkBrush = QBrush(shades ? QColor(64, 64, 64) : QColor(Qt::black));
  return p;
}

int fitCharacterHeight(int start, int available, const std::function<int(int)>& needed) {
  if (start <= 3) return start;
  const int atStart = needed(start);
  if (atStart <= available) return start;
  int h = std::clamp(static_cast<int>(static_cast<long long>(start) * std::max(available, 0) / std::max(atStart, 1)), 3,
                     start - 1);
  while (h > 3 && needed(h) > available) --h;
  while (h + 1 < start && needed(h + 1) <= available) ++h;
  return h;
}

int characterHeight(const QFont& font) { return font.pixelSize(); }

QString drawnKeyCaption(const QString& caption, const QFont& font) {
  QString t = caption;
  t.remove(QLatin1Char('&'));
  return characterHeight(font) < 8 ? t.toUpper() : t;
}

int inkWidth(const QFontMetrics& m, const QString& text) { return m.boundingRect(text).width(); }

int cellHeight(const QFont& font) { return QFontMetrics(font).height(); }

namespace {

// The cell of a face is a fixed proportion of its character height: measured once per realised
// face, from the first font of that face the face makes (or a probe).
QHash<QString, qreal>& cellPerPixel() {
  static QHash<QString, qreal> ratios;
  return ratios;
}

// The face a request (family, weight, strategy) is given does not depend on the size asked:
// known once any size of the request has been made, so no other size is made just to learn it.
QHash<QString, QString>& realisedFamilies() {
  static QHash<QString, QString> families;
  return families;
}

QString requestOf(const QFont& font) {
  return font.family() + QLatin1Char('/') + QString::number(font.weight()) + QLatin1Char('/') +
         QString::number(font.styleStrategy());
}

QString realisedFamily(const QFont& font) {
  QHash<QString, QString>& families = realisedFamilies();
  const QString request = requestOf(font);
  if (const auto known = families.constFind(request); known != families.cend()) return *known;
  // A face asked for by the name it was realised under is that face, whatever its weight or
  // strategy: only another name needs a font made to learn which face it stands for.
  const bool realisedName = std::find(families.cbegin(), families.cend(), font.family()) != families.cend();
  const QString family = realisedName ? font.family() : QFontInfo(font).family();
  families.insert(request, family);
  return family;
}

void rememberCellRatio(const QFont& font) {
  if (font.pixelSize() > 0)
    cellPerPixel().insert(realisedFamily(font), QFontMetricsF(font).height() / font.pixelSize());
}

}  // namespace

QFont fontWithCellHeight(const QString& family, int cell, int weight, QFont::StyleStrategy strategy) {
  QFont f(family);
  f.setWeight(static_cast<QFont::Weight>(weight));
  f.setStyleStrategy(strategy);
  const int probeSize = std::max(cell, 8);
  f.setPixelSize(probeSize);
  const QString realised = realisedFamily(f);
  if (!cellPerPixel().contains(realised)) rememberCellRatio(f);
  f.setPixelSize(std::max(1, static_cast<int>(cell / cellPerPixel().value(realised, 1.0))));
  return f;
}

bool canDraw(const QFont& font, const QString& chars) {
  const QFontMetrics own(font);
  const QFontMetrics fallback{QFont()};
  for (QChar c : chars)
    if (!own.inFont(c) && !fallback.inFont(c)) return false;
  return true;
}

namespace {

// A face of the symbol set draws its own codes; looking for fallback faces would only cost.
constexpr auto withoutFallbacks = QFont::StyleStrategy(QFont::PreferQuality | QFont::NoFontMerging);

// Whether a face asked for by that name may be of the symbol set: a family of the font database
// tells; another name (an alias, a face that is missing) may stand for any face.
bool mayBeOfSymbolSet(const QString& family) {
  const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
  return systems.isEmpty() || systems.contains(QFontDatabase::Symbol);
}

bool realisedAs(const QFont& font, const QString& requestedFace) {
  return QFontInfo(font).family().toUpper().contains(requestedFace.toUpper());
}

// What symbolSupport says of merging, asked first of alone, the same font without fallback faces
// (as a face of the symbol set is drawn): a face whose own outlines hold every code passes with
// fallback faces too, so merging is made and asked only when it may say otherwise.
SymbolSupport symbolSupportAloneFirst(const QFont& merging, const QFont& alone, const QString& requestedFace,
                                      const QString& codes) {
  if (symbolSupport(alone, requestedFace, codes) == SymbolSupport::SymbolCodes) return SymbolSupport::SymbolCodes;
  return realisedAs(alone, requestedFace) ? symbolSupport(merging, requestedFace, codes) : SymbolSupport::None;
}

}  // namespace

SymbolSupport symbolSupport(const QFont& font, const QString& requestedFace, const QString& codes) {
  if (!realisedAs(font, requestedFace)) return SymbolSupport::None;
  const QString realised = QFontInfo(font).family();
  if (QFontDatabase::writingSystems(realised).contains(QFontDatabase::Symbol)) {
    const QFontMetrics m(font);
    for (QChar c : codes)
      if (!m.inFont(c)) return SymbolSupport::None;
    return SymbolSupport::SymbolCodes;
  }
  return canDraw(font, symbolText(codes)) ? SymbolSupport::Unicode : SymbolSupport::None;
}

QString FaceFonts::symbolKeyText(const QString& codes) const { return symbolUnicode ? symbolText(codes) : codes; }

QString FaceFonts::symbolCaptionText(const QString& codes) const {
  return symbolCaptionUnicode ? symbolText(codes) : codes;
}

QString symbolText(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    switch (c.unicode()) {
      case 'S': out += QChar(0x03A3); break;
      case 'D': out += QChar(0x0394); break;
      case 0xAF: out += QChar(0x2193); break;
      case 0xD6: out += QChar(0x221A); break;
      case '-': out += QChar(0x2212); break;
      default: out += c;
    }
  }
  return out;
}

void FaceResources::create() {
  palette_ = makePalette(screenColours_, screenWidth_);
  // The layout before the first paint has made the fonts from what the face measures now already.
  if (!fontsCurrent()) makeFonts();
  fontsDue_ = false;
  gdiReady_ = true;
}

void FaceResources::free() {
  palette_ = FacePalette{};
  fonts_ = FaceFonts{};
  fontsMadeFrom_.reset();
  gdiReady_ = fontsDue_ = false;
}

bool FaceResources::fontsCurrent() const {
  if (!fontsMadeFrom_ || fontsMadeFrom_->faceRequested != faceRequested ||
      fontsMadeFrom_->inputs != client_->fontInputs())
    return false;
  // The fonts leave symbolFace at the face they realised. An accepted symbol face asked for by
  // that name is the same face again; after a fallback it is the text face, which the next fitting
  // tries as a symbol face of its own, so then only the name first asked for is current.
  return symbolFace == fontsMadeFrom_->symbolFaceAsked ||
         (symbolFace == fontsMadeFrom_->symbolFaceRealised && fonts_.symbolIsSymbol);
}

QString fittingDigest(const FontInputs& in, const QString& faceRequested, const QString& symbolFace) {
  QStringList parts{QStringLiteral(TARVIK_VERSION), QString::fromLatin1(qVersion()), faceRequested, symbolFace};
  for (const QSize& s : {in.captionLabel, in.key}) parts << QString::number(s.width()) << QString::number(s.height());
  for (const QStringList* texts : {&in.captionTexts, &in.keyTexts, &in.drawnKeyCaptions})
    parts << QString::number(texts->size()) << *texts;
  // Every part with its length, so that no two lists of parts give the same bytes.
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const QString& p : parts) {
    hash.addData(QByteArray::number(p.size()) + ':');
    hash.addData(p.toUtf8());
  }
  return QString::fromLatin1(hash.result().toHex().left(32));
}

namespace {

// No font of a fitting is larger than the key or caption it is made for (a record of the settings
// file edited by hand may say anything a digest lets through).
bool plausible(const FittedFonts& fitting, const FontInputs& in) {
  const int largest = 2 * std::max({in.key.height(), in.captionLabel.height(), 1}) + 8;
  for (const QFont* font : fitting.fonts.all())
    if (font->pixelSize() > largest) return false;
  return true;
}

// The captions that follow from which symbol fonts were accepted.
FontOutcome outcomeOf(const FaceFonts& f) {
  FontOutcome outcome;
  outcome.sigmaPlusKey = uiText(f.symbolIsSymbol ? key::sigmaPlus : caption::sumPlus);
  const bool symbols = f.symbolCaptionIsSymbol;
  outcome.clearStatCaption = uiText(symbols ? caption::clearStat : caption::stat);
  outcome.sigmaMinusCaption = uiText(symbols ? caption::sigmaMinus : caption::sumMinus);
  outcome.sqrtCaption = uiText(symbols ? caption::sqrtX : caption::sqrtWords);
  return outcome;
}

}  // namespace

void FaceResources::makeFonts() {
  const FontInputs in = client_->fontInputs();
  const QString madeFrom = fittingDigest(in, faceRequested, symbolFace);
  fontsMadeFrom_ = FontsMadeFrom{in, faceRequested, symbolFace, {}};
  if (fitting_ && fitting_->madeFrom == madeFrom && plausible(*fitting_, in) && stillRealised(*fitting_)) {
    fonts_ = fitting_->fonts;
    faceInUse = fitting_->faceInUse;
    symbolFace = fitting_->symbolFace;
  } else {
    fonts_ = fit(in);
    // The settings keep the symbol face realised, which the next start asks for: an accepted
    // symbol face asked for by that name is the same face again (as fontsCurrent holds).
    fitting_ = FittedFonts{fonts_.symbolIsSymbol ? fittingDigest(in, faceRequested, symbolFace) : madeFrom, fonts_,
                           faceInUse, symbolFace};
  }
  fontsMadeFrom_->symbolFaceRealised = symbolFace;
  fontsDue_ = false;
  client_->applyFontOutcome(outcomeOf(fonts_));
}

void FaceResources::loadFonts() const {
  for (const QFont* font : fonts_.all()) QFontMetrics(*font).ascent();
}

bool FaceResources::stillRealised(const FittedFonts& fitting) const {
  // The paint needs both fonts made in any case: asking which faces they got costs nothing more.
  return realisedFamily(fitting.fonts.caption) == fitting.faceInUse &&
         QFontInfo(fitting.fonts.symbol).family() == fitting.symbolFace;
}

FaceFonts FaceResources::fit(const FontInputs& in) {
  FaceFonts f;

  const int hk = in.key.height();
  const int available = in.key.width() - 2 * (hk / 7);
  const int start = hk > 15 ? (4 * hk) / 8 : (hk >= 11 && hk <= 14 ? (7 * hk) / 8 : hk);
  // The key font's fitting makes the face at its start height in any case (often the key font
  // itself): the caption's fitting measures with that one.
  const int keyProbeHeight = std::max(std::abs(start), 1);

  faceInUse = faceRequested;
  f.caption = fitFont(faceInUse, in.captionLabel.height(), in.captionTexts, in.captionLabel.width(), keyProbeHeight);
  faceInUse = realisedFamily(f.caption);
  rememberCellRatio(f.caption);

  f.key = fitFont(faceInUse, start, in.keyTexts, available);
  // The small and large fonts are the key font's face at other sizes: known from it.
  realisedFamily(f.key);
  f.small = fontWithCellHeight(faceInUse, cellHeight(f.caption) * 9 / 10);
  // The captions wider than the key font lets them be (X<->Y on a small face) get a font of their own.
  f.keyNarrow = f.key;
  // Ink widths are measured with the fonts themselves.
  narrowToWidth(f.keyNarrow, available, [&](int height) {
    QFont probe = f.keyNarrow;
    probe.setPixelSize(height);
    const QFontMetrics m(probe);
    int widest = 0;
    for (const QString& t : in.drawnKeyCaptions) widest = std::max(widest, inkWidth(m, drawnKeyCaption(t, f.key)));
    return widest;
  });
  f.large = fontWithCellHeight(faceInUse, hk * 90 / 100);
  FontProbe largeProbe(f.large);
  narrowToWidth(f.large, available, [&](int height) {
    int widest = 0;
    for (QChar c : QStringLiteral("0123456789\u00F7x-+"))
      widest = std::max(widest, largeProbe.horizontalAdvance(height, c));
    return widest;
  });

  // A face that may be of the symbol set is made first as such a face is drawn, without fallback
  // faces; the font with them only when the face may need them.
  const bool maybeSymbolSet = mayBeOfSymbolSet(symbolFace);
  QFont symbolAlone = fontWithCellHeight(symbolFace, cellHeight(f.large) * 9 / 10, f.large.weight(),
                                         maybeSymbolSet ? withoutFallbacks : QFont::PreferQuality);
  f.symbol = symbolAlone;
  f.symbol.setStyleStrategy(QFont::PreferQuality);
  symbolAlone.setStyleStrategy(withoutFallbacks);
  SymbolSupport keySymbols = maybeSymbolSet
                                 ? symbolSupportAloneFirst(f.symbol, symbolAlone, symbolFace, QStringLiteral("SD+"))
                                 : symbolSupport(f.symbol, symbolFace, QStringLiteral("SD+"));
  // The text face is no symbol face even when it holds the characters: after a fallback its name
  // is the symbol face, and every fitting after that must fall back alike (one took it as a
  // symbol face, with the key font fitted to the fallback's caption).
  if (keySymbols == SymbolSupport::Unicode && realisedFamily(f.symbol) == faceInUse) keySymbols = SymbolSupport::None;
  if (keySymbols != SymbolSupport::None) {
    f.symbolFontOk = f.symbolIsSymbol = true;
    f.symbolUnicode = keySymbols == SymbolSupport::Unicode;
    if (!f.symbolUnicode) f.symbol = symbolAlone;
    // Sigma plus across the key, and delta in the left half of its key.
    const QString sigmaPlus = f.symbolKeyText(QStringLiteral("S+")), delta = f.symbolKeyText(QStringLiteral("D"));
    FontProbe symbolProbe(f.symbol);
    narrowToWidth(f.symbol, available, [&](int height) {
      return std::max(symbolProbe.horizontalAdvance(height, sigmaPlus),
                      2 * symbolProbe.horizontalAdvance(height, delta));
    });
  } else {
    f.symbol = fontWithCellHeight(faceInUse, cellHeight(f.key), f.key.weight());
  }
  symbolFace = QFontInfo(f.symbol).family();

  f.symbolCaption = fontWithCellHeight(symbolFace, cellHeight(f.caption), f.caption.weight());
  // After a fallback the symbol face is the text face, which is no symbol face even when it
  // happens to hold the characters.
  const QString captionCodes = QStringLiteral("SD-\u00AF\u00D6");
  QFont symbolCaptionAlone = f.symbolCaption;
  symbolCaptionAlone.setStyleStrategy(withoutFallbacks);
  // The face of the keys' symbol font: a face of the symbol set again, or a Unicode face.
  const SymbolSupport captionSymbols =
      keySymbols == SymbolSupport::SymbolCodes
          ? symbolSupportAloneFirst(f.symbolCaption, symbolCaptionAlone, symbolFace, captionCodes)
      : keySymbols == SymbolSupport::Unicode ? symbolSupport(f.symbolCaption, symbolFace, captionCodes)
                                             : SymbolSupport::None;
  if (captionSymbols != SymbolSupport::None) {
    f.symbolFontOk = f.symbolCaptionIsSymbol = true;
    f.symbolCaptionUnicode = captionSymbols == SymbolSupport::Unicode;
    if (!f.symbolCaptionUnicode) f.symbolCaption = symbolCaptionAlone;
  } else {
    f.symbolCaption = fontWithCellHeight(faceInUse, cellHeight(f.caption), f.caption.weight());
  }
  return f;
}
