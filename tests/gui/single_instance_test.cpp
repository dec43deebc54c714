// The single-instance guard against what other users and dead copies leave behind: its folder
// must be the user's own, a listener must be this user's copy and answer in time, and a lock
// held too long must not keep the calculator from starting.
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <memory>

#include "platform/single_instance.h"

namespace {

constexpr uid_t otherUser = 54321;

bool isRoot() { return ::geteuid() == 0; }

QByteArray path(const QString& p) { return QFile::encodeName(p); }

mode_t modeOf(const QString& p) {
  struct stat info {};
  return ::lstat(path(p).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Another claim, from a thread of its own so that this thread can answer it.
bool claimFromAnotherThread(const QString& name) {
  bool claimed = true;
  std::unique_ptr<QThread> thread(QThread::create([&] { claimed = SingleInstance(name).claim(); }));
  thread->start();
  for (int i = 0; i < 500 && !thread->isFinished(); ++i) QTest::qWait(10);
  thread->wait();
  return claimed;
}

// A process of another user; body runs in it as that user and returns its exit status.
template <typename Body>
pid_t asOtherUser(Body body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setresgid(otherUser, otherUser, otherUser) != 0 || ::setresuid(otherUser, otherUser, otherUser) != 0)
      ::_exit(100);
    ::_exit(body());
  }
  return pid;
}

// Waits for the child, answering requests meanwhile; its exit status, or -1.
int exitStatusOf(pid_t child) {
  int status = 0;
  for (int i = 0; i < 500; ++i) {
    if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    QTest::qWait(10);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return -1;
}

int unixSocket(const QByteArray& at, bool listening) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ::strncpy(address.sun_path, at.constData(), sizeof address.sun_path - 1);
  auto* a = reinterpret_cast<sockaddr*>(&address);
  const bool ok =
      listening ? ::bind(fd, a, sizeof address) == 0 && ::listen(fd, 4) == 0 : ::connect(fd, a, sizeof address) == 0;
  return ok ? fd : -1;
}

}  // namespace

class SingleInstanceTest : public QObject {
  Q_OBJECT
 private slots:
  // Which folder holds the socket and the lock, for what stands at $XDG_RUNTIME_DIR and at the
  // fallback in the user's cache folder.
  void privateFolder_data() {
    QTest::addColumn<QString>("runtime");   // what $XDG_RUNTIME_DIR is: private, open, foreign, relative, none
    QTest::addColumn<QString>("fallback");  // what stands at cache/tarvik: none, own, open, foreign, link
    QTest::addColumn<QString>("chosen");    // runtime, fallback or nothing
    QTest::newRow("private runtime folder") << "private"
                                            << "none"
                                            << "runtime";
    QTest::newRow("runtime folder others may enter") << "open"
                                                     << "none"
                                                     << "fallback";
    QTest::newRow("runtime folder of another user") << "foreign"
                                                    << "none"
                                                    << "fallback";
    QTest::newRow("relative runtime folder") << "relative"
                                             << "none"
                                             << "fallback";
    QTest::newRow("no runtime folder, own fallback") << "none"
                                                     << "own"
                                                     << "fallback";
    QTest::newRow("fallback others may enter") << "none"
                                               << "open"
                                               << "nothing";
    QTest::newRow("fallback of another user") << "none"
                                              << "foreign"
                                              << "nothing";
    QTest::newRow("fallback a link to a private folder") << "none"
                                                         << "link"
                                                         << "nothing";
  }
  void privateFolder() {
    QFETCH(QString, runtime);
    QFETCH(QString, fallback);
    QFETCH(QString, chosen);
    if ((runtime == "foreign" || fallback == "foreign") && !isRoot()) QSKIP("needs root to act as another user");
    QTemporaryDir tmp;
    const QString runtimeDir = tmp.filePath(QStringLiteral("run"));
    const QString own = tmp.filePath(QStringLiteral("tarvik"));
    QVERIFY(::mkdir(path(runtimeDir).constData(), runtime == "open" ? 0755 : 0700) == 0);
    QVERIFY(::chmod(path(runtimeDir).constData(), runtime == "open" ? 0755 : 0700) == 0);
    if (runtime == "foreign") QVERIFY(::chown(path(runtimeDir).constData(), otherUser, otherUser) == 0);
    if (fallback == "link") {
      QVERIFY(::symlink(path(runtimeDir).constData(), path(own).constData()) == 0);
    } else if (fallback != "none") {
      QVERIFY(::mkdir(path(own).constData(), 0700) == 0);
      QVERIFY(::chmod(path(own).constData(), fallback == "open" ? 01777 : 0700) == 0);
      if (fallback == "foreign") QVERIFY(::chown(path(own).constData(), otherUser, otherUser) == 0);
    }
    const QString given = runtime == "none" ? QString() : runtime == "relative" ? QStringLiteral("run") : runtimeDir;
    const QString got = privateRuntimeFolder(given, tmp.path());
    QCOMPARE(got, chosen == "runtime" ? runtimeDir : chosen == "fallback" ? own : QString());
    if (chosen == "fallback") QCOMPARE(modeOf(own), mode_t(0700));
  }

