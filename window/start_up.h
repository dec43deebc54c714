#pragma once

#include <QString>

// A window placement; notSet (-32768) in any field means it was never saved.
struct Placement {
  static constexpr int notSet = -32768;
  int x = notSet, y = notSet, width = notSet, height = notSet;
  bool operator==(const Placement&) const = default;
};

// The saved placement when it fits the screen, else 16, 16 and ten sixteenths of the screen.
Placement checkPlacement(const Placement& saved, int screenWidth, int screenHeight);

// The longest command line (a state file's path) that is accepted; a longer one ends the program.
constexpr int maxCommandLine = 261;

// The program: from the single-instance guard to the end of the event loop.
int runTarvik(int argc, char** argv);
