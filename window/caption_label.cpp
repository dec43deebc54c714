/*
 * Paints one clickable label of the face in one of two looks, chosen by its number: a caption in
 * the f or g colour, or a group title set into a bracket. A paint first has the shared resources
 * ensured, then takes fonts, colours and background from them, so the label stores no look of its
 * own. A few captions are put together from marks or from pieces in two fonts; the others are one
 * centred line. New text schedules a repaint, and a press is reported by number.
 */
#include "window/caption_label.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

#include "engine/key_table.h"
#include "resources/gui/ui_text.h"
#include "window/face_resources.h"

namespace {

// Side of the boxes that texts are drawn in, so large that the alignment alone places a text and
// the box does not cut it.
constexpr int farAway = 10000;

// Draws t with its top-left corner (or top-right, with Qt::AlignRight) at x, y.
void drawAt(QPainter& p, int x, int y, const QString& t, int align = Qt::AlignLeft) {
  // A right-aligned box stops just short of x: for x = 30 it covers -9970 to 29.
  const QRect r = align == Qt::AlignRight ? QRect(x - farAway, y, farAway, farAway) : QRect(x, y, farAway, farAway);
  p.drawText(r, align | Qt::AlignTop | Qt::TextSingleLine, t);
}

}  // namespace

// Whole division: a height below 10 gives 0, 10 to 19 gives 1, and from 20 on the limit holds it
// at 2.
int barPenWidth(int labelHeight) { return std::min(labelHeight / 10, 2); }

CaptionLabel::CaptionLabel(int id, const QString& text, FaceResources& resources, QWidget* parent)
    : QWidget(parent), id_(id), text_(text), resources_(&resources) {
  // Qt then erases nothing before a paint, so paintEvent must fill the whole rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setObjectName(QStringLiteral("label%1").arg(id));
  // What the caption stands for, whichever text the fonts let it show.
  setAccessibleName(uiText(caption::spokenOf(id)));
}

void CaptionLabel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  update();
}

void CaptionLabel::mousePressEvent(QMouseEvent* e) {
  emit clicked(id_);
  QWidget::mousePressEvent(e);
}

void CaptionLabel::paintEvent(QPaintEvent*) {
  resources_->ensure();
  QPainter p(this);
  p.fillRect(rect(), resources_->palette().faceBrush);
  if (id_ < caption::bond)
    paintCaption(p);
  else
    paintGroup(p);
}

void CaptionLabel::paintCaption(QPainter& p) {
  const FaceFonts& fonts = resources_->fonts();
  const FacePalette& pal = resources_->palette();
  const int T = 0, R = width(), B = height();
  const bool symbolCaption = captionFont(id_) == CaptionFont::Symbol;
  const QColor colour = id_ < caption::gOf(0) ? pal.fColour : pal.gColour;
  QString t = text_.left(127);
  p.setFont(symbolCaption ? fonts.symbolCaption : fonts.caption);
  if (symbolCaption) t = fonts.symbolCaptionText(t);
  p.setPen(colour);
  const QFontMetrics m = p.fontMetrics();

  switch (id_) {
    case caption::weightedMean:
    case caption::xEstimate:
    case caption::yEstimate:
    case caption::mean: {
      const int pw = barPenWidth(B);
      p.setPen(QPen(pal.gColour, pw));
      const int x0 = R / 2 - m.horizontalAdvance(t) / 2;
      const int w1 = t.isEmpty() ? 0 : m.horizontalAdvance(t.at(0));
      const int h1 = m.height();
      // The bar lies a quarter down the font's height, the hat's tip an eighth: 4 and 2 for a
      // height of 16. Halving w1 twice keeps the hat even: a width of 7 gives two steps of 3.
      const int y = T + h1 / 4;
      if (id_ == caption::xEstimate || id_ == caption::yEstimate) {
        p.drawPolyline(QPolygon(
            {QPoint(x0, y), QPoint(x0 + w1 / 2, T + h1 / 8), QPoint(x0 + w1 / 2 + w1 / 2, pw == 1 ? y + 1 : y)}));
      } else {
        p.drawLine(x0, y, x0 + w1, y);
      }
      p.setPen(colour);
      break;
    }
    case caption::sqrtX:
      // Without the symbol font the case breaks out, and the caption's own text is drawn after the
      // switch.
      if (symbolFontOk_) {
        const QString radical = fonts.symbolCaptionText(QStringLiteral("\u00D6")), x = QStringLiteral(" x ");
        const int w1 = QFontMetrics(fonts.symbolCaption).horizontalAdvance(radical);
        const int w2 = m.horizontalAdvance(x);
        // Both pieces are centred as one: R = 60 with widths 10 and 20 starts at 15.
        const int x0 = (R - (w1 + w2)) / 2;
        p.setFont(fonts.symbolCaption);
        drawAt(p, x0, T + B / 10, radical);
        p.setFont(fonts.caption);
        drawAt(p, x0 + w1, T, x);
        p.setPen(QPen(pal.gColour, 2));
        p.drawPolyline(QPolygon(
            {QPoint(x0 + w1, T + B / 10), QPoint(x0 + w1 + w2, T + B / 10), QPoint(x0 + w1 + w2, T + 2 * B / 10)}));
        return;
      }
      break;
    case caption::eToX: {
      drawAt(p, R / 2 - 2, T, QStringLiteral("e"), Qt::AlignRight);
      p.setFont(fonts.small);
      // A point, unlike a box, sets the baseline, so the x stands on half height as an exponent.
      p.drawText(QPoint(R / 2 + 2, B / 2), QStringLiteral("x"));
      return;
    }
    case caption::deltaDays: {
      const QString delta = fonts.symbolCaptionText(QStringLiteral("D "));
      const QString days = QStringLiteral("DYS");
      const int w1 = QFontMetrics(fonts.symbolCaption).horizontalAdvance(delta);
      const int w2 = m.horizontalAdvance(days);
      const int x0 = (R - (w1 + w2)) / 2;
      p.setFont(fonts.symbolCaption);
      drawAt(p, x0, T, delta);
      p.setFont(fonts.caption);
      drawAt(p, x0 + w1, T, days);
      return;
    }
    default: break;
  }
  p.drawText(QRect(0, T, R, farAway), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, t);
}

void CaptionLabel::paintGroup(QPainter& p) {
  const FaceFonts& fonts = resources_->fonts();
  const FacePalette& pal = resources_->palette();
  const int L = 0, T = 0, R = width(), B = height();
  p.setPen(QPen(pal.fColour, 2));
  p.drawPolyline(QPolygon({QPoint(L, B), QPoint(L, B / 2), QPoint(R - 1, B / 2), QPoint(R - 1, B + 1)}));
  const QString title = QLatin1Char(' ') + text_.left(127) + QLatin1Char(' ');
  p.setFont(fonts.small);
  const QRect measured = p.fontMetrics().boundingRect(rect(), Qt::TextSingleLine, title);
  const int w = measured.width(), h = measured.height();
  const QRect box((R - w) / 2, T, w, h);
  // Wipes the bracket's line behind the title, so it must come after the line and before the text.
  p.fillRect(box, pal.faceBrush);
  p.setPen(pal.fColour);
  p.drawText(box, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, title);
}