  // The guard's socket lies in the private runtime folder, or without one in the user's cache
  // folder; never in the shared temporary folder, where another user could be first.
  void socketInPrivateRuntimeFolder_data() {
    QTest::addColumn<bool>("runtimeSet");
    QTest::newRow("runtime folder") << true;
    QTest::newRow("no runtime folder") << false;
  }
  void socketInPrivateRuntimeFolder() {
    QFETCH(bool, runtimeSet);
    QTemporaryDir run, cache;
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR"), savedCache = qgetenv("XDG_CACHE_HOME");
    if (runtimeSet)
      qputenv("XDG_RUNTIME_DIR", path(run.path()));
    else
      qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CACHE_HOME", path(cache.path()));
    const QString name = singleInstanceName();
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("XDG_CACHE_HOME", savedCache);
    const QString folder = runtimeSet ? run.path() : cache.filePath(QStringLiteral("tarvik"));
    QCOMPARE(QFileInfo(name).absolutePath(), folder);
    QCOMPARE(modeOf(folder) & 077, mode_t(0));
  }

  // Whatever stands at the socket's path, a copy that gets no answer from this user's calculator
  // runs, and from then on it is the one that answers.
  void runsAndGuardsWhenNobodyAnswers_data() {
    QTest::addColumn<QString>("left");
    QTest::newRow("nothing") << "nothing";
    QTest::newRow("a plain file") << "file";
    QTest::newRow("a dead copy's socket") << "dead";
    QTest::newRow("a copy that does not answer") << "silent";
    QTest::newRow("another user's listener answering ok") << "foreign";
    QTest::newRow("a claim lock that is never released") << "lock";
  }
  void runsAndGuardsWhenNobodyAnswers() {
    QFETCH(QString, left);
    if (left == "foreign" && !isRoot()) QSKIP("needs root to act as another user");
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("tarvik.socket"));
    QLocalServer silent;
    pid_t foreign = -1;
    int lock = -1;
    if (left == "file") {
      QFile f(name);
      QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (left == "dead") {
      const int fd = unixSocket(path(name), true);  // the socket file stays when its copy is gone
      QVERIFY(fd >= 0);
      ::close(fd);
    } else if (left == "silent") {
      QVERIFY(silent.listen(name));
    } else if (left == "lock") {
      lock = ::open(path(dir.filePath(QStringLiteral("tarvik.lock"))).constData(), O_RDWR | O_CREAT, 0600);
      QVERIFY(lock >= 0 && ::flock(lock, LOCK_EX) == 0);
    } else if (left == "foreign") {
      QVERIFY(::chmod(path(dir.path()).constData(), 0777) == 0);
      int ready[2];
      QVERIFY(::pipe(ready) == 0);
      const QByteArray at = path(name);
      foreign = asOtherUser([&] {
        const int fd = unixSocket(at, true);
        if (fd < 0) return 1;
        (void)::write(ready[1], "r", 1);
        for (;;) {
          const int c = ::accept(fd, nullptr, nullptr);
          (void)::write(c, "ok\n", 3);
          ::close(c);
        }
      });
      char byte = 0;
      QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
    }

    SingleInstance guard(name);
    QVERIFY(guard.claim());
    // Only its user may connect, even where the folder lets others in.
    QCOMPARE(modeOf(name) & 077, mode_t(0));
    if (foreign > 0) {
      ::kill(foreign, SIGKILL);
      ::waitpid(foreign, nullptr, 0);
    }
    if (lock >= 0) ::close(lock);
    QSignalSpy asked(&guard, &SingleInstance::activationRequested);
    QVERIFY(!claimFromAnotherThread(name));
    QCOMPARE(asked.count(), 1);
  }

