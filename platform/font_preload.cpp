#include "platform/font_preload.h"

#include <fontconfig/fontconfig.h>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

// fontconfig keeps one configuration per process and makes it safely from any thread: a load
// that meets one made meanwhile drops its own.
void loadFontConfiguration() { FcInit(); }

// Qt's font database is shared by every thread and guarded; the font engine made here is the
// thread's own, but the database filled and the fallback faces found are the program's.
void loadFontDatabase() {
  QFontDatabase::families();
  QFontMetrics(QGuiApplication::font()).height();
}
