#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/key_codes.h"
#include "resources/strings.h"

// Text numbers of the face's captions: a key's main caption is its code, its f caption 4200 +
// code and its g caption 4300 + code; the group titles over the keys are 5000 to 5002.
namespace caption {
constexpr int fOf(KeyCode code) { return 4200 + code; }
constexpr int gOf(KeyCode code) { return 4300 + code; }

constexpr int amort = fOf(key::n), price = fOf(key::power), clearStat = fOf(key::sst), prefix = fOf(key::enter);
constexpr int sqrtX = gOf(key::power), eToX = gOf(key::reciprocal), deltaDays = gOf(key::eex);
constexpr int weightedMean = gOf(key::d6), xEstimate = gOf(key::d1), yEstimate = gOf(key::d2);
constexpr int mean = gOf(key::d0), sigmaMinus = gOf(key::sigmaPlus);
constexpr int bond = textId(5000), clear = textId(5001), depreciation = textId(5002);

// The captions a face without colours or without a symbol font shows instead.
constexpr int upF = textId(30010), downG = textId(30011), stat = textId(30012), sumMinus = textId(30013),
              sumPlus = textId(30014), sqrtWords = textId(30015);

// What a screen reader says for the caption, key, group title or control numbered id.
constexpr int spokenOf(int id) { return 40000 + id; }
}  // namespace caption

// How a caption is drawn: with its layer's plain font (the key font on a key, the caption font
// above and below), the large font of the digits and the four operators, the symbol font, or
// composed by the key or label itself (two fonts, a radical, bars or a drawn point).
enum class CaptionFont : unsigned char { Plain, Large, Symbol, Composed };

// One key of the keypad: where it sits, what it shows and says, and the tarvik-cli tokens of each
// layer (space-separated names, the first is the one the help lists; empty for none).
struct KeyInfo {
  KeyCode code;
  int row, column;  // 1..4, 1..10
  int caption;      // text numbers; fCaption and gCaption are 0 where the face prints none
  int fCaption, gCaption;
  CaptionFont font, fFont, gFont;
  int spoken, fSpoken, gSpoken;  // text numbers of the accessible names (0 with no caption)
  std::string_view tokens, fTokens, gTokens;
  // The PC keys that press it (0 for none): a letter with or without Shift, a key of the main
  // block, a key of the numeric pad, and a character typed however it is typed. The others
  // (Ctrl letters, arrows, Delete, Enter) are listed with the accelerators.
  char letter, mainKey, padKey, typed;
};

