#pragma once

#include <QEvent>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <functional>
#include <optional>
#include <span>

#include "widgets/dialog_background.h"

class Calculator;
class QLabel;

// A command posted (or sent) to a viewer: 124 shows the registers again, 123 hands the keyboard
// focus back to the calculator, 1 closes it.
class ViewerCommandEvent : public QEvent {
 public:
  static constexpr int close = 1, focus = 123, refresh = 124;
  static QEvent::Type type();
  explicit ViewerCommandEvent(int id) : QEvent(type()), id(id) {}
  int id;
};

// What a window beside the calculator does with such a command: refresh calls refresh, focus hands
// the keyboard focus to the main window, close ends the window (as its Encerra button does).
void handleViewerCommand(const ViewerCommandEvent& command, QDialog& window, QWidget* mainWindow,
                         const std::function<void()>& refresh);

enum class ViewerKind { Stack, Financial, Statistics };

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
// The same for each viewer, by the order of its kind.
std::optional<QPoint> viewerPlacement(ViewerKind kind, const QRect& main, const QRect& desk, const QSize& size);
// Moves window beside main by placementBeside, clear of the visible viewers when it can be; it
// stays where it is when no test passes.
void placeBeside(QWidget& window, const QWidget& main, SideOrder order, bool avoidViewers = false);

// One of the three modeless windows that show registers beside the keypad. It reads the
// calculator and changes nothing; it shows the registers again when the main window posts
// the refresh after a key.
class RegisterViewer : public TiledDialog {
  Q_OBJECT
 public:
  RegisterViewer(ViewerKind kind, const Calculator& calc, QWidget* mainWindow);

  ViewerKind kind() const { return kind_; }
  // The characters of the fixed-pitch font that fit across the stack viewer's X field.
  int stackFieldChars() const { return stackFieldChars_; }
  // The value field with that control number (101 onwards).
  QLabel* field(int control) const;

 protected:
  bool event(QEvent* event) override;

 private:
  void build();
  void place();
  void refresh();

  ViewerKind kind_;
  const Calculator& calc_;
  QWidget* mainWindow_;
  std::array<QLabel*, 6> fields_{};
  int fieldCount_ = 0;
  int stackFieldChars_ = 0;
};
