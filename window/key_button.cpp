#include "window/key_button.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QKeySequence>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <cmath>

#include "resources/gui/ui_text.h"
#include "window/face_resources.h"

// The key cursor, compiled in: every key needs it at creation.
#include "resources/cursors/hand.xpm"

namespace {

constexpr int mnemonicFlags = Qt::TextShowMnemonic;

// Rectangle of the five-line or shorter ENTER caption as measured within r.
QRect measure(const QFontMetrics& m, const QRect& r, const QString& t) {
  return m.boundingRect(r, Qt::AlignHCenter | Qt::AlignTop, t);
}

EnterText layOutEnter(const QFontMetrics& m, int width, int height, int shift) {
  const QRect caption(QPoint(shift, shift), QPoint(width - 1, height - 1));
  const QString five = QStringLiteral("E\nN\nT\nE\nR");
  QRect r = measure(m, caption, five);
  if (r.bottom() + 1 <= height) return {five, r};
  const QString enter = QStringLiteral("Enter");
  r = measure(m, caption, enter);
  if (r.bottom() + 1 > height || r.right() + 1 > width) {
    const QString ent = QStringLiteral("ENT");
    return {ent, measure(m, caption, ent)};
  }
  return {enter, r};
}

// A key's face and its two bevels.
void paintBody(QPainter& p, int right, int bottom, int b, const QBrush& face, const QBrush& upperLeft,
               const QBrush& lowerRight) {
  const int left = 0, top = 0;
  p.setPen(Qt::NoPen);
  p.fillRect(QRect(left, top, right, bottom), face);
  p.setBrush(upperLeft);
  p.drawPolygon(QPolygon({QPoint(left, bottom), QPoint(left + b, bottom - b), QPoint(left + b, top + b),
                          QPoint(right - b, top + b), QPoint(right, top), QPoint(left, top)}));
  p.setBrush(lowerRight);
  p.drawPolygon(QPolygon({QPoint(left, bottom), QPoint(left + b, bottom - b), QPoint(right - b, bottom - b),
                          QPoint(right - b, top + b), QPoint(right, top), QPoint(right, bottom)}));
}

// Every key but ENTER has the same size, so the keys share a few bodies (ordinary, f and g,
// raised and pressed): each is filled once into a picture and copied after that, as filling the
// bevels cost most of a key's paint besides its caption.
struct BodyLook {
  QSize size;
  int b;
  qreal ratio;
  QBrush face, upperLeft, lowerRight;
  bool operator==(const BodyLook&) const = default;
};

size_t qHash(const BodyLook& k, size_t seed) {
  return qHashMulti(seed, k.size.width(), k.size.height(), k.b, k.ratio, k.face.color().rgba(),
                    k.upperLeft.color().rgba(), k.lowerRight.color().rgba());
}

const QImage& bodyPicture(const BodyLook& look) {
  static QHash<BodyLook, QImage> bodies;
  if (const auto it = bodies.constFind(look); it != bodies.cend()) return *it;
  // A face laid out anew leaves the bodies of its old size behind.
  if (bodies.size() >= 16) bodies.clear();
  QImage image(look.size * look.ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(look.ratio);
  {
    QPainter p(&image);
    paintBody(p, look.size.width(), look.size.height(), look.b, look.face, look.upperLeft, look.lowerRight);
  }
  return *bodies.insert(look, std::move(image));
}

// The scale at which a picture copied by p lands on the very device pixels that filling would
// have set, or 0: a raster device of 32 bits (the body's opaque colours copy unchanged), moved by
// whole pixels and scaled by a whole number.
qreal exactCopyScale(QPainter& p) {
  const QPaintEngine* engine = p.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
      engine->paintDevice()->depth() != 32)
    return 0;
  const QTransform t = p.deviceTransform();
  const qreal ratio = t.m11();
  const bool whole = t.type() <= QTransform::TxScale && t.m22() == ratio && ratio > 0 && ratio == std::round(ratio) &&
                     t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy());
  return whole ? ratio : 0;
}

}  // namespace

QString enterCaption(const QFont& font, int width, int height, int shift) {
  return layOutEnter(QFontMetrics(font), width, height, shift).text;
}

KeyButton::KeyButton(const KeyInfo& info, const QString& caption, FaceResources& resources, QWidget* parent)
    : QAbstractButton(parent), info_(&info), resources_(&resources) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  static const QCursor hand(QPixmap(handCursor), 6, 0);
  setCursor(hand);
  setObjectName(QStringLiteral("key%1").arg(info.code));
  setCaption(caption);
  // What the key does, whatever its caption says at the moment (S+ or SUM +, f or UP f).
  setAccessibleName(uiText(info.spoken));
}

bool KeyButton::event(QEvent* e) {
  const bool result = QAbstractButton::event(e);
  // The style's polish makes buttons see-through again, and then every repaint of a key would
  // paint the face behind it first.
  if (e->type() == QEvent::Polish || e->type() == QEvent::StyleChange) setAttribute(Qt::WA_OpaquePaintEvent);
  return result;
}

void KeyButton::setCaption(const QString& caption) {
  if (caption == text()) return;
  setText(caption);
  // The underlined letter is a calculator key without Alt (the accelerator table); Alt with a
  // letter belongs to the menus, so the button keeps no shortcut of its own.
  setShortcut(QKeySequence());
  update();
}

