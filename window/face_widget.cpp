/*
 * Builds the face out of child widgets, places them whenever its size changes and paints the frame
 * behind them. The constructor fills tables of keys and captions indexed by row - 1 and column -
 * 1, and the lookups by key code or caption id read those tables. A resize runs layOut(), which
 * sets each child's geometry and then has the fonts made or marks them as due. Making fonts
 * depends on the children in turn: fontInputs() gives their sizes and texts, and
 * applyFontOutcome() puts the resulting captions back. Clicks on children leave as the face's own
 * signals.
 */
#include "window/face_widget.h"

#include <QPainter>
#include <QPolygon>
#include <QTimer>
#include <QWindow>
#include <optional>

#include "engine/key_table.h"
#include "platform/wait_cursor.h"
#include "resources/gui/ui_text.h"
#include "window/caption_label.h"
#include "window/display_widget.h"
#include "window/face_accessible.h"
#include "window/key_button.h"

namespace {

QRect toRect(const FaceRect& r) { return QRect(r.x, r.y, r.width, r.height); }

}  // namespace

void paintFaceFrame(QPainter& p, const QBrush& faceBrush, int W, int H) {
  p.fillRect(QRect(0, 0, W + 1, H + 1), faceBrush);
  const int b = faceBevel(W, H);
  int d;
  p.setPen(Qt::NoPen);
  // The two polygons meet along the diagonals at the lower left and upper right corners. A bevel
  // of 2 pixels or less is left out and only the inner line is drawn.
  if (b > 2) {
    p.setBrush(QColor(192, 192, 192));
    p.drawPolygon(
        QPolygon({QPoint(0, H), QPoint(b, H - b), QPoint(b, b), QPoint(W - b, b), QPoint(W, 0), QPoint(0, 0)}));
    p.setBrush(QColor(128, 128, 128));
    p.drawPolygon(
        QPolygon({QPoint(0, H), QPoint(b, H - b), QPoint(W - b, H - b), QPoint(W - b, b), QPoint(W, 0), QPoint(W, H)}));
    // The inner line lies as far inside the bevel as the bevel is wide: with b = 5 and W = 400 it
    // runs at x = 10 on the left and 389 on the right, 10 pixels from either side. With b = 2 it
    // is 3 pixels in.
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
  // Qt no longer clears the widget before paintEvent(), so the fill in paintFaceFrame() has to
  // reach every pixel.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setObjectName(QStringLiteral("face"));
  installFaceAccessibility();
  display_ = new DisplayWidget(display, resources_, this);
  connect(display_, &DisplayWidget::clicked, this, &FaceWidget::helpClicked);
  connect(display_, &DisplayWidget::spokenChanged, this,
          [d = display_](const QString& before, const QString& now) { announceDisplayChange(d, before, now); });

  // The slots are the ones label() reads (0 bond, 1 clear, 2 depreciation); the order of creation
  // differs because it sets the order of the children.
  groups_[0] = addLabel(caption::bond);
  groups_[2] = addLabel(caption::depreciation);
  groups_[1] = addLabel(caption::clear);
  // In the order of the keypad, row by row, as a screen reader walks the face.
  for (int row = 1; row <= 4; ++row)
    for (int column = 1; column <= 10; ++column)
      if (const KeyInfo* info = keyInfo(keyCodeAt(row, column)); info && info->fCaption)
        fCaptions_[row - 1][column - 1] = addLabel(info->fCaption);
  for (int row = 1; row <= 4; ++row)
    for (int column = 1; column <= 10; ++column)
      if (const KeyInfo* info = keyInfo(keyCodeAt(row, column)); info && info->gCaption)
        gCaptions_[row - 1][column - 1] = addLabel(info->gCaption);
  for (int row = 1; row <= 4; ++row)
    for (int column = 1; column <= 10; ++column) {
      const KeyInfo* info = keyInfo(keyCodeAt(row, column));
      // The slot stays null here, so code that walks keys_ has to test each entry.
      if (!info) continue;
      auto* k = new KeyButton(*info, uiText(info->caption), resources_, this);
      connect(k, &QAbstractButton::clicked, this, [this, k] { emit keyClicked(k); });
      connect(k, &QAbstractButton::pressed, this, [this, k] { emit keyPressedLook(k, true); });
      connect(k, &QAbstractButton::released, this, [this, k] { emit keyPressedLook(k, false); });
      keys_[row - 1][column - 1] = k;
    }
}

// Only stores the screen's values: a palette already made stays in use until the resources are
// freed and made again.
void FaceWidget::setScreen(int colours, int width) {
  resources_.setScreen(colours, width);
  // Without colours the prefix keys say which way they shift.
  const bool two = resources_.twoColour();
  keyOf(key::f)->setCaption(uiText(two ? caption::upF : key::f));
  keyOf(key::g)->setCaption(uiText(two ? caption::downG : key::g));
}

CaptionLabel* FaceWidget::addLabel(int id) {
  auto* l = new CaptionLabel(id, uiText(id), resources_, this);
  connect(l, &CaptionLabel::clicked, this, &FaceWidget::helpClicked);
  return l;
}

KeyButton* FaceWidget::keyWindow(int row, int column) const {
  if (row < 1 || row > 4 || column < 1 || column > 10) return nullptr;
  return keys_[row - 1][column - 1];
}

KeyButton* FaceWidget::keyOf(int code) const {
  const KeyInfo* info = keyInfo(code);
  return info ? keyWindow(info->row, info->column) : nullptr;
}

CaptionLabel* FaceWidget::label(int id) const {
  if (id == caption::bond) return groups_[0];
  if (id == caption::clear) return groups_[1];
  if (id == caption::depreciation) return groups_[2];
  const KeyInfo* info = keyOfCaption(id);
  if (!info) return nullptr;
  // An id that is not the key's f caption must be its g caption, as keyOfCaption() found the key
  // by one of the two.
  return (info->fCaption == id ? fCaptions_ : gCaptions_)[info->row - 1][info->column - 1];
}

void FaceWidget::layOut() {
  layout_ = computeFaceLayout(width(), height());
  display_->setGeometry(toRect(layout_.display));
  for (int row = 1; row <= 4; ++row)
    for (int column = 1; column <= 10; ++column) {
      if (KeyButton* k = keys_[row - 1][column - 1]) {
        k->setGeometry(toRect(layout_.key(row, column)));
        // All keys get the common key height, so the taller ENTER has bevels as wide as the
        // others': a height of 42 gives 42 / 7 = 6 pixels raised and 42 / 10 = 4 pressed.
        k->setReferenceHeight(layout_.keyHeight);
      }
      if (CaptionLabel* f = fCaptions_[row - 1][column - 1]) f->setGeometry(toRect(layout_.fCaption(row, column)));
      if (CaptionLabel* g = gCaptions_[row - 1][column - 1]) g->setGeometry(toRect(layout_.gCaption(row, column)));
    }
  for (CaptionLabel* g : groups_) g->setGeometry(toRect(layout_.groupLabel(g->id())));
  // The fonts take milliseconds. Before the window is on the screen they are made and loaded once
  // the window system has been asked to show it, while it maps the window (or made at the first
  // paint, if that comes sooner).
  if (onScreen()) {
    resources_.makeFonts();
  } else {
    resources_.makeFontsLater();
    // Several layouts before the first showing queue several calls; the first one makes the fonts
    // and clears the due flag, so the later ones make none. With the face as context, a call still
    // queued is dropped when the face is destroyed.
    QTimer::singleShot(0, this, [this] {
      resources_.makeDueFonts();
      resources_.loadFonts();
    });
  }
  update();
}

bool FaceWidget::onScreen() const {
  // The handle is null until the top-level window has a native window, which counts as not on the
  // screen.
  const QWindow* shown = window()->windowHandle();
  return shown && shown->isExposed();
}

FontInputs FaceWidget::fontInputs() const {
  FontInputs in;
  if (CaptionLabel* l = label(caption::amort)) in.captionLabel = l->size();
  // The texts are those the widgets show now, so a caption switched by applyFontOutcome() is what
  // the next fitting measures.
  for (int id : {caption::amort, caption::prefix, caption::price})
    if (CaptionLabel* l = label(id)) in.captionTexts << l->text();
  if (KeyButton* k = keyOf(key::n)) in.key = k->size();
  for (KeyCode code : {key::sigmaPlus, key::pmt, key::sst})
    if (KeyButton* k = keyOf(code)) in.keyTexts << k->caption();
  for (const KeyInfo& info : keyTable)
    if (info.font == CaptionFont::Plain)
      if (KeyButton* k = keyOf(info.code)) in.drawnKeyCaptions << k->caption();
  return in;
}

void FaceWidget::applyFontOutcome(const FontOutcome& outcome) {
  if (KeyButton* k = keyOf(key::sigmaPlus)) k->setCaption(outcome.sigmaPlusKey);
  if (CaptionLabel* l = label(caption::clearStat)) l->setText(outcome.clearStatCaption);
  if (CaptionLabel* l = label(caption::sigmaMinus)) l->setText(outcome.sigmaMinusCaption);
  if (CaptionLabel* l = label(caption::sqrtX)) {
    l->setText(outcome.sqrtCaption);
    // The radical is drawn with the caption's symbol font: with only the key's symbol font
    // accepted, the caption is the words "SQRT x" and must not get a radical drawn before it.
    l->setSymbolFontOk(resources_.fonts().symbolCaptionIsSymbol);
  }
}

void FaceWidget::resizeEvent(QResizeEvent*) {
  {
    // No hourglass over a window that is not on the screen yet (the cursor theme costs a start
    // a millisecond or two).
    std::optional<WaitCursor> wait;
    if (onScreen()) wait.emplace();
    layOut();
  }
  // Sent after the block, so that receivers find the children in place and the wait cursor's scope
  // has ended.
  emit laidOut();
}

void FaceWidget::paintEvent(QPaintEvent*) {
  // Has to come before the palette is read, as the brushes may have been given back since the last
  // paint.
  resources_.ensure();
  QPainter p(this);
  paintFaceFrame(p, resources_.palette().faceBrush, width(), height());
}