namespace key_table_detail {
struct Row {
  KeyCode code;
  bool fCaption, gCaption;
  CaptionFont font, fFont, gFont;
  std::string_view tokens, fTokens, gTokens;
  std::string_view pcKeys;  // letter, main-block key, pad key, typed character; '_' for none
};

constexpr char pcKey(std::string_view keys, std::size_t k) { return k < keys.size() && keys[k] != '_' ? keys[k] : 0; }

constexpr KeyInfo expand(const Row& r) {
  const int f = r.fCaption ? caption::fOf(r.code) : 0, g = r.gCaption ? caption::gOf(r.code) : 0;
  return {r.code,
          r.code / 10,
          r.code % 10 == 0 ? 10 : r.code % 10,
          r.code,
          f,
          g,
          r.font,
          r.fFont,
          r.gFont,
          caption::spokenOf(r.code),
          f ? caption::spokenOf(f) : 0,
          g ? caption::spokenOf(g) : 0,
          r.tokens,
          r.fTokens,
          r.gTokens,
          pcKey(r.pcKeys, 0),
          pcKey(r.pcKeys, 1),
          pcKey(r.pcKeys, 2),
          pcKey(r.pcKeys, 3)};
}

using F = CaptionFont;
constexpr bool Y = true, N = false;
constexpr F P = F::Plain, L = F::Large, S = F::Symbol, C = F::Composed;

// Sorted by key code: code, whether it has an f and a g caption, the fonts of its three captions,
// its tokens for the plain, f and g layers, and its PC keys (letter, main block, pad, typed).
constexpr Row rows[] = {
    {key::divide, N, N, L, P, P, "/ \xC3\xB7", "", "", "__//"},
    {key::n, Y, Y, P, P, P, "n", "AMORT", "12x", "N___"},
    {key::i, Y, Y, P, P, P, "i", "INT", "12/", "I___"},
    {key::pv, Y, Y, P, P, P, "PV", "NPV", "CFo", "P___"},
    {key::pmt, Y, Y, P, P, P, "PMT", "RND", "CFj", "M___"},
    {key::fv, Y, Y, P, P, P, "FV", "IRR", "Nj", "V___"},
    {key::chs, N, Y, P, P, P, "CHS", "", "DATE", "H___"},
    {key::d7, N, Y, L, P, P, "", "FIX7", "BEG", "_77_"},
    {key::d8, N, Y, L, P, P, "", "FIX8", "END", "_88_"},
    {key::d9, N, N, L, P, P, "", "FIX9", "", "_99_"},
    {key::multiply, N, N, L, P, P, "x * \xC3\x97", "", "", "__**"},
    {key::power, Y, Y, C, P, C, "y^x", "PRICE", "sqrt", "Y___"},
    {key::reciprocal, Y, Y, P, P, C, "1/x", "YTM", "e^x", "X___"},
    {key::percentTotal, Y, Y, P, P, P, "%T", "SL", "LN", "T___"},
    {key::deltaPercent, Y, Y, C, P, P, "D%", "SOYD", "FRAC", "D___"},
    {key::percent, Y, Y, P, P, P, "%", "DB", "INTG", "___%"},
    {key::eex, N, Y, P, P, C, "EEX", "", "DYS", "E___"},
    {key::d4, N, Y, L, P, P, "", "FIX4", "D.MY", "_44_"},
    {key::d5, N, Y, L, P, P, "", "FIX5", "M.DY", "_55_"},
    {key::d6, N, Y, L, P, C, "", "FIX6", "xw", "_66_"},
    {key::subtract, N, N, L, P, P, "-", "", "", "__--"},
    {key::runStop, Y, Y, P, P, P, "R/S", "P/R", "PSE", ""},
    {key::sst, Y, Y, P, S, P, "SST", "CLSTAT", "BST", ""},
    {key::rollDown, Y, Y, C, P, P, "RDN", "CLPRGM", "GTO", ""},
    {key::swapXY, Y, Y, P, P, P, "swap x<>y", "CLFIN", "x_le_y x<=y", "___<"},
    {key::clx, Y, Y, P, P, P, "CLx", "CLREG", "x=0", "C___"},
    {key::enter, Y, Y, C, P, P, "ENTER", "PREFIX", "LSTx", ""},
    {key::d1, N, Y, L, P, C, "", "FIX1", "xr", "_11_"},
    {key::d2, N, Y, L, P, C, "", "FIX2", "yr", "_22_"},
    {key::d3, N, Y, L, P, P, "", "FIX3", "n!", "_33_"},
    {key::add, N, N, L, P, P, "+", "", "", "__++"},
    {key::off, N, N, P, P, P, "Off", "", "", ""},
    {key::f, N, N, P, P, P, "f", "", "", "F___"},
    {key::g, N, N, P, P, P, "g", "", "", "G___"},
    {key::sto, N, N, P, P, P, "STO", "", "", "S___"},
    {key::rcl, N, N, P, P, P, "RCL", "", "", "R___"},
    {key::d0, N, Y, L, P, C, "", "FIX0", "mean", "_00_"},
    {key::point, N, Y, C, P, P, ".", "SCI", "s", "___."},
    {key::sigmaPlus, N, Y, S, P, S, "S+", "", "S-", "U___"},
};

constexpr auto build() {
  std::array<KeyInfo, std::size(rows)> t{};
  for (std::size_t k = 0; k < std::size(rows); ++k) t[k] = expand(rows[k]);
  return t;
}
}  // namespace key_table_detail

// The 39 keys, sorted by code. The keypad, its captions, the accelerators, tarvik-cli and the
// tests all read this one table.
inline constexpr std::array<KeyInfo, 39> keyTable = key_table_detail::build();

// Index of a key code in keyTable, -1 when the code names no key.
constexpr int keyIndex(KeyCode code) {
  if (!isKeyCode(code)) return -1;
  return code - 10 - (code > 46 ? 1 : 0);
}

// The code of the key at row 1..4, column 1..10; 0 outside the keypad and below ENTER (row 4,
// column 6), which spans two rows.
constexpr KeyCode keyCodeAt(int row, int column) {
  if (row < 1 || row > 4 || column < 1 || column > 10) return 0;
  const KeyCode code = 10 * row + column % 10;
  return isKeyCode(code) ? code : 0;
}

// The row of a key code; null for a code that names no key.
constexpr const KeyInfo* keyInfo(KeyCode code) {
  const int k = keyIndex(code);
  return k < 0 ? nullptr : &keyTable[static_cast<std::size_t>(k)];
}

namespace key_table_detail {
constexpr bool indexedByCode() {
  for (std::size_t k = 0; k < keyTable.size(); ++k)
    if (keyIndex(keyTable[k].code) != static_cast<int>(k)) return false;
  return true;
}
static_assert(indexedByCode(), "the key table holds each key code once, sorted");

constexpr bool everyTextExists() {
  for (const KeyInfo& k : keyTable)
    for (int id : {k.caption, k.fCaption, k.gCaption, k.spoken, k.fSpoken, k.gSpoken})
      if (id != 0 && !hasText(id)) return false;
  for (int id : {caption::bond, caption::clear, caption::depreciation})
    if (!hasText(caption::spokenOf(id))) return false;
  return true;
}
static_assert(everyTextExists(), "every caption and accessible name of the key table is in the string table");
}  // namespace key_table_detail

// The key whose f or g caption is numbered id (null for any other number), and that caption's font.
constexpr const KeyInfo* keyOfCaption(int id) {
  const KeyInfo* info = keyInfo(id - (id < caption::gOf(0) ? caption::fOf(0) : caption::gOf(0)));
  return info && (info->fCaption == id || info->gCaption == id) ? info : nullptr;
}
constexpr CaptionFont captionFont(int id) {
  const KeyInfo* info = keyOfCaption(id);
  if (!info) return CaptionFont::Plain;
  return info->fCaption == id ? info->fFont : info->gFont;
}
