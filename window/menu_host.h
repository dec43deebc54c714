#pragma once

class Calculator;
struct Options;

// What the menus ask of the window they belong to: the calculator they gray items for, the
// options they check, and where a chosen item goes.
class MenuHost {
 public:
  virtual const Calculator& machine() const = 0;
  virtual Options& options() = 0;
  // An item chosen (or asked for in help mode): the command of its id.
  virtual void menuItemChosen(int id) = 0;
  // Whether the window a command opens is open (its item shows a check mark).
  virtual bool windowOpen(int id) const = 0;
  virtual void stopProgram() = 0;
  virtual void setHelpMode(bool on) = 0;

 protected:
  ~MenuHost() = default;
};
