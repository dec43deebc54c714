#pragma once

#include <QEvent>
#include <array>
#include <functional>

#include "platform/beside_calculator.h"
#include "widgets/dialog_background.h"

class Calculator;
class QBoxLayout;
class QLabel;
class QPushButton;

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

// A button in the row of a window beside the calculator, named for the tests. With a command, the
// keyboard goes back to the calculator after it, so that the keys go on at once.
QPushButton* addBesideButton(QBoxLayout& row, QDialog& window, const QString& text, const char* name,
                             std::function<void()> command = {});

enum class ViewerKind { Stack, Financial, Statistics };

// Where each viewer opens (placementBeside by the order of its kind), nothing else open.
std::optional<QPoint> viewerPlacement(ViewerKind kind, const QRect& main, const QRect& desk, const QSize& size);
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
