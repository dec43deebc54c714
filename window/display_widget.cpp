/*
 * Shows the control's text and annunciators on a bevelled panel and repaints just the pixels that
 * differ. A change marks the widget and posts one event; when that arrives, a new spoken text is
 * signalled and the new scene, a list of placed glyphs and labels, is compared with the one on the
 * screen. Painting brings a kept picture up to the current scene in the same way and copies from
 * it. So shown_ describes the screen and pictureScene_ the picture, and each must be stored
 * together with what it describes.
 */
#include "window/display_widget.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "engine/key_table.h"
#include "resources/gui/ui_text.h"
#include "window/face_resources.h"

static_assert(hasText(caption::spokenOf(DisplayWidget::controlId)), "the display has its accessible name");

DisplayWidget::DisplayWidget(DisplayControl& control, FaceResources& resources, QWidget* parent)
    : QWidget(parent), control_(&control), resources_(&resources) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setObjectName(QStringLiteral("display"));
  // The control is created before its text is first read.
  control_->create();
  text_ = QString::fromStdString(control_->text());
  spoken_ = spokenText();
  setAccessibleDescription(uiText(caption::spokenOf(controlId)));
}

namespace {
// The pen and hints of the picture's painter (a raster painter's own hints).
const QColor ink = Qt::black;
constexpr QPainter::RenderHints hints = QPainter::TextAntialiasing;
// Only at a whole pixel ratio are the pixels of a rectangle whole: a part of the picture is drawn
// again, or copied, alone.
bool wholePixels(qreal ratio) { return ratio == std::round(ratio); }
}  // namespace

