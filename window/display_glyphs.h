#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <QString>

class QRawFont;
class QRect;

// Draws the display's texts as QPainter::drawText(rect, alignment | Qt::TextSingleLine, text) does
// (left or right, at the top, clipped to the rectangle), each glyph from a picture made once for
// its font and place within a pixel: glyphs too large for the paint engine's own cache are filled
// as outlines, which for the display's large digits cost most of a new text's paint.
class DisplayGlyphs {
 public:
  void drawText(QPainter& p, const QRect& rect, Qt::Alignment alignment, const QString& text, const QFont& font);
  // A text that comes back in the same box (an annunciator): drawn by drawText once into a
  // picture, copied after that.
  void drawLabel(QPainter& p, const QRect& rect, Qt::Alignment alignment, const QString& text, const QFont& font);

 private:
  struct Key {
    quint32 glyph;
    int x64, y64;  // where within its pixel the glyph's origin stands, in 64ths (as the layout places it)
    bool operator==(const Key&) const = default;
  };
  friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.glyph, k.x64, k.y64); }
  struct Glyph {
    QImage image;   // the glyph in the pen's colour over transparent pixels
    QPoint corner;  // the image's corner from the glyph's whole pixel
  };
  const Glyph& glyph(const QRawFont& font, quint32 index, int x64, int y64);

  // The pictures hold for one font, colour and pixel ratio; a display shows few glyphs, so a full
  // cache (a font that changes place within the pixel at every glyph) starts again.
  static constexpr int maxGlyphs = 512;
  QFont font_;
  QColor colour_;
  QPainter::RenderHints hints_;
  qreal pixelRatio_ = 0;
  QHash<Key, Glyph> glyphs_;

  struct LabelKey {
    QString text;
    QSize size;
    int flags;
    bool operator==(const LabelKey&) const = default;
  };
  friend size_t qHash(const LabelKey& k, size_t seed) {
    return qHashMulti(seed, k.text, k.size.width(), k.size.height(), k.flags);
  }
  static constexpr int maxLabels = 64;
  QFont labelFont_;
  QColor labelColour_;
  qreal labelRatio_ = 0;
  QPainter::RenderHints labelHints_;
  struct Label {
    QImage image;   // its inked pixels
    QPoint corner;  // where they begin in the box's picture, in pixels
  };
  QHash<LabelKey, Label> labels_;
};
