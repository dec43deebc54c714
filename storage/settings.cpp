/*
 * Converts between the lines of an IniFile and a Settings value. Neither direction touches the
 * disk: the profile must be loaded before readSettings, and saved after writeSettings for the
 * changes to last. Most section and key names come from the string table, so reader and writer
 * must keep using the same text numbers.
 */
#include "storage/settings.h"

#include <algorithm>
#include <cctype>

#include "engine/display_control.h"
#include "resources/strings.h"
#include "storage/ini_file.h"

namespace {

namespace text {
// warning1 and warningText1 each start a run of three consecutive numbers, 101 to 103 and 104 to
// 106, which writeSettings reaches by adding 0 to 2.
constexpr int fonts = 100, warning1 = 101, warningText1 = 104, faceRequested = 107, faceInUse = 108, symbolFace = 109,
              arial = 110, symbol = 111;
constexpr int location = 6000, useAsWinCalc = 6011, ini = 10090, width = 10091, height = 10092, fin = 10093,
              product = 11001, alwaysOnTop = 30007, keyClicks = 30008, options = 30009, splash = 37000, no = 37001;
}  // namespace text

// A key of the program's own, like X and Y: its value is a word of the program, not a text.
constexpr char scheduleSystemKey[] = "ScheduleSystem";
// The window's record of its last font fitting, in a section of its own.
constexpr char faceSection[] = "Face", fittedKey[] = "Fitted";

// An integer key as the profile reads it: blanks, an optional sign and the digits up to the
// first other character (none gives 0), held in 16 bits like every placement value.
int readInteger(const IniFile& ini, const std::string& section, const std::string& key, int fallback) {
  const auto value = ini.find(section, key);
  // Only a missing key takes the fallback; a key that is there with an empty value gives 0.
  if (!value) return fallback;
  const std::string& v = *value;
  std::size_t i = 0;
  while (i < v.size() && std::isspace(static_cast<unsigned char>(v[i]))) ++i;
  const bool negative = i < v.size() && v[i] == '-';
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) ++i;
  long n = 0;
  // The cap keeps n from overflowing on a long run of digits, yet lies outside 16 bits so that the
  // clamp below decides: "123456" stops at 99999 and gives 32767, "-123456" gives -32768.
  for (; i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])); ++i)
    n = std::min(n * 10 + (v[i] - '0'), 99999L);
  if (negative) n = -n;
  return static_cast<int>(std::clamp(n, -32768L, 32767L));
}

std::string faceName(const std::string& s) { return utf8Prefix(s, maxFaceName); }

// "No" in any case, with blanks around it, or 0.
bool saysNo(std::string_view value) {
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.remove_prefix(1);
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.remove_suffix(1);
  const std::string_view no = textView(text::no);
  // With both ends given, std::equal compares lengths too, so a longer word that merely begins
  // with the text does not match.
  return value == "0" || std::equal(value.begin(), value.end(), no.begin(), no.end(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

std::string iniFileName() { return loadText(text::product) + loadText(text::ini); }
std::string autosaveFileName() { return loadText(text::product) + loadText(text::fin); }

Settings readSettings(const IniFile& ini) {
  Settings s;
  const std::string location = loadText(text::location), options = loadText(text::options),
                    fonts = loadText(text::fonts);
  Placement& p = s.windowPlacement;
  // Each value falls back by itself, so a profile may yield a placement that is only partly set.
  p.x = readInteger(ini, location, "X", Placement::notSet);
  p.y = readInteger(ini, location, "Y", Placement::notSet);
  p.width = readInteger(ini, location, loadText(text::width), Placement::notSet);
  p.height = readInteger(ini, location, loadText(text::height), Placement::notSet);
  s.options.alwaysOnTop = readInteger(ini, options, loadText(text::alwaysOnTop), 0) != 0;
  s.options.keyClicks = readInteger(ini, options, loadText(text::keyClicks), 0) != 0;
  s.options.useAsWinCalc = readInteger(ini, options, loadText(text::useAsWinCalc), 0) != 0;
  // Unlike the flags above, a missing key keeps the default in Settings, and an unrecognised word
  // means on. writeSettings does not write this key, so the user's line stays as it is.
  if (const auto splash = ini.find(options, loadText(text::splash))) s.options.splash = !saysNo(*splash);
  s.scheduleSystem = ini.getString(options, scheduleSystemKey, "price");
  s.fittedFonts = ini.getString(faceSection, fittedKey, "");
  // faceInUse is not read back; writeSettings records whatever the caller's Settings holds.
  s.faces.faceRequested = faceName(ini.getString(fonts, loadText(text::faceRequested), loadText(text::arial)));
  s.faces.symbolFace = faceName(ini.getString(fonts, loadText(text::symbolFace), loadText(text::symbol)));
  return s;
}

void writeSettings(IniFile& ini, const Settings& settings, const Placement* current,
                   const std::string& programDirectory) {
  const std::string location = loadText(text::location), options = loadText(text::options),
                    fonts = loadText(text::fonts);
  // Without a current placement the lines already in the profile stay.
  if (current) {
    ini.setString(location, "X", std::to_string(current->x));
    ini.setString(location, "Y", std::to_string(current->y));
    ini.setString(location, loadText(text::width), std::to_string(current->width));
    ini.setString(location, loadText(text::height), std::to_string(current->height));
  }
  ini.setString(location, "PATH", programDirectory);
  auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
  ini.setString(options, loadText(text::alwaysOnTop), flag(settings.options.alwaysOnTop));
  ini.setString(options, loadText(text::keyClicks), flag(settings.options.keyClicks));
  ini.setString(options, loadText(text::useAsWinCalc), flag(settings.options.useAsWinCalc));
  ini.setString(options, scheduleSystemKey, settings.scheduleSystem);
  // An empty record leaves an earlier one in place instead of clearing it.
  if (!settings.fittedFonts.empty()) ini.setString(faceSection, fittedKey, settings.fittedFonts);

  // Rebuilt every time, so that the warnings always head it and nothing else stays in it.
  while (ini.hasSection(fonts)) ini.removeSection(fonts);
  // The first call creates the section anew, and later keys are added at its end, so the order of
  // these calls is the order in the file.
  for (int i = 0; i < 3; ++i) ini.setString(fonts, loadText(text::warning1 + i), loadText(text::warningText1 + i));
  // The user's own lines went with the old section, so settings must already carry the faces that
  // readSettings found, or their choice is lost.
  ini.setString(fonts, loadText(text::faceRequested), settings.faces.faceRequested);
  ini.setString(fonts, loadText(text::faceInUse), settings.faces.faceInUse);
  ini.setString(fonts, loadText(text::symbolFace), settings.faces.symbolFace);
}