static QEvent::Type turnEvent() {
  // Registered once, at the first call; later calls return the same type.
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

// Gathers the changes of one turn of the event loop: three texts set in a row post one event, and
// only the last is painted and spoken.
void DisplayWidget::changedLater() {
  changed_ = true;
  if (turnPosted_) return;
  turnPosted_ = true;
  QCoreApplication::postEvent(this, new QEvent(turnEvent()));
}

bool DisplayWidget::event(QEvent* e) {
  if (e->type() != turnEvent()) return QWidget::event(e);
  // Cleared first, so that a change made by a slot of the signal below posts a new event.
  turnPosted_ = false;
  const QString now = spokenText();
  if (now != spoken_) {
    const QString before = spoken_;
    // Stored before the signal, so a slot that comes back here finds the new text. Held repaints
    // do not hold back the signal.
    spoken_ = now;
    ++changes_;
    emit spokenChanged(before, now);
  }
  showChanges();
  return true;
}

void DisplayWidget::holdRepaints(bool on) {
  held_ = on;
  if (!on) showChanges();
}

void DisplayWidget::showChanges() {
  // While repaints are held, changed_ stays set, and holdRepaints(false) catches up.
  if (held_ || !changed_) return;
  changed_ = false;
  // Not shown, it is painted whole when it shows.
  if (!isVisible()) {
    shownKnown_ = false;
    return;
  }
  const Scene& now = scene();
  if (!shownKnown_)
    update();
  else if (const QRegion changed = changedPixels(shown_, now); !changed.isEmpty())
    update(logicalRegion(changed));
  // Stored when the update is asked for, not when it is painted: Qt adds up the regions of pending
  // updates, so the next comparison may start from this scene.
  shown_ = now;
  shownKnown_ = true;
}

void DisplayWidget::setText(const std::string& text) {
  const QString shown = QString::fromStdString(control_->setText(text));
  // Compared with what the control made of the text, not with the text passed in.
  if (shown == text_) return;
  text_ = shown;
  changedLater();
}

long DisplayWidget::message(unsigned msg, long wParam, long lParam) {
  const long result = control_->message(msg, wParam, lParam);
  // Any other message counts as a possible change; if the scene turns out equal to the one shown,
  // nothing is repainted.
  if (msg != DM_GETMODES) changedLater();
  return result;
}

QRect DisplayWidget::innerRect() const {
  const int r0 = width(), b0 = height();
  // Both corners belong to the rectangle, hence the -1: a 200 by 40 display gives x 6 to 197 and y
  // 4 to 37.
  return QRect(QPoint(6, 4), QPoint(r0 - 2 - 1, b0 - 2 - 1));
}

QFont DisplayWidget::fitFont(const QString& field, int innerWidth) {
  const QFont& large = resources_->fonts().large;
  const int start = characterHeight(large);
  // Below 3 no font is made and the starting font stays.
  if (start < 3) return large;
  // The last fit is kept and holds until the width, the field, the text or the large font changes.
  if (fit_.innerWidth != innerWidth || fit_.field != field || fit_.text != text_ || !(fit_.start == large)) {
    QFont probe = large;
    // The width measured is that of field and text together plus one blank.
    fit_.height = fitCharacterHeight(start, innerWidth, [&](int height) {
      probe.setPixelSize(height);
      const QFontMetrics m(probe);
      return (field.isEmpty() ? 0 : m.horizontalAdvance(field)) + m.horizontalAdvance(text_) +
             m.horizontalAdvance(QLatin1Char(' '));
    });
    fit_.start = large;
    fit_.innerWidth = innerWidth;
    fit_.field = field;
    fit_.text = text_;
  }
  QFont chosen = large;
  chosen.setPixelSize(fit_.height);
  return chosen;
}

int DisplayWidget::fittedHeight() {
  resources_->ensure();
  return fitFont(QString::fromStdString(control_->exponentField()), innerRect().width()).pixelSize();
}

QPixmap DisplayWidget::newPicture() const {
  // Sized in device pixels but painted in logical ones: 100 by 40 at ratio 2 holds 200 by 80. Its
  // pixels are undefined until drawPanel fills them.
  QPixmap picture(size() * devicePixelRatioF());
  picture.setDevicePixelRatio(devicePixelRatioF());
  return picture;
}

void DisplayWidget::drawPanel(QPainter& p) const {
  const FacePalette& pal = resources_->palette();
  const int L = 0, T = 0, R0 = width(), B0 = height();
  p.fillRect(rect(), pal.displayBrush);
  p.setPen(Qt::NoPen);
  p.setBrush(pal.displayDarkBrush);
  // The dark edge runs along the left and top, the light one along the bottom and right, both 2
  // wide; they meet on the diagonals of the bottom left and top right corners.
  p.drawPolygon(QPolygon({QPoint(L, B0), QPoint(L + 2, B0 - 2), QPoint(L + 2, T + 2), QPoint(R0 - 2, T + 2),
                          QPoint(R0, T), QPoint(L, T)}));
  p.setBrush(pal.displayLightBrush);
  p.drawPolygon(QPolygon({QPoint(L, B0), QPoint(L + 2, B0 - 2), QPoint(R0 - 2, B0 - 2), QPoint(R0 - 2, T + 2),
                          QPoint(R0, T), QPoint(R0, B0)}));
}

void DisplayWidget::makePanel() {
  const FacePalette& pal = resources_->palette();
  const PanelLook look{size(), devicePixelRatioF(), pal.displayBrush, pal.displayLightBrush, pal.displayDarkBrush};
  if (look == panelLook_ && !panel_.isNull()) return;
  panel_ = newPicture();
  QPainter p(&panel_);
  drawPanel(p);
  panelLook_ = look;
}

// Gives the current scene, built again only when its look or the panel changed. The reference is
// to scene_, which the next rebuild overwrites, so whoever needs it longer copies it. The
// resources come first, then the panel, since the layout below measures on it.
const DisplayWidget::Scene& DisplayWidget::scene() {
  resources_->ensure();
  makePanel();
  const QString field = QString::fromLatin1(control_->exponentField());
  QRect inner = innerRect();
  const TextLook look{field, text_, fitFont(field, inner.width()), control_->annunciators(), resources_->fonts().small};
  if (sceneMade_ && scene_.look == look && scene_.panel == panelLook_) return scene_;

  // Drawn in the picture as they always were drawn: the field, the text, the annunciators (where a
  // text and an annunciator meet, their edges mix the same way).
  const qreal ratio = panelLook_.pixelRatio;
  // The transform a painter on the picture has, so the places found here hold when draw() paints
  // them.
  const QTransform device = QTransform::fromScale(ratio, ratio);
  Scene s{panelLook_, look, {}};
  auto add = [&](Piece::Part part, const QRect& rect, Qt::Alignment alignment, const QString& text) {
    for (const DisplayGlyphs::Placed& g : DisplayGlyphs::place(&panel_, device, rect, alignment, text, look.font))
      s.pieces.push_back({part, g});
  };
  if (!field.isEmpty()) {
    add(Piece::field, inner, Qt::AlignRight | Qt::AlignTop, field);
    // The text is cut where the field begins: a right edge of 197 and a field 40 wide leave 157.
    inner.setRight(inner.right() - QFontMetrics(look.font, &panel_).horizontalAdvance(field));
  }
  add(Piece::text, inner, Qt::AlignLeft | Qt::AlignTop, text_);
  const QRect whole = innerRect();
  const int r = whole.right() + 1;
  for (int bit = 0; bit < 6; ++bit) {
    if (!(look.annunciators & (1 << bit))) continue;
    int left = 0, right = 0;
    DisplayControl::annunciatorColumn(bit, r, left, right);
    if (bit == 0) left = whole.left();
    const QRect column(QPoint(left, whole.top()), QPoint(right - 1, whole.bottom()));
    const QRect reach =
        glyphs_.labelReach(column, Qt::AlignHCenter | Qt::AlignBottom,
                           QString::fromUtf8(DisplayControl::annunciatorLabel(bit)), look.small, ink, ratio, hints);
    // An annunciator borrows the glyph's fields: index is its bit, clip its column, and there is
    // no font. drawPieces reads them back that way.
    s.pieces.push_back({Piece::annunciator, {QRawFont(), quint32(bit), 0, 0, column, reach}});
  }
  scene_ = std::move(s);
  sceneMade_ = true;
  return scene_;
}

QRegion DisplayWidget::changedPixels(const Scene& from, const Scene& to) {
  const qreal ratio = to.panel.pixelRatio;
  const QRect whole(QPoint(0, 0), to.panel.size * ratio);
  // A label is drawn from a picture at whole pixel ratios only.
  if (!(from.panel == to.panel) || !wholePixels(ratio)) return whole;
  const QList<Piece>&a = from.pieces, &b = to.pieces;
  qsizetype first = 0, last = 0;
  // In other fonts no piece looks the same.
  if (from.look.font == to.look.font && from.look.small == to.look.small) {
    // Equal pieces at both ends are skipped: with digits of one width, 12.34 to 12.94 leaves first
    // = 3 and last = 1, so one glyph differs. The bound n - first keeps the ends from overlapping:
    // 11 to 111 matches two in front and none behind.
    const qsizetype n = std::min(a.size(), b.size());
    while (first < n && a[first] == b[first]) ++first;
    while (last < n - first && a[a.size() - 1 - last] == b[b.size() - 1 - last]) ++last;
  }
  // As a few rectangles, each copied to the screen at once: the changed glyphs of the field, of
  // the text, and each annunciator's label.
  QRect field, text;
  QRegion changed;
  auto add = [&](const Piece& piece) {
    if (piece.part == Piece::field)
      field |= piece.placed.reach;
    else if (piece.part == Piece::text)
      text |= piece.placed.reach;
    else
      changed |= piece.placed.reach;
  };
  // Old pieces count as well as new ones, as their pixels must be wiped.
  for (qsizetype k = first; k < a.size() - last; ++k) add(a[k]);
  for (qsizetype k = first; k < b.size() - last; ++k) add(b[k]);
  return (changed | field | text) & whole;
}

QRegion DisplayWidget::logicalRegion(const QRegion& devicePixels) const {
  const qreal ratio = devicePixelRatioF();
  if (ratio == 1) return devicePixels;
  QRegion logical;
  // Rounded outwards: at ratio 2, device pixels 5 to 10 become logical 2 to 5, which cover device
  // pixels 4 to 11.
  for (const QRect& r : devicePixels)
    logical |= QRectF(QPointF(r.topLeft()) / ratio, QSizeF(r.size()) / ratio).toAlignedRect();
  return logical;
}

void DisplayWidget::drawPieces(QPainter& p, const Scene& scene, const QRegion* within) {
  // As the scene measured the annunciators' pictures.
  p.setPen(ink);
  // The caches compare colour and hints, so the painter must have exactly those used in scene();
  // others would empty the caches and draw labels unlike the measured ones.
  p.setRenderHints(p.renderHints(), false);
  p.setRenderHints(hints);
  QList<DisplayGlyphs::Placed> glyphs;
  for (const Piece& piece : scene.pieces)
    if (piece.part != Piece::annunciator && (!within || within->intersects(piece.placed.reach)))
      glyphs.push_back(piece.placed);
  glyphs_.draw(p, scene.look.font, glyphs);
  for (const Piece& piece : scene.pieces)
    if (piece.part == Piece::annunciator && (!within || within->intersects(piece.placed.reach)))
      glyphs_.drawLabel(p, piece.placed.clip, Qt::AlignHCenter | Qt::AlignBottom,
                        QString::fromUtf8(DisplayControl::annunciatorLabel(int(piece.placed.index))), scene.look.small);
}

void DisplayWidget::updatePicture(const Scene& now) {
  if (!pictureMade_ || picture_.isNull() || !(pictureScene_.panel == now.panel) || !wholePixels(now.panel.pixelRatio)) {
    picture_ = panel_.copy();
    QPainter p(&picture_);
    drawPieces(p, now, nullptr);
  } else if (const QRegion changed = changedPixels(pictureScene_, now); !changed.isEmpty()) {
    // Only there: the panel again, and every piece that reaches into it, in their order.
    const QRegion logical = logicalRegion(changed);
    const qreal ratio = now.panel.pixelRatio;
    QRegion device;
    // Back in device pixels from the widened rectangles, so that pieces touching only the added
    // rim are drawn again too.
    for (const QRect& r : logical) device |= QRect(r.topLeft() * ratio, r.size() * ratio);
    QPainter p(&picture_);
    for (const QRect& r : logical) p.drawPixmap(r, panel_, QRectF(r.topLeft() * ratio, r.size() * ratio));
    // A piece may reach out of the wiped part; without the clip its soft edges there would be
    // drawn twice and darken.
    p.setClipRegion(logical);
    drawPieces(p, now, &device);
  }
  pictureScene_ = now;
  pictureMade_ = true;
}

// Draws the current scene afresh on a copy of the panel, leaving picture_ as it is.
QImage DisplayWidget::drawnWhole() {
  const Scene& now = scene();
  QPixmap whole = panel_.copy();
  {
    QPainter p(&whole);
    drawPieces(p, now, nullptr);
  }
  return whole.toImage();
}

void DisplayWidget::paintEvent(QPaintEvent* e) {
  const Scene& now = scene();
  updatePicture(now);
  // The difference is empty when this paint covers the whole widget.
  if (!shownKnown_ && !changed_ && (QRegion(rect()) - e->region()).isEmpty()) {
    // The first paint, whole: the screen shows this scene.
    shown_ = now;
    shownKnown_ = true;
  } else if (!shownKnown_ || !(shown_.look == now.look && shown_.panel == now.panel)) {
    // A look the screen was not told of (an expose before the turn that marks a change): only
    // this paint's region shows it, so the rest is painted again.
    shownKnown_ = false;
    // Without the mark showChanges would return at once; with shownKnown_ false it asks for a
    // whole update, or waits if repaints are held.
    changed_ = true;
    showChanges();
  }
  // Rectangle by rectangle: a large picture copied through a clip of many is slower.
  QPainter p(this);
  const qreal ratio = picture_.devicePixelRatio();
  if (!wholePixels(ratio)) return p.drawPixmap(0, 0, picture_);
  // The source is in the picture's own pixels: x = 10 and width 20 at ratio 2 read from 20, 40
  // wide.
  for (const QRect& r : e->region()) p.drawPixmap(r, picture_, QRectF(r.topLeft() * ratio, r.size() * ratio));
}

void DisplayWidget::mousePressEvent(QMouseEvent* e) {
  emit clicked(controlId);
  QWidget::mousePressEvent(e);
}
