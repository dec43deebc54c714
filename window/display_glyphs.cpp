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
int wholePixel(int v64) { return v64 >> 6; }
int rest(int v64) { return v64 & 63; }
}  // namespace

const DisplayGlyphs::Glyph& DisplayGlyphs::glyph(const QRawFont& font, quint32 index, int x64, int y64) {
  const Key key{index, rest(x64), rest(y64)};
  if (const auto it = glyphs_.constFind(key); it != glyphs_.cend()) return *it;
  if (glyphs_.size() >= maxGlyphs) glyphs_.clear();

  const qreal fx = key.x64 / 64.0, fy = key.y64 / 64.0;
  const QRectF bounds = font.boundingRect(index);
  // Two pixels more on each side than the outline's box: anti-aliasing reaches past it.
  const int left = static_cast<int>(std::floor(fx + bounds.left() * pixelRatio_)) - 2;
  const int top = static_cast<int>(std::floor(fy + bounds.top() * pixelRatio_)) - 2;
  const int right = static_cast<int>(std::ceil(fx + bounds.right() * pixelRatio_)) + 2;
  const int bottom = static_cast<int>(std::ceil(fy + bounds.bottom() * pixelRatio_)) + 2;
  Glyph g{QImage(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied), QPoint(left, top)};
  g.image.fill(Qt::transparent);
  {
    QPainter p(&g.image);
    p.setRenderHints(hints_);
    p.setPen(colour_);
    p.translate(fx - left, fy - top);
    p.scale(pixelRatio_, pixelRatio_);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({index});
    run.setPositions({QPointF(0, 0)});
    p.drawGlyphRun(QPointF(0, 0), run);
  }
  g.image.setDevicePixelRatio(pixelRatio_);
  return *glyphs_.insert(key, std::move(g));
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
  const qreal ratio = device.m11();
  if (!(font == font_) || colour_ != p.pen().color() || pixelRatio_ != ratio || hints_ != p.renderHints()) {
    glyphs_.clear();
    font_ = font;
    colour_ = p.pen().color();
    pixelRatio_ = ratio;
    hints_ = p.renderHints();
  }

  // Laid out as drawText lays out one line: no wrapping, trailing blanks kept, line breaks as blanks.
  QString line = text;
  for (QChar& c : line)
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
  QTextLayout layout(line, font, p.device());
  QTextOption option;
  option.setWrapMode(QTextOption::ManualWrap);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine laid = layout.createLine();
  if (!laid.isValid()) {
    layout.endLayout();
    return;
  }
  laid.setLineWidth(0x01000000);
  laid.setPosition(QPointF(0, 0));
  layout.endLayout();

  const qreal advance = laid.horizontalAdvance();
  const QPointF origin(rect.x() + ((alignment & Qt::AlignRight) ? rect.width() - advance : 0), rect.y());
  const QRectF bounds(origin, QSizeF(laid.naturalTextWidth(), laid.height()));
  const bool clip = !QRectF(rect).contains(bounds);
  if (clip) {
    p.save();
    p.setClipRect(rect, Qt::IntersectClip);
  }
  for (const QGlyphRun& run : laid.glyphRuns()) {
    const QRawFont raw = run.rawFont();
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype k = 0; k < indexes.size(); ++k) {
      const QPointF at = device.map(origin + positions[k]);
      const int x64 = in64ths(at.x()), y64 = in64ths(at.y());
      const Glyph& g = glyph(raw, indexes[k], x64, y64);
      const QPoint corner(wholePixel(x64) + g.corner.x(), wholePixel(y64) + g.corner.y());
      p.drawImage(QPointF(corner) / ratio - QPointF(device.dx(), device.dy()) / ratio, g.image);
    }
  }
  if (clip) p.restore();
}

void DisplayGlyphs::drawLabel(QPainter& p, const QRect& rect, Qt::Alignment alignment, const QString& text,
                              const QFont& font) {
  const int flags = int(alignment) | Qt::TextSingleLine;
  const QTransform device = p.deviceTransform();
  const qreal ratio = device.m11();
  // Moved by whole pixels a text is drawn the same: only then is its picture the same.
  if (device.type() > QTransform::TxScale || device.m11() != device.m22() || ratio != std::round(ratio) || ratio <= 0) {
    p.setFont(font);
    p.drawText(rect, flags, text);
    return;
  }
  if (!(font == labelFont_) || labelColour_ != p.pen().color() || labelRatio_ != ratio ||
      labelHints_ != p.renderHints()) {
    labels_.clear();
    labelFont_ = font;
    labelColour_ = p.pen().color();
    labelRatio_ = ratio;
    labelHints_ = p.renderHints();
  }
  // A margin for what reaches past the box (drawText cuts only a text wider than its box).
  const int margin = std::max(font.pixelSize(), 16) / 8;
  const LabelKey key{text, rect.size(), flags};
  auto it = labels_.constFind(key);
  if (it == labels_.cend()) {
    if (labels_.size() >= maxLabels) labels_.clear();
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
    Label label{ink.isEmpty() ? QImage() : image.copy(ink), ink.topLeft()};
    label.image.setDevicePixelRatio(ratio);
    it = labels_.insert(key, std::move(label));
  }
  if (!it->image.isNull())
    p.drawImage(QPointF(rect.topLeft() - QPoint(margin, margin)) + QPointF(it->corner) / ratio, it->image);
}
