#include "window/help_mode.h"

#include <QApplication>
#include <QCursor>
#include <QPixmap>

void HelpModeCursor::set(bool on) {
  if (on == shown_) return;
  shown_ = on;
  // An application cursor, so that it shows over the menus too.
  if (on) {
    static const QCursor help(QPixmap(QStringLiteral(":/res/HELP")), 1, 0);
    QApplication::setOverrideCursor(help);
  } else {
    QApplication::restoreOverrideCursor();
  }
}
