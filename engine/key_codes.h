#pragma once

// A key is named by its row (first digit) and column (second digit, 0 for the tenth column).
// Code 46 does not exist: ENTER spans two rows and has code 36.
using KeyCode = int;

namespace key {
constexpr KeyCode divide = 10, n = 11, i = 12, pv = 13, pmt = 14, fv = 15, chs = 16;
constexpr KeyCode d7 = 17, d8 = 18, d9 = 19, multiply = 20;
constexpr KeyCode power = 21, reciprocal = 22, percentTotal = 23, deltaPercent = 24, percent = 25, eex = 26;
constexpr KeyCode d4 = 27, d5 = 28, d6 = 29, subtract = 30;
constexpr KeyCode runStop = 31, sst = 32, rollDown = 33, swapXY = 34, clx = 35, enter = 36;
constexpr KeyCode d1 = 37, d2 = 38, d3 = 39, add = 40;
constexpr KeyCode off = 41, f = 42, g = 43, sto = 44, rcl = 45, d0 = 47, point = 48, sigmaPlus = 49;
}  // namespace key

// the digit of a digit key, -1 for any other code (asked several times for every key)
constexpr int digitOfKey(KeyCode code) {
  switch (code) {
    case key::d0: return 0;
    case key::d1: return 1;
    case key::d2: return 2;
    case key::d3: return 3;
    case key::d4: return 4;
    case key::d5: return 5;
    case key::d6: return 6;
    case key::d7: return 7;
    case key::d8: return 8;
    case key::d9: return 9;
    default: return -1;
  }
}
// true for the ten digit keys
constexpr bool isDigitKey(KeyCode code) { return digitOfKey(code) >= 0; }
// the key that carries digit d (0..9)
KeyCode keyOfDigit(int digit);
// true for codes that name a key of the keypad (10..45, 47..49)
constexpr bool isKeyCode(int code) { return code >= 10 && code <= 49 && code != 46; }
