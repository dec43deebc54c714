#include "resources/gui/ui_text.h"

#include "resources/strings.h"

QString uiText(int number, const char* fallback) {
  const std::string t = loadText(number);
  return t.empty() ? QString::fromUtf8(fallback) : QString::fromStdString(t);
}
