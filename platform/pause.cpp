/*
 * Waits either in a nested event loop, ended by a timer or the quit signal, or by blocking the
 * thread.
 */
#include "platform/pause.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>

void pauseWithEvents(int milliseconds) {
  if (milliseconds <= 0) return;
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
  loop.exec();
}

void pauseWithoutEvents(int milliseconds, QWidget* toRepaint) {
  // update() would only queue the painting until after the sleep.
  if (toRepaint) toRepaint->repaint();
  if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}
