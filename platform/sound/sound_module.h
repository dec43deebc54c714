#pragma once

// The entry points of the key-click module (libtarvik_sound), resolved at run time by KeyClick.
class QObject;

extern "C" {
using AudioOutputPresentFn = bool (*)();
using SoundCreateFn = void* (*)(const char* url, QObject* parent);  // the sound is owned by parent
using SoundPlayFn = bool (*)(void* sound);                          // false when it cannot be played
using SoundStopFn = void (*)(void* sound);
}
