#include "window/face_widget.h"

#include <QApplication>
#include <QPainter>
#include <QPolygon>

#include "resources/gui/ui_text.h"
#include "window/caption_label.h"
#include "window/display_widget.h"
#include "window/key_button.h"

namespace {

QRect toRect(const FaceRect& r) { return QRect(r.x, r.y, r.width, r.height); }

int keyCodeAt(int row, int column) { return 10 * row + (column == 10 ? 0 : column); }

// A key's caption is the text whose number is its code.
QString keyCaption(int code) { return uiText(code, ""); }

}  // namespace

void paintFaceFrame(QPainter& p, const QBrush& faceBrush, int W, int H) {
  p.fillRect(QRect(0, 0, W + 1, H + 1), faceBrush);
  const int b = faceBevel(W, H);
  int d;
  p.setPen(Qt::NoPen);
  if (b > 2) {
    p.setBrush(QColor(192, 192, 192));
    p.drawPolygon(QPolygon({QPoint(0, H), QPoint(b, H - b), QPoint(b, b), QPoint(W - b, b), QPoint(W, 0),
                            QPoint(0, 0)}));
    p.setBrush(QColor(128, 128, 128));
    p.drawPolygon(QPolygon({QPoint(0, H), QPoint(b, H - b), QPoint(W - b, H - b), QPoint(W - b, b), QPoint(W, 0),
                            QPoint(W, H)}));
    d = 2 * b;
  } else {
    d = b + 1;
  }
  p.setPen(Qt::black);
  p.drawLine(d, H - d, d, d);
  p.drawLine(d, d, W - d - 1, d);
  p.setPen(Qt::white);
  p.drawLine(W - d - 1, d, W - d - 1, H - d - 1);
  p.drawLine(W - d - 1, H - d - 1, d, H - d - 1);
}

FaceWidget::FaceWidget(DisplayControl& display, QWidget* parent) : QWidget(parent), resources_(*this) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setObjectName(QStringLiteral("face"));
  display_ = new DisplayWidget(display, resources_, this);
  connect(display_, &DisplayWidget::clicked, this, &FaceWidget::helpClicked);

  groups_[0] = addLabel(5000, uiText(5000, "BOND"));
  groups_[2] = addLabel(5002, uiText(5002, "DEPRECIATION"));
  groups_[1] = addLabel(5001, uiText(5001, "CLEAR"));
  for (int row = 1; row <= 3; ++row)
    for (int column = 1; column <= 6; ++column) {
      const int id = 4200 + 10 * row + column;
      if (id == 4216 || id == 4226) continue;
      fCaptions_[row - 1][column - 1] = addLabel(id, uiText(id, ""));
    }
  for (int row = 1; row <= 4; ++row)
    for (int column = (row == 4 ? 7 : 1); column <= 9; ++column) {
      const int id = 4300 + 10 * row + column;
      if (id == 4319) continue;
      gCaptions_[row - 1][column - 1] = addLabel(id, uiText(id, ""));
    }
  for (int row = 1; row <= 4; ++row)
    for (int column = 1; column <= 10; ++column) {
      if (row == 4 && column == 6) continue;
      const int code = keyCodeAt(row, column);
      auto* k = new KeyButton(code, keyCaption(code), resources_, this);
      connect(k, &QAbstractButton::clicked, this, [this, k] { emit keyClicked(k); });
      connect(k, &QAbstractButton::pressed, this, [this, k] { emit keyPressedLook(k, true); });
      connect(k, &QAbstractButton::released, this, [this, k] { emit keyPressedLook(k, false); });
      keys_[row - 1][column - 1] = k;
    }
}

void FaceWidget::setScreen(int colours, int width) {
  resources_.setScreen(colours, width);
  // Without colours the prefix keys say which way they shift.
  const bool two = resources_.twoColour();
  keyOf(key::f)->setCaption(two ? uiText(30010, "UP &f") : keyCaption(key::f));
  keyOf(key::g)->setCaption(two ? uiText(30011, "DN &g") : keyCaption(key::g));
}

