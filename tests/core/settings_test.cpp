/*
 * Checks how settings pass between INI text and the Settings struct. readSettings takes values or
 * defaults from a parsed IniFile, and writeSettings puts them back into an IniFile whose text() is
 * the resulting file. Updating the same IniFile that was read is what lets foreign sections and
 * the order of keys survive. Whole-text comparisons fix the order of sections and keys and the
 * \r\n line ends, so a change in the written layout shows up here.
 */
#include "storage/settings.h"

#include <gtest/gtest.h>

#include "storage/ini_file.h"

namespace {

// Works on text alone, without touching the disk; an empty string gives the same result as a file
// with no settings.
Settings parsed(const std::string& text) {
  IniFile ini;
  ini.parse(text);
  return readSettings(ini);
}

}  // namespace

TEST(Settings, MissingFileGivesTheDefaults) {
  const Settings s = parsed("");
  EXPECT_EQ(s.windowPlacement, Placement{});
  EXPECT_EQ(s.windowPlacement.x, -32768);
  EXPECT_EQ(s.options, Options{});
  EXPECT_EQ(s.faces.faceRequested, "Arial");
  EXPECT_EQ(s.faces.symbolFace, "Symbol");
  EXPECT_EQ(s.scheduleSystem, "price");
  EXPECT_EQ(s.fittedFonts, "");
}

TEST(Settings, WrittenAndReadBack) {
  Settings s;
  // These are alwaysOnTop, keyClicks and useAsWinCalc. splash keeps its default, and the expected
  // text has no line for it; reading back still matches because a missing line means the default.
  s.options = {true, true, true};
  s.faces = {"DejaVu Sans", "DejaVu Sans", "Standard Symbols PS"};
  s.scheduleSystem = "sac";
  // The value holds both ';' and '=', so a line must split at its first '=' only and a ';' inside
  // a value must not start a comment.
  s.fittedFonts = "1;d1;Liberation%20Sans;x=y";
  const Placement at{-20, 30, 0, 300};  // a width of 0 is passed on as it is
  IniFile ini;
  // The placement to store is passed apart from the settings, as a pointer that may be null.
  writeSettings(ini, s, &at, "/opt/tarvik/bin/");
  EXPECT_EQ(ini.text(),
            "[Location]\r\nX=-20\r\nY=30\r\nWidth=0\r\nHeight=300\r\nPATH=/opt/tarvik/bin/\r\n\r\n"
            "[Options]\r\nAlwaysOnTop=1\r\nKeyClicks=1\r\nUseAsWinCalc=1\r\nScheduleSystem=sac\r\n\r\n"
            "[Face]\r\nFitted=1;d1;Liberation%20Sans;x=y\r\n\r\n"
            "[Fonts]\r\nWARNING1=\"These are the REQUESTED fonts for the calculator \"\r\n"
            "WARNING2=ARIAL recommended for Face Font, and SYMBOL recommended for Symbol\r\n"
            "WARNING3=The fonts selected must be scaleable\r\n"
            "Face Font Requested=DejaVu Sans\r\nFace Font Actually Used=DejaVu Sans\r\n"
            "Symbol Font=Standard Symbols PS\r\n");
  const Settings back = parsed(ini.text());
  EXPECT_EQ(back.windowPlacement, at);
  EXPECT_EQ(back.options, s.options);
  EXPECT_EQ(back.faces.faceRequested, "DejaVu Sans");
  EXPECT_EQ(back.faces.symbolFace, "Standard Symbols PS");
  EXPECT_EQ(back.scheduleSystem, "sac");
  EXPECT_EQ(back.fittedFonts, s.fittedFonts);
}

