/*
 * Measures text at many pixel sizes by rescaling one raw font instead of making a QFont for each
 * size. Where the raw font cannot serve, because it is not valid or lacks a character, the same
 * question goes to QFontMetrics with a font of that size.
 */
#include "window/font_probe.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextLayout>

FontProbe::FontProbe(const QFont& font) : font_(font) {
  const QFontInfo realised(font);
  // Only a smoothly scalable face is measured by rescaling; for others scaledTo finds no valid raw
  // font and returns null.
  if (QFontDatabase::isSmoothlyScalable(realised.family(), realised.styleName())) raw_ = QRawFont::fromFont(font);
}

QFont FontProbe::at(int pixelSize) const {
  QFont f = font_;
  f.setPixelSize(pixelSize);
  return f;
}

// Resizes the shared raw_ in place, so the pointer returned describes this size only until a call
// with another size.
const QRawFont* FontProbe::scaledTo(int pixelSize) {
  if (!raw_.isValid() || pixelSize <= 0) return nullptr;
  if (raw_.pixelSize() != pixelSize) raw_.setPixelSize(pixelSize);
  return &raw_;
}

// A single missing character rules the raw font out, as it has no fallback faces to draw it from.
bool FontProbe::hasEvery(const QString& text) const {
  for (QChar c : text)
    if (!raw_.supportsCharacter(c)) return false;
  return true;
}

int FontProbe::horizontalAdvance(int pixelSize, const QString& text) {
  if (text.isEmpty()) return 0;
  const QRawFont* raw = hasEvery(text) ? scaledTo(pixelSize) : nullptr;
  if (!raw) return QFontMetrics(at(pixelSize)).horizontalAdvance(text);
  // One line, never broken: its advance is the shaped text's, rounded as QFontMetrics rounds it.
  QTextLayout layout(text);
  layout.setRawFont(*raw);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(1e9);
  layout.endLayout();
  return qRound(line.horizontalAdvance());
}

int FontProbe::horizontalAdvance(int pixelSize, QChar c) {
  const QRawFont* raw = raw_.supportsCharacter(c) ? scaledTo(pixelSize) : nullptr;
  if (!raw) return QFontMetrics(at(pixelSize)).horizontalAdvance(c);
  // One character is not shaped: its glyph's own advance, rounded.
  const QList<QPointF> advances = raw->advancesForGlyphIndexes(raw->glyphIndexesForString(QString(c)));
  return advances.size() == 1 ? qRound(advances.constFirst().x()) : QFontMetrics(at(pixelSize)).horizontalAdvance(c);
}

qreal FontProbe::height(int pixelSize) {
  const QRawFont* raw = scaledTo(pixelSize);
  return raw ? raw->ascent() + raw->descent() : QFontMetricsF(at(pixelSize)).height();
}
