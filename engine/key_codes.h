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

// true for the ten digit keys
bool isDigitKey(KeyCode code);
// the digit of a digit key, -1 for any other code
int digitOfKey(KeyCode code);
// the key that carries digit d (0..9)
KeyCode keyOfDigit(int digit);
// true for codes that name a key of the keypad (10..45, 47..49)
constexpr bool isKeyCode(int code) { return code >= 10 && code <= 49 && code != 46; }