// Without a current placement (the window is minimised) the stored one stays; Location and
// Options keep their place and whatever else the file holds, Fonts is built anew.
TEST(Settings, UpdatesInPlaceAndRebuildsTheFonts) {
  IniFile ini;
  ini.parse(
      "; mine\n[Fonts]\nSymbol Font=Sym\nExtra=1\nWARNING2=old\nFace Font Requested=Liberation Sans\n"
      "[Options]\nKeyClicks=1\nAlwaysOnTop=0\n[Location]\nY=5\nX=7\nWidth=400\nHeight=300\n[intl]\nsDecimal=,\n");
  Settings s = readSettings(ini);
  EXPECT_EQ(s.windowPlacement, (Placement{7, 5, 400, 300}));
  EXPECT_TRUE(s.options.keyClicks);
  EXPECT_FALSE(s.options.alwaysOnTop);
  EXPECT_EQ(s.faces.faceRequested, "Liberation Sans");
  EXPECT_EQ(s.faces.symbolFace, "Sym");
  s.options.alwaysOnTop = true;
  // Reading fills the requested face; the one in use is set here and written on its own line.
  s.faces.faceInUse = "Liberation Sans";
  writeSettings(ini, s, nullptr, "/usr/bin/");
  // Keys the file lacked are added at the end of their section: UseAsWinCalc and ScheduleSystem
  // under Options, PATH under Location. Y stays before X. Extra and the old WARNING2 are gone with
  // the old Fonts section, and the new one comes last.
  EXPECT_EQ(ini.text(),
            "; mine\r\n[Options]\r\nKeyClicks=1\r\nAlwaysOnTop=1\r\nUseAsWinCalc=0\r\nScheduleSystem=price\r\n"
            "[Location]\r\nY=5\r\nX=7\r\nWidth=400\r\nHeight=300\r\nPATH=/usr/bin/\r\n[intl]\r\nsDecimal=,\r\n\r\n"
            "[Fonts]\r\nWARNING1=\"These are the REQUESTED fonts for the calculator \"\r\n"
            "WARNING2=ARIAL recommended for Face Font, and SYMBOL recommended for Symbol\r\n"
            "WARNING3=The fonts selected must be scaleable\r\n"
            "Face Font Requested=Liberation Sans\r\nFace Font Actually Used=Liberation Sans\r\nSymbol Font=Sym\r\n");
}

struct IntegerCase {
  // The text after "X=" in the file.
  const char* value;
  int expected;
};

class SettingsInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(SettingsInteger, ReadAsTheProfileReadsIt) {
  EXPECT_EQ(parsed(std::string("[Location]\nX=") + GetParam().value + "\n").windowPlacement.x, GetParam().expected);
}

// Reading takes the leading number and ignores what follows, so "12px" is 12. A value without
// digits, even an empty one, is 0 and not the default of -32768 that a missing line gives. Numbers
// too large stop at the 16-bit limits.
INSTANTIATE_TEST_SUITE_P(Values, SettingsInteger,
                         testing::Values(IntegerCase{"120", 120}, IntegerCase{"-20", -20}, IntegerCase{"", 0},
                                         IntegerCase{"abc", 0}, IntegerCase{"12px", 12}, IntegerCase{"+7", 7},
                                         IntegerCase{"99999999999999999999", 32767},
                                         IntegerCase{"-99999999999999999999", -32768}));

TEST(Settings, FaceNamesKeepAtMost31Characters) {
  const std::string longName(40, 'a');
  // Two-byte characters are never cut in half.
  std::string accented;
  // The limit counts characters, not bytes: 31 of these two-byte letters take 62 bytes.
  for (int i = 0; i < 40; ++i) accented += "é";
  const Settings s = parsed("[Fonts]\nFace Font Requested=" + longName + "\nSymbol Font=" + accented + "\n");
  EXPECT_EQ(s.faces.faceRequested, std::string(31, 'a'));
  EXPECT_EQ(s.faces.symbolFace.size(), 62u);
  EXPECT_EQ(s.faces.symbolFace.substr(0, 2), "é");
}

TEST(Settings, OptionsOtherThanZeroAreOn) {
  // Options are read as numbers: 2 is on, while "x" has no digits, counts as 0 and is off.
  const Settings s = parsed("[Options]\nAlwaysOnTop=2\nKeyClicks=x\nUseAsWinCalc=1\n");
  EXPECT_TRUE(s.options.alwaysOnTop);
  EXPECT_FALSE(s.options.keyClicks);
  EXPECT_TRUE(s.options.useAsWinCalc);
}

// [Options] Splash=No (any case, 0 too) starts without the splash; anything else, or no such
// line, shows it. The line is left as it was written.
TEST(Settings, SplashShowsUnlessTheFileSaysNo) {
  // "Nope" shows that the whole word must match, and the last case that the key counts only under
  // [Options].
  const struct {
    const char* file;
    bool splash;
  } cases[] = {
      {"", true},
      {"[Options]\nSplash=No\n", false},
      {"[Options]\nSplash= no \n", false},
      {"[Options]\nSplash=NO\n", false},
      {"[Options]\nSplash=0\n", false},
      {"[Options]\nSplash=Yes\n", true},
      {"[Options]\nSplash=\n", true},
      {"[Options]\nSplash=Nope\n", true},
      {"[Fonts]\nSplash=No\n", true},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(c.file).options.splash, c.splash) << c.file;

  IniFile ini;
  ini.parse("[Options]\r\nSplash= no \r\nKeyClicks=1\r\n");
  writeSettings(ini, readSettings(ini), nullptr, "/usr/bin/");
  // The first 41 characters are the section head, the two lines as they were read, blanks
  // included, and four letters of the key added after them.
  EXPECT_EQ(ini.text().substr(0, 41), "[Options]\r\nSplash= no \r\nKeyClicks=1\r\nAlwa");
}
