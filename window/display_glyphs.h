#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QRawFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <algorithm>

class QPaintDevice;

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

  // One glyph of a text as drawText places it on a device: two texts that place a glyph alike
  // draw the same pixels there, so a new text need only be drawn where its glyphs differ.
  struct Placed {
    QRawFont font;
    quint32 index = 0;
    int x64 = 0, y64 = 0;  // its origin on the device, in 64ths of a pixel
    QRect clip;            // what the text is cut to (null when it is not)
    QRect reach;           // the device pixels its picture may touch, within the cut
    bool operator==(const Placed&) const = default;
  };
  // The glyphs drawText would draw through a painter on device with that device transform (a
  // scale, perhaps moved), in the order it draws them.
  static QList<Placed> place(QPaintDevice* device, const QTransform& transform, const QRect& rect,
                             Qt::Alignment alignment, const QString& text, const QFont& font);
  // Draws glyphs placed for font with p's device transform, as drawText would.
  void draw(QPainter& p, const QFont& font, const QList<Placed>& glyphs);
  // The device pixels that drawLabel inks through a painter of that pen, pixel ratio and hints
  // (the picture it will be drawn from is made now).
  QRect labelReach(const QRect& rect, Qt::Alignment alignment, const QString& text, const QFont& font,
                   const QColor& colour, qreal ratio, QPainter::RenderHints hints);

 private:
  struct Key {
    QRawFont font;  // the text's font or one standing in for a character it lacks
    quint32 glyph;
    int x64, y64;  // where within its pixel the glyph's origin stands, in 64ths (as the layout places it)
    bool operator==(const Key&) const = default;
  };
  friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.font, k.glyph, k.x64, k.y64); }
  struct Glyph {
    QImage image;   // the glyph in the pen's colour over transparent pixels
    QPoint corner;  // the image's corner from the glyph's whole pixel
  };
  const Glyph& glyph(const QRawFont& font, quint32 index, int x64, int y64);
  // Makes the pictures again when the font or the painter's pen, pixel ratio or hints changed.
  void useFor(const QPainter& p, const QFont& font, qreal ratio);
  static int labelMargin(const QFont& font) { return std::max(font.pixelSize(), 16) / 8; }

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
  const Label& label(const QRect& rect, int flags, const QString& text, const QFont& font, const QColor& colour,
                     qreal ratio, QPainter::RenderHints hints);
};
