/*
 * Turns session-end and suspend notices into signals, and holds a descriptor that delays the
 * suspend. The lock is requested at construction and arrives later over the bus. It is dropped
 * when the suspend handlers return, and requested again after the wake-up.
 */
#include "platform/session_notices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>

#include "resources/gui/ui_text.h"

namespace {

const QString loginService = QStringLiteral("org.freedesktop.login1");
const QString loginPath = QStringLiteral("/org/freedesktop/login1");
const QString loginManager = QStringLiteral("org.freedesktop.login1.Manager");

}  // namespace

SessionNotices::SessionNotices(QObject* parent) : QObject(parent) {
  connect(qApp, &QGuiApplication::commitDataRequest, this, &SessionNotices::sessionEnding);
  QDBusConnection bus = QDBusConnection::systemBus();
  // The session-end connection is already made, so that notice does not depend on the system bus.
  if (!bus.isConnected()) return;
  watchingSleep_ = bus.connect(loginService, loginPath, loginManager, QStringLiteral("PrepareForSleep"), this,
                               SLOT(prepareForSleep(bool)));
  if (watchingSleep_) takeSleepDelay();
}

void SessionNotices::takeSleepDelay() {
  QDBusMessage call = QDBusMessage::createMethodCall(loginService, loginPath, loginManager, QStringLiteral("Inhibit"));
  call << QStringLiteral("sleep") << QStringLiteral("Tarvik") << uiText(textId(6032)) << QStringLiteral("delay");
  // Asked without waiting, so that the start does not wait for logind.
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, &SessionNotices::delayAnswered);
}

void SessionNotices::delayAnswered(QDBusPendingCallWatcher* call) {
  const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
  // Refused (no permission, no logind): the suspend simply does not wait.
  if (reply.isValid()) delayLock_ = reply.value();
  // The watcher is still emitting its signal here, so it must not be deleted at once.
  call->deleteLater();
  emit sleepDelayAnswered();
}

void SessionNotices::prepareForSleep(bool before) {
  if (!before) {
    // The lock was given up before the suspend, so the next one needs a new lock; one still held
    // is kept.
    if (!delayLock_.isValid()) takeSleepDelay();
    return;
  }
  // Directly connected handlers finish before this returns, while the lock is still held; queued
  // ones would run after its release.
  emit suspending();
  // Closing the descriptor tells logind that the calculator is ready.
  delayLock_ = QDBusUnixFileDescriptor();
}
