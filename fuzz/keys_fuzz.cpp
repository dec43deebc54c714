// Arbitrary key sequences through the calculator: as raw key codes, or as tarvik-cli tokens.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/headless_window.h"
#include "engine/key_tokens.h"

namespace {

// Every key of the keypad, then a code without a key and the Backspace command.
constexpr KeyCode keys[] = {10,
                            11,
                            12,
                            13,
                            14,
                            15,
                            16,
                            17,
                            18,
                            19,
                            20,
                            21,
                            22,
                            23,
                            24,
                            25,
                            26,
                            27,
                            28,
                            29,
                            30,
                            31,
                            32,
                            33,
                            34,
                            35,
                            36,
                            37,
                            38,
                            39,
                            40,
                            41,
                            42,
                            43,
                            44,
                            45,
                            47,
                            48,
                            49,
                            46,
                            key::backspace};
// Bounds the keys of one input: exact for raw codes, while a token list may pass it by the keys of
// its last token.
constexpr std::size_t maxKeys = 256;
constexpr long maxSteps = 500;

}  // namespace

// A new window for each input keeps one run's registers and prefixes out of the next. No result is
// compared, so a finding is a crash, a hang or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte is read below, so an empty input has to leave here.
  if (size == 0) return 0;
  HeadlessWindow w;
  // The lowest bit of the first byte picks the reading: 0x61 is odd and means tokens, 0x60 means
  // raw codes.
  if (data[0] & 1) {
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<KeyCode> pressed;
    for (const std::string& t : splitTokens(text)) {
      // A token that yields no keys is skipped, and the rest of the text still counts.
      if (const auto k = keysOfToken(t)) pressed.insert(pressed.end(), k->begin(), k->end());
      if (pressed.size() > maxKeys) break;
    }
    w.pressKeys(pressed, maxSteps);
  } else {
    std::vector<KeyCode> pressed;
    // Starts at 1, past the selector byte. The remainder by the table's 41 entries makes each byte
    // a key: 40 gives Backspace, 41 wraps to code 10.
    for (std::size_t k = 1; k < size && pressed.size() < maxKeys; ++k)
      pressed.push_back(keys[data[k] % (sizeof keys / sizeof keys[0])]);
    w.pressKeys(pressed, maxSteps);
  }
  (void)w.displayLine();
  return 0;
}
