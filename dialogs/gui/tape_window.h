#pragma once

#include <QAbstractScrollArea>
#include <vector>

#include "dialogs/gui/register_viewer.h"
#include "widgets/dialog_background.h"

class Calculator;
class PaperTape;

// The paper tape's lines, painted straight from the tape: only the lines in sight are drawn, so
// a tape of 10,000 lines costs a key no more than a short one.
class TapeView : public QAbstractScrollArea {
 public:
  TapeView(const PaperTape& tape, QWidget* parent);

  // The lines shown from the top of the view, as many as fit.
  QStringList linesInSight() const;
  // Takes in what the tape gained or lost, staying at its end when it was there.
  void follow();

  // The line the keyboard is on (the arrow keys, Page Up and Down, Home and End move it and the
  // view scrolls with it); the last line while the tape follows the work.
  int currentLine() const;
  const PaperTape& tape() const { return tape_; }
  // The tape as one text, a line each, and where each line starts in it (for screen readers).
  const QString& text() const;
  int lineStart(int line) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  int linesFitting() const;
  void setRange();
  void moveTo(int line);

  const PaperTape& tape_;
  int current_ = -1;  // -1: the last line
  mutable QString text_;
  mutable std::vector<int> starts_;
  mutable bool textValid_ = false;
};

// The sides of the calculator the tape's window tries: its left first, as the stack viewer takes
// the right.
SideOrder tapePlacementOrder();

// "&Fita...": the modeless window of the paper tape, beside the calculator as the viewers are,
// following every key (the main window asks it for a refresh after each). Its tape can be copied
// as text, saved as a UTF-8 text file (one line per entry) and cleared.
class TapeWindow : public TiledDialog {
  Q_OBJECT
 public:
  TapeWindow(Calculator& calc, QWidget* mainWindow);

  TapeView* view() const { return view_; }
  // Shows the new lines once the events waiting are handled (one refresh for many keys).
  void requestRefresh();
  // The buttons' commands.
  void copyTape();
  void saveTape();
  void clearTape();

 protected:
  bool event(QEvent* event) override;

 private:
  Calculator& calc_;
  QWidget* mainWindow_;
  TapeView* view_;
  bool refreshPosted_ = false;
};
