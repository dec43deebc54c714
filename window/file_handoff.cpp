#include "window/file_handoff.h"

#include <QApplication>
#include <QEvent>

#include "engine/machine_state.h"
#include "window/main_window.h"

FileHandoff::FileHandoff(MainWindow& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

void FileHandoff::open(const QString& path) {
  window_.activateFromOtherCopy();
  pending_ = path;
  openPending();
}

bool FileHandoff::eventFilter(QObject* watched, QEvent* event) {
  // Sent when the modal dialog that blocked the calculator has gone.
  if (watched == &window_ && event->type() == QEvent::WindowUnblocked && !pending_.isEmpty())
    QMetaObject::invokeMethod(this, &FileHandoff::openPending, Qt::QueuedConnection);
  return false;
}

void FileHandoff::openPending() {
  if (pending_.isEmpty() || QApplication::activeModalWidget()) return;
  const QString path = std::exchange(pending_, QString());
  // As choosing a menu item does, opening a file stops a running program.
  if (window_.calculator().state().runState == run::running) window_.stopProgram();
  window_.openStateFile(path);
}
