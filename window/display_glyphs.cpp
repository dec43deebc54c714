/*
 * Draws one-line texts from kept pictures, in two ways. For text that changes, place() lays out
 * the line and gives each glyph a position in 64ths of a device pixel, and draw() copies a picture
 * per glyph, made at first need. For a label that comes back, one picture of the whole text is
 * kept, and drawLabel and labelReach share it. Both caches hold for one font, colour, pixel ratio
 * and set of hints, and are emptied when one of these changes or when they are full. Transforms
 * the pictures cannot serve go to QPainter directly.
 */
#include "window/display_glyphs.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {
// A coordinate in 64ths of a pixel (the text layout's own unit) and its whole pixel and rest.
int in64ths(qreal v) { return static_cast<int>(std::lround(v * 64)); }
// Shift and mask both round down, so the two parts also add up left of zero: -10 gives pixel -1
// and rest 54, as -64 + 54 = -10.
int wholePixel(int v64) { return v64 >> 6; }
int rest(int v64) { return v64 & 63; }

// The box of a glyph's picture from its whole pixel, its origin fx, fy within that pixel: two
// pixels more on each side than the outline's box, as anti-aliasing reaches past it.
QRect pictureBox(const QRawFont& font, quint32 index, qreal fx, qreal fy, qreal ratio) {
  const QRectF bounds = font.boundingRect(index);
  // Rounded outwards, in device pixels: with fx 0.25, ratio 2 and an outline from 0.5 to 6.5, the
  // edges 1.25 and 13.25 become -1 and 16.
  const int left = static_cast<int>(std::floor(fx + bounds.left() * ratio)) - 2;
  const int top = static_cast<int>(std::floor(fy + bounds.top() * ratio)) - 2;
  const int right = static_cast<int>(std::ceil(fx + bounds.right() * ratio)) + 2;
  const int bottom = static_cast<int>(std::ceil(fy + bounds.bottom() * ratio)) + 2;
  return QRect(left, top, right - left, bottom - top);
}
}  // namespace

// Gives the picture of a glyph, making it if needed. The key holds only the rest of the position,
// so a glyph at 10.25 and at 37.25 shares one picture. The reference points into the hash: use it
// before the next call, which may insert or clear.
const DisplayGlyphs::Glyph& DisplayGlyphs::glyph(const QRawFont& font, quint32 index, int x64, int y64) {
  const Key key{font, index, rest(x64), rest(y64)};
  if (const auto it = glyphs_.constFind(key); it != glyphs_.cend()) return *it;
  if (glyphs_.size() >= maxGlyphs) glyphs_.clear();

  const qreal fx = key.x64 / 64.0, fy = key.y64 / 64.0;
  const QRect box = pictureBox(font, index, fx, fy, pixelRatio_);
  Glyph g{QImage(box.size(), QImage::Format_ARGB32_Premultiplied), box.topLeft()};
  g.image.fill(Qt::transparent);
  {
    QPainter p(&g.image);
    p.setRenderHints(hints_);
    p.setPen(colour_);
    // Moved before scaling, so the shift counts in device pixels: a box starting at -1 with fx
    // 0.25 puts the origin at 1.25 in the image.
    p.translate(fx - box.left(), fy - box.top());
    p.scale(pixelRatio_, pixelRatio_);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({index});
    run.setPositions({QPointF(0, 0)});
    p.drawGlyphRun(QPointF(0, 0), run);
  }
  // Set after painting: a painter opened on an image with a ratio scales by it, which would come
  // on top of the scale above.
  g.image.setDevicePixelRatio(pixelRatio_);
  return *glyphs_.insert(key, std::move(g));
}

void DisplayGlyphs::useFor(const QPainter& p, const QFont& font, qreal ratio) {
  if (font == font_ && colour_ == p.pen().color() && pixelRatio_ == ratio && hints_ == p.renderHints()) return;
  glyphs_.clear();
  font_ = font;
  colour_ = p.pen().color();
  pixelRatio_ = ratio;
  hints_ = p.renderHints();
}

