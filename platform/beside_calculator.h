#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <span>

class QWidget;

// The windows opened beside the calculator (the register viewers, the paper tape, the help, the
// program window) are placed by one rule, so that none covers another while there is room.

// A side of the calculator a window may open on, offset pixels along it; the four sides in the
// order a window tries them.
enum class Side { Right, Left, Above, Below };
struct SidePlacement {
  Side side;
  int offset;
};
using SideOrder = std::span<const SidePlacement, 4>;

// Where a window of that outer size opens beside the main window's frame: the first placement of
// its order whose test passes within the desktop's available area; none when no test passes.
// Windows already open there (taken) are stepped past along the side while the area allows; when
// no side has a free place, the first placement that passes stands.
std::optional<QPoint> placementBeside(SideOrder order, const QRect& main, const QRect& desk, const QSize& size,
                                      std::span<const QRect> taken = {});

// Moves window beside the calculator by placementBeside, clear of every other visible window
// placed so (the calculator's screen's available area, frames as the window system draws the
// calculator's). False, the window left where it is, when no side passes; the window counts as
// beside the calculator from now on either way.
bool placeBesideCalculator(QWidget& window, const QWidget& calculator, SideOrder order);

// Keeps window above other programs' windows exactly when on, as "Sempre no Topo" keeps the
// calculator, without making it a new native window.
void setStaysOnTop(QWidget& window, bool on);
