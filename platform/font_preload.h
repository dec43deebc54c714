#pragma once

// The fonts' set-up takes milliseconds of a start. Run on threads of their own (std::jthread, so
// that they are joined as they go) while the main thread connects to the window system and
// builds the window, the first font the window asks for finds it done.

// Loads the font configuration (its files and the fonts' caches); begun before the QApplication.
void loadFontConfiguration();
// Fills Qt's font database and finds the application font's fallback faces; begun once the
// QApplication exists, and joined before it goes.
void loadFontDatabase();
