#pragma once

// The start-up benchmark runs this program again, once per measured window: these are that child.
bool isStartUpChild(int argc, char** argv);
int runStartUpChild(int argc, char** argv);
