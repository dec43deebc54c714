#pragma once

#include <string>

#include "engine/key_codes.h"

// What a key or function is called on the paper tape: its caption as the face draws it (the
// symbols of the composed and symbol-face captions included, the CLEAR functions with their group
// title). layer is 0, key::f or key::g.
//
// A shifted key without a caption of its own is named by its prefix and its key ("f 7"), except
// where the prefix is dropped and the key acts as without it ("+" after f).
const std::string& tapeName(KeyCode code, int layer);
