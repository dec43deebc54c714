#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class Calculator;

// The modeless windows beside the keypad that show the machine: the three register viewers, the
// paper tape and the program's listing. They follow every change, go out of sight with the minimised calculator and
// come back with it.
class ViewerWindows : public QObject {
 public:
  ViewerWindows(Calculator& calc, QWidget& mainWindow);

  // What the program window asks of the calculator's window: a running program stopped, and the
  // after-change path once it changed the machine.
  std::function<void()> stopProgram, changed;

  // A viewer's, the tape's or the program's menu command: opens its window, or closes it when it is open. False
  // for any other id.
  bool toggle(int id);
  // The handle of the window a command opens (nullptr for any other id); it empties itself when
  // its window goes.
  QPointer<QWidget>* handle(int id);
  bool isOpen(int id) { return handle(id) && !handle(id)->isNull(); }

  // Shows the registers and the tape's new lines once the events waiting are handled: one refresh
  // for many changes.
  void refresh();
  // The calculator was minimised (the open windows hide) or came back (they show again).
  void followMinimised(bool minimised);

 private:
  void refreshNow();

  Calculator& calc_;
  QWidget& main_;
  QPointer<QWidget> stack_, statistics_, financial_, tape_, program_;
  // The windows hidden with the minimised calculator, shown again when it comes back.
  QList<QPointer<QWidget>> hidden_;
  bool refreshPosted_ = false;
};
