/*
 * Fills the numbered text through formatText and converts its UTF-8 result.
 */
#include "resources/gui/ui_text.h"

QString uiText(int number, std::initializer_list<TextArg> args) {
  return QString::fromStdString(formatText(number, args));
}
