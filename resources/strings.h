#pragma once

#include <string>

// Every user-visible text by its number (UTF-8). A number without a text gives an empty text.
std::string loadText(int number);
