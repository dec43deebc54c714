#pragma once

#include <QString>
#include <initializer_list>

#include "resources/strings.h"

// A text of the string table as Qt shows it, optionally filled with arguments (formatText).
QString uiText(int number, std::initializer_list<TextArg> args = {});
