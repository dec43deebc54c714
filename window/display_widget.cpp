#include "window/display_widget.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include "engine/key_table.h"
#include "resources/gui/ui_text.h"
#include "window/face_resources.h"

static_assert(hasText(caption::spokenOf(DisplayWidget::controlId)), "the display has its accessible name");

DisplayWidget::DisplayWidget(DisplayControl& control, FaceResources& resources, QWidget* parent)
    : QWidget(parent), control_(&control), resources_(&resources) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setObjectName(QStringLiteral("display"));
  control_->create();
  text_ = QString::fromStdString(control_->text());
  spoken_ = spokenText();
  setAccessibleDescription(uiText(caption::spokenOf(controlId)));
}

void DisplayWidget::repaintInside() {
  if (held_) {
    changedWhileHeld_ = true;
    return;
  }
  update(rect().adjusted(2, 2, -2, -2));
}

void DisplayWidget::holdRepaints(bool on) {
  held_ = on;
  if (on || !changedWhileHeld_) return;
  changedWhileHeld_ = false;
  repaintInside();
}

static QEvent::Type announceEvent() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void DisplayWidget::announceLater() {
  if (announcing_) return;
  announcing_ = true;
  QCoreApplication::postEvent(this, new QEvent(announceEvent()));
}

bool DisplayWidget::event(QEvent* e) {
  if (e->type() != announceEvent()) return QWidget::event(e);
  announcing_ = false;
  const QString now = spokenText();
  if (now != spoken_) {
    const QString before = spoken_;
    spoken_ = now;
    ++changes_;
    emit spokenChanged(before, now);
  }
  return true;
}

void DisplayWidget::setText(const std::string& text) {
  const QString shown = QString::fromStdString(control_->setText(text));
  if (shown == text_) return;
  text_ = shown;
  announceLater();
  repaintInside();
}

long DisplayWidget::message(unsigned msg, long wParam, long lParam) {
  const long result = control_->message(msg, wParam, lParam);
  if (msg != DM_GETMODES) {
    announceLater();
    repaintInside();
  }
  return result;
}

QRect DisplayWidget::innerRect() const {
  const int r0 = width(), b0 = height();
  return QRect(QPoint(6, 4), QPoint(r0 - 2 - 1, b0 - 2 - 1));
}

QFont DisplayWidget::fitFont(const QString& field, int innerWidth) {
  const QFont& large = resources_->fonts().large;
  const int start = characterHeight(large);
  // Below 3 no font is made and the starting font stays.
  if (start < 3) return large;
  if (fit_.innerWidth != innerWidth || fit_.field != field || fit_.text != text_ || !(fit_.start == large)) {
    QFont probe = large;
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
  p.drawPolygon(QPolygon({QPoint(L, B0), QPoint(L + 2, B0 - 2), QPoint(L + 2, T + 2), QPoint(R0 - 2, T + 2),
                          QPoint(R0, T), QPoint(L, T)}));
  p.setBrush(pal.displayLightBrush);
  p.drawPolygon(QPolygon({QPoint(L, B0), QPoint(L + 2, B0 - 2), QPoint(R0 - 2, B0 - 2), QPoint(R0 - 2, T + 2),
                          QPoint(R0, T), QPoint(R0, B0)}));
}

void DisplayWidget::drawText(QPainter& p) {
  const QString& field = textLook_.field;
  p.setPen(Qt::black);
  QRect inner = innerRect();
  p.setFont(textLook_.font);
  if (!field.isEmpty()) {
    glyphs_.drawText(p, inner, Qt::AlignRight | Qt::AlignTop, field, textLook_.font);
    inner.setRight(inner.right() - p.fontMetrics().horizontalAdvance(field));
  }
  glyphs_.drawText(p, inner, Qt::AlignLeft | Qt::AlignTop, text_, textLook_.font);
}

void DisplayWidget::drawAnnunciators(QPainter& p) {
  const int flags = control_->annunciators();
  if (flags == 0) return;
  p.setPen(Qt::black);
  p.setFont(resources_->fonts().small);
  const QRect whole = innerRect();
  const int r = whole.right() + 1;
  for (int bit = 0; bit < 6; ++bit) {
    if (!(flags & (1 << bit))) continue;
    int left = 0, right = 0;
    DisplayControl::annunciatorColumn(bit, r, left, right);
    if (bit == 0) left = whole.left();
    const QRect column(QPoint(left, whole.top()), QPoint(right - 1, whole.bottom()));
    glyphs_.drawLabel(p, column, Qt::AlignHCenter | Qt::AlignBottom,
                      QString::fromUtf8(DisplayControl::annunciatorLabel(bit)), resources_->fonts().small);
  }
}

void DisplayWidget::paintEvent(QPaintEvent*) {
  resources_->ensure();
  const FacePalette& pal = resources_->palette();
  const PanelLook panelLook{size(), devicePixelRatioF(), pal.displayBrush, pal.displayLightBrush, pal.displayDarkBrush};
  if (!(panelLook == panelLook_) || panel_.isNull()) {
    panel_ = newPicture();
    QPainter p(&panel_);
    drawPanel(p);
    panelLook_ = panelLook;
    picture_ = QPixmap();
  }
  const QString field = QString::fromLatin1(control_->exponentField());
  const TextLook textLook{field, text_, fitFont(field, innerRect().width()), control_->annunciators(),
                          resources_->fonts().small};
  if (!(textLook == textLook_) || picture_.isNull()) {
    picture_ = panel_.copy();
    textLook_ = textLook;
    // In the order the panel was always drawn in: where a text and an annunciator meet, their
    // edges mix the same way.
    QPainter p(&picture_);
    drawText(p);
    drawAnnunciators(p);
  }
  QPainter(this).drawPixmap(0, 0, picture_);
}

void DisplayWidget::mousePressEvent(QMouseEvent* e) {
  emit clicked(controlId);
  QWidget::mousePressEvent(e);
}
