/*
 * Looks up a digit's key code; outside 0..9 it gives 0, no key.
 */
#include "engine/key_codes.h"

namespace {
constexpr KeyCode digitKeys[10] = {key::d0, key::d1, key::d2, key::d3, key::d4,
                                   key::d5, key::d6, key::d7, key::d8, key::d9};
}

KeyCode keyOfDigit(int digit) { return digit >= 0 && digit <= 9 ? digitKeys[digit] : 0; }
