#include "dialogs/gui/splash_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>

#include "resources/gui/ui_text.h"
#include "widgets/dialog_background.h"
#include "widgets/dialog_units.h"

namespace {

// Counts from the first call, so 0 is a valid drawnAt_ and -1 can mean not yet painted.
qint64 steadyMs() {
  static QElapsedTimer started = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return started.elapsed();
}

bool isUserInput(QEvent::Type t) {
  switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: return true;
    default: return false;
  }
}

}  // namespace

SplashWindow::SplashWindow(Clock clock)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      clock_(clock ? std::move(clock) : Clock(steadyMs)) {
  setObjectName(QStringLiteral("splashWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  setAccessibleName(uiText(8000));
  const DialogUnits du = applyTemplate(*this, 136, 95);
  iconBox_ = du.rect(6, 6, 30, 30);
  titleBox_ = du.rect(50, 6, 80, 30);
  noticeBox_ = du.rect(6, 42, 124, 48);
  // The boxes must be set by now: the font is fitted to noticeBox_.
  chooseNoticeFont(du.y(18));

  // In the middle of the desktop.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desk = screen->geometry();
    move(desk.x() + desk.width() / 2 - width() / 2, desk.y() + desk.height() / 2 - height() / 2);
  }
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &SplashWindow::closeIfDue);
}

SplashWindow::~SplashWindow() { holdInput(false); }

void SplashWindow::chooseNoticeFont(int templateUnitHeight) {
  const int h0 = std::min(15, templateUnitHeight / 3);
  // The face the system gives a font without a face name (its general font), used light.
  const QString family = QFontInfo(font()).family();
  const QString notice = uiText(8000);
  // Largest size first: with templateUnitHeight 36 it tries 12, 11 and so on down to 4, which
  // stays even if the text is still too tall.
  for (int h = h0; h >= 4; --h) {
    noticeFont_ = QFont(family);
    noticeFont_.setWeight(QFont::Light);
    noticeFont_.setStyleStrategy(QFont::PreferQuality);
    noticeFont_.setPixelSize(h);
    const QRect needed =
        QFontMetrics(noticeFont_).boundingRect(QRect(0, 0, noticeBox_.width(), 10000), Qt::TextWordWrap, notice);
    if (needed.height() <= noticeBox_.height()) break;
  }
}

void SplashWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintDialogTile(p, rect());
  // The thin border of a window without a caption.
  p.setPen(Qt::black);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  paintRaisedFrame(p, rect().adjusted(1, 1, -1, -1));
  paintIconBox(p, iconBox_);
  paintTitleBox(p, titleBox_);
  p.setFont(noticeFont_);
  p.setPen(Qt::black);
  p.drawText(noticeBox_, Qt::TextWordWrap | Qt::TextDontClip, uiText(8000));
  p.end();
  // Shown since its first paint: repainting while it waits does not lengthen the wait.
  if (drawnAt_ < 0) drawnAt_ = clock_();
}

void SplashWindow::startUpComplete(QWidget* keysFor) {
  complete_ = true;
  keysFor_ = keysFor;
  // A window system that has not painted it yet: it counts as shown from now.
  if (drawnAt_ < 0) drawnAt_ = clock_();
  holdInput(true);
  closeIfDue();
}

void SplashWindow::closeIfDue() {
  if (!complete_) return;
  const qint64 left = minimumShownMs - (clock_() - drawnAt_);
  if (left > 0) {
    timer_.start(static_cast<int>(left));
    return;
  }
  timer_.stop();
  holdInput(false);
  close();
  handOverHeldInput();
}

void SplashWindow::handOverHeldInput() {
  const std::vector<HeldInput> held = std::move(held_);
  held_.clear();
  for (const HeldInput& k : held) {
    QObject* to = k.receiver.data();
    if (k.typed && keysFor_) to = keysFor_->focusWidget() ? keysFor_->focusWidget() : keysFor_.data();
    if (to) QCoreApplication::sendEvent(to, k.event.get());
  }
}

void SplashWindow::holdInput(bool on) {
  if (on == holding_ || !qApp) return;
  holding_ = on;
  if (on)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
  if (!holding_ || !isUserInput(event->type())) return false;
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Taken as the focus widget's own: no shortcut acts, and the key comes as a press to keep.
      event->accept();
      break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: held_.push_back({watched, std::unique_ptr<QEvent>(event->clone()), true}); break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      // Taken from the widget its window hands it to, and given to that widget again: the window
      // would not deliver a press a second time.
      if (!watched->isWidgetType()) return false;
      held_.push_back({watched, std::unique_ptr<QEvent>(event->clone()), false});
      break;
    default: break;
  }
  return true;
}