CaptionLabel* FaceWidget::addLabel(int id, const QString& text) {
  auto* l = new CaptionLabel(id, text, resources_, this);
  connect(l, &CaptionLabel::clicked, this, &FaceWidget::helpClicked);
  return l;
}

KeyButton* FaceWidget::keyWindow(int row, int column) const {
  if (row < 1 || row > 4 || column < 1 || column > 10) return nullptr;
  return keys_[row - 1][column - 1];
}

KeyButton* FaceWidget::keyOf(int code) const {
  const int column = code % 10 == 0 ? 10 : code % 10;
  return keyWindow(code / 10, column);
}

CaptionLabel* FaceWidget::label(int id) const {
  if (id >= 5000 && id <= 5002) return groups_[id == 5000 ? 0 : (id == 5001 ? 1 : 2)];
  const int base = id >= 4300 ? 4300 : 4200;
  const int row = (id - base) / 10, column = (id - base) % 10;
  if (row < 1 || row > 4 || column < 1 || column > 9) return nullptr;
  return (base == 4200 ? fCaptions_ : gCaptions_)[row - 1][column - 1];
}

void FaceWidget::layOut() {
  layout_ = computeFaceLayout(width(), height());
  display_->setGeometry(toRect(layout_.display));
  for (int row = 1; row <= 4; ++row)
    for (int column = 1; column <= 10; ++column) {
      if (KeyButton* k = keys_[row - 1][column - 1]) {
        k->setGeometry(toRect(layout_.key(row, column)));
        k->setReferenceHeight(layout_.keyHeight);
      }
      if (CaptionLabel* f = fCaptions_[row - 1][column - 1]) f->setGeometry(toRect(layout_.fCaption(row, column)));
      if (CaptionLabel* g = gCaptions_[row - 1][column - 1]) g->setGeometry(toRect(layout_.gCaption(row, column)));
    }
  for (CaptionLabel* g : groups_) g->setGeometry(toRect(layout_.groupLabel(g->id())));
  resources_.makeFonts();
  update();
}

FontInputs FaceWidget::fontInputs() const {
  FontInputs in;
  if (CaptionLabel* l = label(4211)) in.captionLabel = l->size();
  for (int id : {4211, 4236, 4221})
    if (CaptionLabel* l = label(id)) in.captionTexts << l->text();
  if (KeyButton* k = keyOf(11)) in.key = k->size();
  for (int code : {49, 14, 32})
    if (KeyButton* k = keyOf(code)) in.keyTexts << k->caption();
  return in;
}

void FaceWidget::applyFontOutcome(const FontOutcome& outcome) {
  if (KeyButton* k = keyOf(49)) k->setCaption(outcome.key49);
  if (CaptionLabel* l = label(4232)) l->setText(outcome.caption4232);
  if (CaptionLabel* l = label(4349)) l->setText(outcome.caption4349);
  if (CaptionLabel* l = label(4321)) {
    l->setText(outcome.caption4321);
    // The radical is drawn with the caption's symbol font: with only the key's symbol font
    // accepted, the caption is the words "SQRT x" and must not get a radical drawn before it.
    l->setSymbolFontOk(resources_.fonts().symbolCaptionIsSymbol);
  }
  for (const auto& row : keys_)
    for (KeyButton* k : row)
      if (k && (k->code() == 24 || k->code() == 49)) k->updateAccessibleName();
}

void FaceWidget::resizeEvent(QResizeEvent*) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  layOut();
  QApplication::restoreOverrideCursor();
  emit laidOut();
}

void FaceWidget::paintEvent(QPaintEvent*) {
  resources_.ensure();
  QPainter p(this);
  paintFaceFrame(p, resources_.palette().faceBrush, width(), height());
}
