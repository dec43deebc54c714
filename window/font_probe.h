#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>

// Widths and heights of a font's texts at any pixel size, the same as QFontMetrics gives them,
// without a font made for every size measured: each new size of a QFont asks fontconfig for its
// rendering settings (about half a millisecond), while the probe scales the outlines of the one
// size it was made from and shapes the texts as QFontMetrics shapes them. A text with a character
// the face lacks (which a fallback face would draw), or a face that does not scale, is measured
// with the font itself.
class FontProbe {
 public:
  // Realises font as it is (its pixel size included).
  explicit FontProbe(const QFont& font);

  // QFontMetrics(font at pixelSize).horizontalAdvance(text), and of one character.
  int horizontalAdvance(int pixelSize, const QString& text);
  int horizontalAdvance(int pixelSize, QChar c);
  // QFontMetricsF(font at pixelSize).height(): ascent plus descent.
  qreal height(int pixelSize);

 private:
  // The face's outlines at pixelSize, or nullptr when the font itself must measure.
  const QRawFont* scaledTo(int pixelSize);
  bool hasEvery(const QString& text) const;
  QFont at(int pixelSize) const;

  QFont font_;
  QRawFont raw_;
};
