#pragma once

#include <string>

// tarvik-cli's usage line and its --help, in the language of the texts (resources/language.h).
std::string usageText();
std::string helpText();
