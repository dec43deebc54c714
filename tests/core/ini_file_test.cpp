#include "dialogs/ini_file.h"

#include <gtest/gtest.h>

TEST(IniFile, ReadsWithoutRegardToCaseAndKeepsEverythingElse) {
  IniFile ini;
  ini.parse("; settings\r\n[Location]\r\nx=10\r\n\r\n[Options]\r\nKey Clicks = 1 \r\n");
  EXPECT_EQ(ini.getString("location", "X", "?"), "10");
  EXPECT_EQ(ini.getString("OPTIONS", "key clicks", "?"), "1");
  EXPECT_EQ(ini.getString("Options", "missing", "fallback"), "fallback");
  EXPECT_EQ(ini.getString("nowhere", "x", "fallback"), "fallback");

  ini.setString("Location", "X", "20");   // in place
  ini.setString("Location", "y", "30");   // at the end of its section, before the blank line
  ini.setString("Fonts", "Symbol Font", "Symbol");  // a new section at the end
  EXPECT_EQ(ini.text(),
            "; settings\r\n[Location]\r\nX=20\r\ny=30\r\n\r\n[Options]\r\nKey Clicks = 1 \r\n\r\n[Fonts]\r\n"
            "Symbol Font=Symbol\r\n");
}

TEST(IniFile, RemovesKeysAndWholeSections) {
  IniFile ini;
  ini.parse("[a]\nk=1\nj=2\n[b]\nk=3\n");
  ini.removeKey("A", "K");
  ini.removeSection("b");
  EXPECT_EQ(ini.text(), "[a]\r\nj=2\r\n");
  EXPECT_FALSE(ini.hasSection("b"));
}

TEST(IniFile, QuotesKeepBlanks) {
  IniFile ini;
  ini.setString("intl", "sThousand", " ");
  EXPECT_EQ(ini.getString("intl", "sThousand", "?"), " ");
  IniFile again;
  again.parse(ini.text());
  EXPECT_EQ(again.getString("intl", "sThousand", "?"), " ");
}

TEST(IniFile, MissingFileIsEmpty) {
  IniFile ini("/nonexistent/folder/TARVIK.INI");
  EXPECT_FALSE(ini.load());
  EXPECT_EQ(ini.getString("intl", "sDecimal", "."), ".");
  EXPECT_FALSE(ini.save());
}