QFont KeyButton::captionFont() const {
  const FaceFonts& fonts = resources_->fonts();
  if (info_->font == CaptionFont::Large) return fonts.large;
  // Where every caption fits the key font, the narrowed font is the key font: nothing to measure.
  if (info_->font != CaptionFont::Plain || fonts.keyNarrow == fonts.key) return fonts.key;
  const int H = referenceHeight_ > 0 ? referenceHeight_ : height();
  const int space = width() - 2 * (H / 7);
  FontChoice& c = fontChoice_;
  if (c.space != space || c.caption != text() || !(c.key == fonts.key)) {
    c = {fonts.key, text(), space, inkWidth(QFontMetrics(fonts.key), drawnKeyCaption(text(), fonts.key)) > space};
  }
  return c.narrow ? fonts.keyNarrow : fonts.key;
}

const EnterText& KeyButton::enterText(const QFont& font, const QFontMetrics& m, int shift) {
  EnterLayout& l = enterLayouts_[shift == 0 ? 0 : 1];
  if (l.shift != shift || l.size != size() || !(l.font == font))
    l = {font, size(), shift, layOutEnter(m, width(), height(), shift)};
  return l.laid;
}

void KeyButton::paintEvent(QPaintEvent*) {
  if (width() == 0 || height() == 0) return;
  resources_->ensure();
  const FacePalette& pal = resources_->palette();
  const FaceFonts& fonts = resources_->fonts();
  const int H = referenceHeight_ > 0 ? referenceHeight_ : height();
  const bool pressed = drawnPressed();
  const int b = pressed ? H / 10 : H / 7;
  const int s = pressed ? H / 7 : 0;

  QBrush face = pal.displayBrush, light = pal.displayLightBrush, dark = pal.displayDarkBrush;
  if (code() == key::f) face = pal.fKeyBrush, light = pal.fKeyLightBrush, dark = pal.fKeyDarkBrush;
  if (code() == key::g) face = pal.gKeyBrush, light = pal.gKeyLightBrush, dark = pal.gKeyDarkBrush;
  const QBrush& upperLeft = pressed ? dark : light;
  const QBrush& lowerRight = pressed ? light : dark;

  QPainter p(this);
  const int left = 0, top = 0, right = width(), bottom = height();
  if (const qreal scale = exactCopyScale(p); scale > 0)
    p.drawImage(QPoint(0, 0), bodyPicture({size(), b, scale, face, upperLeft, lowerRight}));
  else
    paintBody(p, right, bottom, b, face, upperLeft, lowerRight);

  QString caption = text().left(29);
  QFont font = fonts.key;
  if (characterHeight(font) < 8) caption = caption.toUpper();
  if (info_->font == CaptionFont::Plain) font = captionFont();
  p.setPen(isPrefixKey() && !resources_->twoColour() ? Qt::white : Qt::black);
  const QRect captionRect(QPoint(left + s, top + s), QPoint(right - 1, bottom - 1));
  const int oneLine = Qt::TextSingleLine | mnemonicFlags;

  auto composed = [&](const QString& leftText, const QFont& leftFont, const QString& rightText, const QFont& rightFont,
                      int rightAlign) {
    QRect half = captionRect;
    half.setRight(right / 2 - 1);
    p.setFont(leftFont);
    p.drawText(half, oneLine | Qt::AlignRight | Qt::AlignVCenter, leftText);
    QRect rest = captionRect;
    rest.setLeft((captionRect.right() + 1) / 2);
    p.setFont(rightFont);
    p.drawText(rest, oneLine | Qt::AlignLeft | rightAlign, rightText);
  };

  switch (code()) {
    case key::power:
      composed(QStringLiteral("&Y"), fonts.key, QStringLiteral("x"), fonts.caption, Qt::AlignTop);
      return;
    case key::deltaPercent:
      composed(fonts.symbolKeyText(QStringLiteral("&D")), fonts.symbol, QStringLiteral("%"), fonts.key,
               Qt::AlignVCenter);
      return;
    case key::rollDown:
      composed(QStringLiteral("R"), fonts.key, fonts.symbolCaptionText(QStringLiteral(" &\u00AF")), fonts.symbolCaption,
               Qt::AlignVCenter);
      return;
    case key::enter: {
      p.setFont(font);
      const EnterText& enter = enterText(font, p.fontMetrics(), s);
      const QString& t = enter.text;
      QRect r = enter.measured;
      const int d = (bottom - (r.bottom() + 1)) / 2;
      // The measured rectangle starts at the caption's left edge, which a press moves once more.
      r.translate(0, d);
      r.setRight(right - 1);
      r.setLeft(captionRect.left() + s);
      p.drawText(r, Qt::AlignHCenter | Qt::AlignTop | mnemonicFlags, t);
      return;
    }
    case key::point: {
      const int r = std::min(right, bottom) / 7;
      const int cx = right / 2 + s, cy = bottom / 2 + s;
      // A disc of exactly 2r across, as the ellipse's right and bottom edges are exclusive.
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::black);
      p.setRenderHint(QPainter::Antialiasing);
      p.drawEllipse(QRectF(cx - r, cy - r, 2 * r, 2 * r));
      return;
    }
    case key::sigmaPlus:
      if (fonts.symbolIsSymbol) {
        font = fonts.symbol;
        caption = fonts.symbolKeyText(caption);
      }
      break;
    default:
      if (info_->font == CaptionFont::Large) font = fonts.large;
      break;
  }
  p.setFont(font);
  p.drawText(captionRect, oneLine | Qt::AlignHCenter | Qt::AlignVCenter, caption);
}
