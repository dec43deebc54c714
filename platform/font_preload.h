#pragma once

#include <thread>

// The fonts' set-up takes milliseconds of a start: done on threads of their own while the main
// thread connects to the window system and builds the window, the first font the window asks for
// finds it done.

// Loads the font configuration (its files and the fonts' caches). Made before the QApplication.
class FontConfigPreload {
 public:
  FontConfigPreload();
  ~FontConfigPreload();
  FontConfigPreload(const FontConfigPreload&) = delete;
  FontConfigPreload& operator=(const FontConfigPreload&) = delete;

 private:
  std::thread loader_;
};

// Fills Qt's font database and finds the application font's fallback faces. Made once the
// QApplication exists, and gone before it.
class FontDatabasePreload {
 public:
  FontDatabasePreload();
  ~FontDatabasePreload();
  FontDatabasePreload(const FontDatabasePreload&) = delete;
  FontDatabasePreload& operator=(const FontDatabasePreload&) = delete;

 private:
  std::thread loader_;
};
