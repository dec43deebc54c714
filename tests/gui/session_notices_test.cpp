#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "gui_fixture.h"
#include "platform/session_notices.h"
#include "window/settings_and_state.h"

namespace {

const QString loginService = QStringLiteral("org.freedesktop.login1");
const QString loginPath = QStringLiteral("/org/freedesktop/login1");
const QString loginManager = QStringLiteral("org.freedesktop.login1.Manager");

// A stand-in for logind on a bus of the test's own: it hands out delay locks (the write end of a
// pipe whose read end shows when the lock is let go) and announces suspends.
class FakeLogin : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
 public:
  ~FakeLogin() override {
    for (int fd : readEnds) ::close(fd);
  }
  QStringList requests;
  std::vector<int> readEnds;

  // Whether the lock handed out last has been let go by everybody who held it.
  bool lastLockReleased() const {
    pollfd p{readEnds.back(), POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLIN));
  }

 public slots:
  QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString&, const QString& mode) {
    requests << what + QLatin1Char(' ') + who + QLatin1Char(' ') + mode;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return {};
    readEnds.push_back(ends[0]);
    QDBusUnixFileDescriptor lock(ends[1]);  // keeps a copy of its own
    ::close(ends[1]);
    return lock;
  }
};

void announce(QDBusConnection& from, bool before) {
  QDBusMessage signal = QDBusMessage::createSignal(loginPath, loginManager, QStringLiteral("PrepareForSleep"));
  signal << before;
  QVERIFY(from.send(signal));
}

}  // namespace

class SessionNoticesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    gui_test::setUpSuite();
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) QSKIP("no dbus-daemon");
    bus_.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
    QVERIFY(bus_.waitForReadyRead(5000));
    address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    QVERIFY(!address_.isEmpty());
    // The program's system bus is this one; it is read at the first use.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address_.toUtf8());
  }

  void cleanupTestCase() {
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
    QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
    bus_.terminate();
    bus_.waitForFinished(5000);
  }

  // The lock is taken at start, let go once the suspend was announced and the handlers ran,
  // and taken again after the wake-up; a signal from anybody but logind is not believed.
  void suspendWaitsForTheHandlers() {
    QDBusConnection logind = QDBusConnection::connectToBus(address_, QStringLiteral("fake-logind"));
    QVERIFY(logind.isConnected());
    FakeLogin fake;
    QVERIFY(logind.registerObject(loginPath, &fake, QDBusConnection::ExportAllSlots));
    QVERIFY(logind.registerService(loginService));

    SessionNotices notices;
    QVERIFY(notices.watchingSleep());
    QSignalSpy answered(&notices, &SessionNotices::sleepDelayAnswered);
    QVERIFY(answered.wait(5000));
    QCOMPARE(fake.requests, QStringList{"sleep Tarvik delay"});
    QVERIFY(notices.holdsSleepDelay());
    QVERIFY(!fake.lastLockReleased());

    bool heldWhileHandled = false;
    QObject::connect(&notices, &SessionNotices::suspending, &notices,
                     [&] { heldWhileHandled = !fake.lastLockReleased(); });
    QSignalSpy suspending(&notices, &SessionNotices::suspending);

    QDBusConnection stranger = QDBusConnection::connectToBus(address_, QStringLiteral("stranger"));
    announce(stranger, true);
    QVERIFY(!suspending.wait(300));

    announce(logind, true);
    QVERIFY(suspending.wait(5000));
    QVERIFY(heldWhileHandled);
    QVERIFY(!notices.holdsSleepDelay());
    QVERIFY(fake.lastLockReleased());

    announce(logind, false);
    QVERIFY(answered.wait(5000));
    QCOMPARE(fake.requests.size(), 2);
    QVERIFY(notices.holdsSleepDelay());
    logind.unregisterService(loginService);
  }

  // Before a suspend the calculator saves only when a key was pressed since the last save; at
  // the session's end it always saves.
  void savesBeforeSuspendOnlyAfterAKey() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    int saves = 0;
    w->setSaveSettingsAndState([&] {
      ++saves;
      w->setStateModified(false);
    });
    SessionNotices* notices = watchSession(*w);
    notices->prepareForSleep(true);
    QCOMPARE(saves, 0);
    gui_test::click(*w, 37);
    QVERIFY(w->stateModified());
    notices->prepareForSleep(true);
    QCOMPARE(saves, 1);
    notices->prepareForSleep(true);
    QCOMPARE(saves, 1);
    emit notices->sessionEnding();
    QCOMPARE(saves, 2);
  }

 private:
  QProcess bus_;
  QString address_;
};

QTEST_MAIN(SessionNoticesTest)
#include "session_notices_test.moc"
