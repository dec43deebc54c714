#pragma once

#include <QTimer>
#include <functional>

#include "dialogs/gui/register_viewer.h"
#include "engine/programs.h"
#include "widgets/dialog_background.h"

class Calculator;
class QTableWidget;

// The sides of the calculator the program window tries: its right first, stepping past the
// viewers already there.
SideOrder programPlacementOrder();

// "Programa...": the modeless window beside the calculator that lists the whole program memory,
// line 00 to 99: each line's number, its key codes as the display shows them and its keys as the
// captions read. The current program line is marked and followed as keys, SST, BST and GTO move
// it; while a program runs, a timer follows the line at most every 50 ms, so that the run pays
// nothing for the window. Double-clicking a line makes it the program line. The listing can be
// copied as text, saved, opened (replacing program memory as one change to undo) and printed.
class ProgramWindow : public TiledDialog {
  Q_OBJECT
 public:
  ProgramWindow(Calculator& calc, QWidget* mainWindow);

  // Filled in by the calculator's window: stop a running program (the window's commands are the
  // user's, as a key is), and the after-change path once the window changed the machine.
  std::function<void()> stopProgram;
  std::function<void()> changed;

  // How often a running program's line is followed.
  static constexpr int runningFollowMs = 50;

  QTableWidget* table() const { return table_; }
  // The line marked as the current program line.
  int markedLine() const { return marked_; }
  // After a change of the machine: shows the lines that changed and marks the program line once
  // the events waiting are handled; while a program runs, only the timer follows it.
  void requestRefresh();

  // The buttons' commands and the double-click.
  void copyListing();
  void saveListing();
  void openListing();
  // Opens the listing at path: true when program memory became its program; a refused listing
  // is told and changes nothing.
  bool openListingPath(const QString& path);
  void printListing();
  void chooseLine(int line);

 protected:
  bool event(QEvent* event) override;

 private:
  void refresh();
  void showStep(int line);
  void markLine(int line);
  void followRun();

  Calculator& calc_;
  QWidget* mainWindow_;
  QTableWidget* table_;
  ProgramMemory shown_{};
  int marked_ = -1;
  bool refreshPosted_ = false;
  QTimer runTimer_;
};