  // Each request line, as the first copy reads it: its answer, and what it was asked to do.
  void requests_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("activations");
    QTest::addColumn<QString>("opened");  // the path of the open request, empty when none
    QTest::newRow("activate") << QByteArray("activate") << QByteArray("ok") << 1 << QString();
    QTest::newRow("open, blanks and accents encoded")
        << QByteArray("open %2Ftmp%2FEmpr%C3%A9stimo%20de%20casa.fin") << QByteArray("ok") << 1
        << QString::fromUtf8("/tmp/Empréstimo de casa.fin");
    QTest::newRow("open, a line feed in the name")
        << QByteArray("open %2Ftmp%2Fa%0Ab.fin") << QByteArray("ok") << 1 << QStringLiteral("/tmp/a\nb.fin");
    QTest::newRow("open, a relative path") << QByteArray("open loan.fin") << QByteArray("unknown") << 0 << QString();
    QTest::newRow("open, no path") << QByteArray("open") << QByteArray("unknown") << 0 << QString();
    QTest::newRow("open, a NUL in the path") << QByteArray("open %2Fa%00b") << QByteArray("unknown") << 0 << QString();
    QTest::newRow("a type it does not know") << QByteArray("quit") << QByteArray("unknown") << 0 << QString();
    // Longer than the longest request, whatever its first bytes say.
    QTest::newRow("activate, then more than the limit")
        << QByteArray("activate" + QByteArray(13000, ' ')) << QByteArray("unknown") << 0 << QString();
    QTest::newRow("open, cut at the limit a path of its own")
        << QByteArray("open %2Ftmp%2Fa.fin" + QByteArray(13000, 'x')) << QByteArray("unknown") << 0 << QString();
  }
  void requests() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, answer);
    QFETCH(int, activations);
    QFETCH(QString, opened);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("tarvik.socket"));
    SingleInstance guard(name);
    QVERIFY(guard.claim());
    QSignalSpy asked(&guard, &SingleInstance::activationRequested);
    QSignalSpy open(&guard, &SingleInstance::openRequested);
    QLocalSocket client;
    client.connectToServer(name);
    QVERIFY(client.waitForConnected(1000));
    client.write(line + '\n');
    QTRY_VERIFY(client.canReadLine());
    QCOMPARE(client.readLine().trimmed(), answer);
    QCOMPARE(asked.count(), activations);
    QCOMPARE(open.count(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty()) QCOMPARE(open.first().first().toString(), opened);
  }

  // A second copy started with a file hands the first its absolute path (a relative one is
  // taken against the second copy's working folder); a first copy that does not know the open
  // request is still asked to come to the front, so that the second need not run.
  void secondCopyHandsItsFileOver_data() {
    QTest::addColumn<bool>("firstKnowsOpen");
    QTest::newRow("first copy knows open") << true;
    QTest::newRow("first copy knows only activate") << false;
  }
  void secondCopyHandsItsFileOver() {
    QFETCH(bool, firstKnowsOpen);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("tarvik.socket"));
    QLocalServer old;
    QList<QByteArray> heard;
    SingleInstance guard(name);
    if (firstKnowsOpen) {
      QVERIFY(guard.claim());
    } else {
      QVERIFY(old.listen(name));
      QObject::connect(&old, &QLocalServer::newConnection, &old, [&] {
        QLocalSocket* s = old.nextPendingConnection();
        QObject::connect(s, &QLocalSocket::readyRead, s, [&heard, s] {
          if (!s->canReadLine()) return;
          heard << s->readLine().trimmed();
          s->write(heard.last() == "activate" ? "ok\n" : "unknown\n");
          s->disconnectFromServer();
        });
      });
    }
    QSignalSpy open(&guard, &SingleInstance::openRequested);
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    bool claimed = true;
    std::unique_ptr<QThread> thread(
        QThread::create([&] { claimed = SingleInstance(name).claim(QStringLiteral("my loan.fin")); }));
    thread->start();
    QTRY_VERIFY(thread->isFinished());
    QDir::setCurrent(saved);
    QVERIFY(!claimed);
    if (firstKnowsOpen) {
      QTRY_COMPARE(open.count(), 1);
      QCOMPARE(open.first().first().toString(), QDir(dir.path()).filePath(QStringLiteral("my loan.fin")));
    } else {
      QCOMPARE(heard.size(), 2);
      QVERIFY(heard.first().startsWith("open "));
      QCOMPARE(heard.last(), QByteArray("activate"));
    }
  }

  // The first copy answers only this user's copies, and only requests it knows; another user's
  // request neither brings it to the front nor gets an answer.
  void answersOnlyItsOwnUsersKnownRequests() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("tarvik.socket"));
    SingleInstance guard(name);
    QVERIFY(guard.claim());
    QSignalSpy asked(&guard, &SingleInstance::activationRequested);

    QLocalSocket client;
    client.connectToServer(name);
    QVERIFY(client.waitForConnected(1000));
    client.write("close /some/file.fin\n");
    QTRY_VERIFY(client.canReadLine());
    QCOMPARE(client.readLine().trimmed(), QByteArray("unknown"));
    QCOMPARE(asked.count(), 0);

    if (!isRoot()) QSKIP("needs root to act as another user");
    QVERIFY(::chmod(path(dir.path()).constData(), 0777) == 0);
    QVERIFY(::chmod(path(name).constData(), 0777) == 0);
    const QByteArray at = path(name);
    const pid_t other = asOtherUser([&] {
      const int fd = unixSocket(at, false);
      if (fd < 0) return 2;
      (void)::write(fd, "activate\n", 9);
      char answer[16];
      return ::read(fd, answer, sizeof answer) > 0 ? 1 : 0;  // 0: closed without an answer
    });
    QCOMPARE(exitStatusOf(other), 0);
    QCOMPARE(asked.count(), 0);
  }
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
