#include "platform/beside_calculator.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace {

// The mark of a window placed beside the calculator, which later ones keep clear of.
constexpr char besideMark[] = "tarvikBesideCalculator";

// The first free place from at, stepping along the side (down beside it, rightwards above or
// below it) past the taken windows it meets; none once the window would leave the area.
std::optional<QPoint> freePlace(QPoint at, bool down, const QRect& desk, const QSize& size,
                                std::span<const QRect> taken) {
  for (bool moved = true; moved;) {
    moved = false;
    const QRect r(at, size);
    if (!desk.contains(r)) return std::nullopt;
    for (const QRect& t : taken)
      if (r.intersects(t)) {
        if (down)
          at.setY(t.y() + t.height());
        else
          at.setX(t.x() + t.width());
        moved = true;
        break;
      }
  }
  return at;
}

}  // namespace

std::optional<QPoint> placementBeside(SideOrder order, const QRect& main, const QRect& desk, const QSize& size,
                                      std::span<const QRect> taken) {
  // Edges as the window system counts them: right and bottom lie just outside.
  const int left = main.x(), top = main.y(), right = main.x() + main.width(), bottom = main.y() + main.height();
  const int deskLeft = desk.x(), deskTop = desk.y(), deskRight = desk.x() + desk.width(),
            deskBottom = desk.y() + desk.height();
  const int w = size.width(), h = size.height();
  std::optional<QPoint> first;
  for (const SidePlacement& p : order) {
    const int d = p.offset;
    std::optional<QPoint> at;
    switch (p.side) {
      case Side::Right:
        if (deskRight - right > w) at = QPoint(right + d, top);
        break;
      case Side::Left:
        if (left - deskLeft > w) at = QPoint(left - w - d, top);
        break;
      case Side::Above:
        if (deskTop + h < top) at = QPoint(left + d, top - h);
        break;
      case Side::Below:
        if (deskBottom - bottom > h) at = QPoint(left + d, bottom);
        break;
    }
    if (!at) continue;
    if (taken.empty()) return at;
    if (!first) first = at;
    const bool beside = p.side == Side::Right || p.side == Side::Left;
    if (const auto free = freePlace(*at, beside, desk, size, taken)) return free;
  }
  return first;
}

bool placeBesideCalculator(QWidget& window, const QWidget& calculator, SideOrder order) {
  window.setProperty(besideMark, true);
  // The frame is the window system's: the window is framed as the calculator is.
  const QRect mainFrame = calculator.frameGeometry(), mainClient = calculator.geometry();
  const QSize outer =
      window.size() + QSize(mainFrame.width() - mainClient.width(), mainFrame.height() - mainClient.height());
  QScreen* screen = calculator.screen();
  if (!screen) return false;
  std::vector<QRect> taken;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w != &window && w->isVisible() && w->property(besideMark).toBool()) taken.push_back(w->frameGeometry());
  const auto at = placementBeside(order, mainFrame, screen->availableGeometry(), outer, taken);
  if (at) window.move(*at);
  return at.has_value();
}

void setStaysOnTop(QWidget& window, bool on) {
  Qt::WindowFlags flags = window.windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, on);
  if (flags == window.windowFlags()) return;
  if (QWindow* native = window.windowHandle()) {
    // Told to the window system as it is: setWindowFlags would make a new native window (hidden,
    // with another id than the one the conversion calculator was given).
    window.overrideWindowFlags(flags);
    native->setFlags(flags);
  } else {
    window.setWindowFlags(flags);
  }
}
