#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/key_codes.h"

namespace key {
// Not keypad keys: the PC keyboard's Backspace command, and the Edit menu's undo and redo.
constexpr KeyCode backspace = -1, undo = -2, redo = -3;
}  // namespace key

// The keys that one token of tarvik-cli stands for: a number (its digit, ".", EEX and CHS
// keys), a physical key by name, a shifted function (prefix and key), "BS", "UNDO", "REDO", or "#NN".
// Empty when the token is unknown.
std::optional<std::vector<KeyCode>> keysOfToken(const std::string& token);

// The keys of a run of tokens, in order; empty when a token is unknown (then named in *unknown).
std::optional<std::vector<KeyCode>> keysOfTokens(const std::vector<std::string>& tokens,
                                                 std::string* unknown = nullptr);

// The same for text of tokens separated by white space, split where it stands.
std::optional<std::vector<KeyCode>> keysOfText(std::string_view text, std::string* unknown = nullptr);

// Appends the keys of one token; false (keys as they were) when it is unknown.
bool appendKeysOfToken(std::string_view token, std::vector<KeyCode>& keys);

// Splits text at white space.
std::vector<std::string> splitTokens(const std::string& text);
