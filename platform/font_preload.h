#pragma once

#include <thread>

// Loads the font configuration (its files and the fonts' caches: several milliseconds) on a
// thread of its own while the program connects to the window system, so that the first font the
// window asks for finds it loaded. Made before the QApplication; joined when it goes.
class FontConfigPreload {
 public:
  FontConfigPreload();
  ~FontConfigPreload();
  FontConfigPreload(const FontConfigPreload&) = delete;
  FontConfigPreload& operator=(const FontConfigPreload&) = delete;

 private:
  std::thread loader_;
};
