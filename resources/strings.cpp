#include "resources/strings.h"

std::string loadText(int) { return {}; }  // placeholder until the table is filled
