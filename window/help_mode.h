#pragma once

// The HELP cursor over the calculator and its menus while context help mode is on: the next
// key, menu command, display or label click then opens the help instead of acting.
class HelpModeCursor {
 public:
  void set(bool on);
  bool shown() const { return shown_; }

 private:
  bool shown_ = false;
};
