/*
 * Holds the key table to the two sources it must agree with: the lookup from row and column to key
 * code, and the string table's captions. Lookups are compared by address, so they must hand back
 * the entry inside keyTable and not a copy. The last test pins which font a key or caption is
 * drawn in.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/key_table.h"
#include "resources/strings.h"

namespace {

TEST(KeyTable, EveryKeySitsWhereItsCodeSays) {
  std::set<std::pair<int, int>> places;
  for (const KeyInfo& k : keyTable) {
    SCOPED_TRACE(k.code);
    EXPECT_TRUE(isKeyCode(k.code));
    EXPECT_EQ(keyCodeAt(k.row, k.column), k.code);
    EXPECT_EQ(keyInfo(k.code), &k);
    // insert reports false for a pair already present, so two keys claiming one place fail here.
    EXPECT_TRUE(places.insert({k.row, k.column}).second);
  }
  EXPECT_EQ(keyCodeAt(4, 6), 0);  // below ENTER
  EXPECT_EQ(keyCodeAt(0, 1), 0);
  EXPECT_EQ(keyCodeAt(1, 11), 0);
  for (int code : {0, 9, 46, 50, -1}) EXPECT_EQ(keyInfo(code), nullptr) << code;
}

// The face prints an f or g caption exactly where the string table has its text.
TEST(KeyTable, CaptionsAreTheStringTablesTexts) {
  for (const KeyInfo& k : keyTable) {
    SCOPED_TRACE(k.code);
    EXPECT_EQ(k.caption, k.code);
    // Key 11, for example, must have an f caption exactly when text 4211 exists, and a g caption
    // exactly when 4311 does.
    EXPECT_EQ(k.fCaption != 0, hasText(4200 + k.code));
    EXPECT_EQ(k.gCaption != 0, hasText(4300 + k.code));
    if (k.fCaption) {
      EXPECT_EQ(keyOfCaption(k.fCaption), &k);
    }
    if (k.gCaption) {
      EXPECT_EQ(keyOfCaption(k.gCaption), &k);
    }
    for (int spoken : {k.spoken, k.fSpoken, k.gSpoken}) {
      if (spoken) {
        EXPECT_FALSE(loadText(spoken).empty()) << spoken;
      }
    }
  }
  for (int id : {4216, 4226, 4319, 4241, 4340, 4200, 5000}) EXPECT_EQ(keyOfCaption(id), nullptr) << id;
}

TEST(KeyTable, FontsOfTheCaptions) {
  const std::set<KeyCode> large = {key::d0, key::d1, key::d2, key::d3,  key::d4,       key::d5,       key::d6,
                                   key::d7, key::d8, key::d9, key::add, key::subtract, key::multiply, key::divide};
  // Comparing two booleans checks both directions: the keys listed are large, and no other key is.
  for (const KeyInfo& k : keyTable) EXPECT_EQ(k.font == CaptionFont::Large, large.count(k.code) == 1) << k.code;
  EXPECT_EQ(keyInfo(key::sigmaPlus)->font, CaptionFont::Symbol);
  EXPECT_EQ(captionFont(caption::clearStat), CaptionFont::Symbol);
  EXPECT_EQ(captionFont(caption::sigmaMinus), CaptionFont::Symbol);
  EXPECT_EQ(captionFont(caption::amort), CaptionFont::Plain);
  EXPECT_EQ(captionFont(caption::sqrtX), CaptionFont::Composed);
}

}  // namespace