void DisplayGlyphs::drawText(QPainter& p, const QRect& rect, Qt::Alignment alignment, const QString& text,
                             const QFont& font) {
  const QTransform device = p.deviceTransform();
  // Only a picture at the widget's scale is drawn from the cache (the display never paints turned).
  if (device.type() > QTransform::TxScale || device.m11() != device.m22() || device.m11() <= 0) {
    p.setFont(font);
    p.drawText(rect, int(alignment) | Qt::TextSingleLine, text);
    return;
  }
  draw(p, font, place(p.device(), device, rect, alignment, text, font));
}

QList<DisplayGlyphs::Placed> DisplayGlyphs::place(QPaintDevice* device, const QTransform& transform, const QRect& rect,
                                                  Qt::Alignment alignment, const QString& text, const QFont& font) {
  // Laid out as drawText lays out one line: no wrapping, trailing blanks kept, line breaks as blanks.
  QString line = text;
  for (QChar& c : line)
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
  QTextLayout layout(line, font, device);
  QTextOption option;
  option.setWrapMode(QTextOption::ManualWrap);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine laid = layout.createLine();
  if (!laid.isValid()) {
    layout.endLayout();
    return {};
  }
  // A width far beyond the text keeps the layout from breaking it; the alignment is worked out
  // below instead.
  laid.setLineWidth(0x01000000);
  laid.setPosition(QPointF(0, 0));
  layout.endLayout();

  const qreal ratio = transform.m11();
  const qreal advance = laid.horizontalAdvance();
  // For a right-aligned text the advance, trailing blanks included, is taken off: x = 6, width 200
  // and advance 150 start it at 56.
  const QPointF origin(rect.x() + ((alignment & Qt::AlignRight) ? rect.width() - advance : 0), rect.y());
  const QRectF bounds(origin, QSizeF(laid.naturalTextWidth(), laid.height()));
  // A text that fits gets a null cut, which spares draw() the clipping.
  const bool clip = !QRectF(rect).contains(bounds);
  const QRect cut = clip ? rect : QRect();
  const QRect deviceCut = clip ? transform.mapRect(QRectF(rect)).toAlignedRect() : QRect();
  QList<Placed> placed;
  for (const QGlyphRun& run : laid.glyphRuns()) {
    const QRawFont raw = run.rawFont();
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype k = 0; k < indexes.size(); ++k) {
      const QPointF at = transform.map(origin + positions[k]);
      const int x64 = in64ths(at.x()), y64 = in64ths(at.y());
      // The same box as glyph() uses for its image, from the same rests, so the reach matches the
      // pixels draw() copies to.
      QRect reach = pictureBox(raw, indexes[k], rest(x64) / 64.0, rest(y64) / 64.0, ratio)
                        .translated(wholePixel(x64), wholePixel(y64));
      if (clip) reach &= deviceCut;
      placed.push_back({raw, indexes[k], x64, y64, cut, reach});
    }
  }
  return placed;
}

void DisplayGlyphs::draw(QPainter& p, const QFont& font, const QList<Placed>& glyphs) {
  const QTransform device = p.deviceTransform();
  const qreal ratio = device.m11();
  // Must come before glyph(), which paints with the colour, ratio and hints stored here.
  useFor(p, font, ratio);
  // The glyphs of one text share its cut.
  const QRect* cut = nullptr;
  for (const Placed& placed : glyphs) {
    if (!cut || *cut != placed.clip) {
      if (cut && !cut->isNull()) p.restore();
      cut = &placed.clip;
      if (!cut->isNull()) {
        p.save();
        p.setClipRect(*cut, Qt::IntersectClip);
      }
    }
    const Glyph& g = glyph(placed.font, placed.index, placed.x64, placed.y64);
    const QPoint corner(wholePixel(placed.x64) + g.corner.x(), wholePixel(placed.y64) + g.corner.y());
    // The painter will scale and move this point again, so both are undone first: at ratio 2 and
    // dx 10, device pixel 50 becomes 25 - 5 = 20, which maps back to 50.
    p.drawImage(QPointF(corner) / ratio - QPointF(device.dx(), device.dy()) / ratio, g.image);
  }
  if (cut && !cut->isNull()) p.restore();
}

