#pragma once

// What the editor tests share: typing into a field as a user would, and the memory in use.
#include <unistd.h>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <fstream>

namespace editor_test {

// Enters the field, types text over its selected contents and leaves it for next.
inline void typeInto(QLineEdit* field, const QString& text, QWidget* next) {
  field->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(field, text);
  next->setFocus(Qt::TabFocusReason);
}

// AddressSanitizer keeps freed memory aside for a while to catch late uses: the resident set
// grows under it whatever the dialog does (LeakSanitizer checks the leaks there).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool residentSetGrowsAnyway = true;
#else
constexpr bool residentSetGrowsAnyway = false;
#endif

// The resident set of this process in kilobytes.
inline long residentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// How much the resident set grows over 1,000 openings and closings of a dialog (shown, then
// accepted and rejected in turn), after 100 to warm the caches up.
template <typename Dialog, typename Open>
long growthOverOpenings(Open open) {
  auto cycle = [&open](int times) {
    for (int i = 0; i < times; ++i) {
      Dialog dialog = open();
      dialog->show();
      QCoreApplication::processEvents();
      i % 2 ? dialog->accept() : dialog->reject();
    }
  };
  cycle(100);
  const long before = residentKilobytes();
  cycle(1000);
  return residentKilobytes() - before;
}

}  // namespace editor_test
