#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The first copy must answer within this; after it, a later copy runs.
constexpr int answerTimeout = 1000;
// A request is one short line; anything longer is not one of ours.
constexpr qint64 maxRequest = 4096;
const QByteArray activateRequest = "activate";
const QByteArray okAnswer = "ok";

// Whether the other end of a connected local socket runs as this user: only this user's copies
// may bring us to the front, and only they may make us exit.
bool sameUser(qintptr fd) {
  struct ucred peer {};
  socklen_t size = sizeof peer;
  return ::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
         peer.uid == ::geteuid();
}

bool isPrivateFolder(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// An exclusive lock on a file, held until it is destroyed (or the process ends). Not a
// QLockFile: that one syncs its file to the disk, which costs a millisecond at every start.
// The wait is bounded: a copy stopped while it held the lock must not keep the next from running.
class ClaimLock {
 public:
  explicit ClaimLock(const QString& path)
      : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
    const QDeadlineTimer deadline(2 * answerTimeout);
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR) &&
           !deadline.hasExpired())
      ::usleep(5000);
  }
  ~ClaimLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  ClaimLock(const ClaimLock&) = delete;
  ClaimLock& operator=(const ClaimLock&) = delete;

 private:
  int fd_;
};

// Asks the copy listening at name to come to the front; true when it said it would in time.
bool firstCopyAnswers(const QString& name) {
  const QDeadlineTimer deadline(answerTimeout);
  QLocalSocket probe;
  probe.connectToServer(name);
  if (!probe.waitForConnected(int(deadline.remainingTime())) || !sameUser(probe.socketDescriptor())) return false;
  probe.write(activateRequest + '\n');
  probe.flush();
  // The answer may come with the close, which ends the wait as a failure with the line read.
  while (!probe.canReadLine() && !deadline.hasExpired())
    if (!probe.waitForReadyRead(int(deadline.remainingTime()))) break;
  return probe.canReadLine() && probe.readLine(maxRequest).trimmed() == okAnswer;
}

}  // namespace

QString privateRuntimeFolder(const QString& runtimeDir, const QString& tempDir) {
  if (!runtimeDir.isEmpty() && QDir::isAbsolutePath(runtimeDir) && isPrivateFolder(runtimeDir)) return runtimeDir;
  if (tempDir.isEmpty()) return {};
  const QString own = QDir(tempDir).filePath(QStringLiteral("tarvik-") + QString::number(::geteuid()));
  // When it is there already (ours from an earlier run, or planted by someone else), the check decides.
  ::mkdir(QFile::encodeName(own).constData(), 0700);
  return isPrivateFolder(own) ? own : QString();
}

QString singleInstanceName() { return singleInstanceName(QDir::homePath()); }

QString singleInstanceName(const QString& home) {
  const QString folder =
      privateRuntimeFolder(QFile::decodeName(qgetenv("XDG_RUNTIME_DIR")), QDir::tempPath());
  if (folder.isEmpty()) return {};
  // One calculator per home folder (its settings and autosave live there).
  const QByteArray id = QCryptographicHash::hash(home.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QDir(folder).filePath(QStringLiteral("tarvik-") + QString::fromLatin1(id) + QStringLiteral(".socket"));
}

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), name_(name) {}

bool SingleInstance::claim() {
  if (name_.isEmpty()) {
    // Nowhere safe to listen (another user holds the fallback folder): run unguarded.
    std::fputs("tarvik: no private runtime folder; the single-instance guard is off\n", stderr);
    return true;
  }
  // Copies started together claim one after the other: without this, both could find nobody
  // listening and both run.
  // One lock for the folder, whatever the socket's name, so that no lock files pile up.
  const ClaimLock lock(QFileInfo(name_).dir().filePath(QStringLiteral("tarvik.lock")));
  if (firstCopyAnswers(name_)) return false;
  // Nobody answers (a copy that crashed or hangs left the socket): this copy takes it over.
  QLocalServer::removeServer(name_);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  server_->setMaxPendingConnections(8);
  if (!server_->listen(name_)) return true;  // still run; we just cannot guard
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* s = server_->nextPendingConnection()) serve(s);
  });
  return true;
}

void SingleInstance::serve(QLocalSocket* s) {
  connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
  if (!sameUser(s->socketDescriptor())) {
    s->abort();
    return;
  }
  // A client that never finishes its line is dropped.
  QTimer::singleShot(answerTimeout, s, [s] { s->abort(); });
  connect(s, &QLocalSocket::readyRead, this, [this, s] {
    if (!s->canReadLine()) {
      if (s->bytesAvailable() > maxRequest) s->abort();
      return;
    }
    const QByteArray line = s->readLine(maxRequest).trimmed();
    const qsizetype space = line.indexOf(' ');
    const QByteArray type = space < 0 ? line : line.left(space);
    const bool known = type == activateRequest;
    // The answer first, so the other copy can end while this one comes to the front.
    s->write((known ? okAnswer : QByteArray("unknown")) + '\n');
    s->flush();
    s->disconnectFromServer();
    if (known) emit activationRequested();
  });
}