const DisplayGlyphs::Label& DisplayGlyphs::label(const QRect& rect, int flags, const QString& text, const QFont& font,
                                                 const QColor& colour, qreal ratio, QPainter::RenderHints hints) {
  if (!(font == labelFont_) || labelColour_ != colour || labelRatio_ != ratio || labelHints_ != hints) {
    labels_.clear();
    labelFont_ = font;
    labelColour_ = colour;
    labelRatio_ = ratio;
    labelHints_ = hints;
  }
  // The key has the box's size but not its place, so equal texts in equal boxes share a picture.
  const LabelKey key{text, rect.size(), flags};
  if (const auto it = labels_.constFind(key); it != labels_.cend()) return *it;
  if (labels_.size() >= maxLabels) labels_.clear();
  // A margin for what reaches past the box (drawText cuts only a text wider than its box).
  const int margin = labelMargin(font);
  // Sized in device pixels: a 40 by 20 box with margin 2 at ratio 2 makes 88 by 48.
  QImage image((rect.size() + QSize(2 * margin, 2 * margin)) * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  {
    QPainter ip(&image);
    ip.setRenderHints(labelHints_);
    ip.setPen(labelColour_);
    ip.setFont(font);
    ip.drawText(QRect(QPoint(margin, margin), rect.size()), flags, text);
  }
  // Kept as its inked part only: the box is mostly empty, and copying nothing costs too.
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(line[x]) != 0) ink |= QRect(x, y, 1, 1);
  }
  // A text without ink keeps a null image, which both callers test for.
  Label made{ink.isEmpty() ? QImage() : image.copy(ink), ink.topLeft()};
  made.image.setDevicePixelRatio(ratio);
  return *labels_.insert(key, std::move(made));
}

namespace {
// Moved by whole pixels a text is drawn the same: only then is its picture the same.
bool wholePixels(const QTransform& device) {
  const qreal ratio = device.m11();
  return device.type() <= QTransform::TxScale && device.m22() == ratio && ratio == std::round(ratio) && ratio > 0;
}
}  // namespace

void DisplayGlyphs::drawLabel(QPainter& p, const QRect& rect, Qt::Alignment alignment, const QString& text,
                              const QFont& font) {
  const int flags = int(alignment) | Qt::TextSingleLine;
  const QTransform device = p.deviceTransform();
  if (!wholePixels(device)) {
    p.setFont(font);
    p.drawText(rect, flags, text);
    return;
  }
  const qreal ratio = device.m11();
  const Label& l = label(rect, flags, text, font, p.pen().color(), ratio, p.renderHints());
  const int margin = labelMargin(font);
  // The margin is in logical units, the corner in device pixels: a box at x = 30, margin 2, corner
  // 12 and ratio 2 draw at 28 + 6 = 34.
  if (!l.image.isNull())
    p.drawImage(QPointF(rect.topLeft() - QPoint(margin, margin)) + QPointF(l.corner) / ratio, l.image);
}

QRect DisplayGlyphs::labelReach(const QRect& rect, Qt::Alignment alignment, const QString& text, const QFont& font,
                                const QColor& colour, qreal ratio, QPainter::RenderHints hints) {
  const int margin = labelMargin(font);
  // At such a ratio drawLabel uses no picture, so the whole box with its margin counts as touched.
  if (!wholePixels(QTransform::fromScale(ratio, ratio))) {
    const QRectF box = rect.adjusted(-margin, -margin, margin, margin);
    return QTransform::fromScale(ratio, ratio).mapRect(box).toAlignedRect();
  }
  const Label& l = label(rect, int(alignment) | Qt::TextSingleLine, text, font, colour, ratio, hints);
  if (l.image.isNull()) return {};
  // The same place as in drawLabel, in device pixels: 28 * 2 + 12 = 68, which is 34 at ratio 2. It
  // assumes a painter that is scaled but not moved.
  return QRect((rect.topLeft() - QPoint(margin, margin)) * ratio + l.corner, l.image.size());
}
