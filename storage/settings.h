#pragma once

#include <string>

class IniFile;

// A window placement in screen pixels; notSet (-32768) in any field means it was never saved.
struct Placement {
  static constexpr int notSet = -32768;
  int x = notSet, y = notSet, width = notSet, height = notSet;
  bool operator==(const Placement&) const = default;
};

// The choices of the Options menu.
struct Options {
  bool alwaysOnTop = false;
  bool keyClicks = false;
  // Nothing in the program reads it: it goes from the settings file back to the file.
  bool useAsWinCalc = false;
  // [Options] Splash=No starts without the splash. Only read: the file keeps the line as it was.
  bool splash = true;
  bool operator==(const Options&) const = default;
};

// The faces of the calculator face: the one asked for, the one really obtained, and the symbol face.
struct FaceNames {
  std::string faceRequested = "Arial";
  std::string faceInUse;
  std::string symbolFace = "Symbol";
  bool operator==(const FaceNames&) const = default;
};

// What the program keeps between runs in TARVIK.INI.
struct Settings {
  Placement windowPlacement;
  Options options;
  FaceNames faces;
  // The schedule window's amortisation system by its word (price, rounded, sac), as the user
  // last chose it; the schedule takes a word it does not know for price.
  std::string scheduleSystem = "price";
  // The face's last fitting of its fonts, as the window writes it ([Face] Fitted): read back as
  // it was written, and ignored by the window when it does not fit the face it has.
  std::string fittedFonts;
};

// Longest face name taken from the file (in characters); the rest of a longer one is dropped.
constexpr std::size_t maxFaceName = 31;

// The settings file's name, TARVIK.INI, and the autosave file's, TARVIK.FIN (no folder).
std::string iniFileName();
std::string autosaveFileName();

// The Location, Options and Fonts keys; a missing file or key gives its default.
Settings readSettings(const IniFile& ini);
// Writes the keys back: Location and Options in place (the placement only when current is
// given: a minimised window leaves the stored one), PATH = programDirectory, and the Fonts
// section built anew with its three warning lines first.
void writeSettings(IniFile& ini, const Settings& settings, const Placement* current,
                   const std::string& programDirectory);
