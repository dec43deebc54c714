#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>

class QDBusPendingCallWatcher;

// The desktop session's end (Qt's commit-data request) and the machine's suspend (logind's
// PrepareForSleep on the system bus). While the calculator runs it holds a delay lock on the
// suspend, so that the system waits the moment it takes to save; without a system bus there is
// no suspend notice, and no error.
class SessionNotices : public QObject {
  Q_OBJECT
 public:
  explicit SessionNotices(QObject* parent = nullptr);

  // Whether the suspend notices come (a system bus was found).
  bool watchingSleep() const { return watchingSleep_; }
  // Whether the delay lock is held now.
  bool holdsSleepDelay() const { return delayLock_.isValid(); }

 signals:
  void sessionEnding();
  // The machine is about to suspend; the lock is let go once the handlers have run.
  void suspending();
  // The delay lock was taken or refused (for the tests: both arrive late, over the bus).
  void sleepDelayAnswered();

 public slots:
  // logind's signal: true before the suspend, false after the wake-up.
  void prepareForSleep(bool before);

 private:
  void takeSleepDelay();
  void delayAnswered(QDBusPendingCallWatcher* call);

  QDBusUnixFileDescriptor delayLock_;
  bool watchingSleep_ = false;
};
