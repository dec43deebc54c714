#pragma once

#include <string>

class HeadlessWindow;

// The machine and its display as one JSON object (the --json output of tarvik-cli).
std::string jsonOutput(HeadlessWindow& window);

// The name of an entry state ("Idle", "DigitEntry", ...).
const char* entryStateName(int state);
