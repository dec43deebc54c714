#pragma once

#include <QString>

// A text of the string table, or the given text while the table has none under that number.
QString uiText(int number, const char* fallback);
