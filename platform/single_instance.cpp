#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
constexpr int answerTimeout = 1000;
const QByteArray activateRequest = "activate\n";

// An exclusive lock on a file, held until it is destroyed (or the process ends). Not a
// QLockFile: that one syncs its file to the disk, which costs a millisecond at every start.
class ClaimLock {
 public:
  explicit ClaimLock(const QString& path)
      : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~ClaimLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  ClaimLock(const ClaimLock&) = delete;
  ClaimLock& operator=(const ClaimLock&) = delete;

 private:
  int fd_;
};

}  // namespace

QString singleInstanceName() { return singleInstanceName(QDir::homePath()); }

QString singleInstanceName(const QString& home) {
  const QByteArray who = QByteArray::number(static_cast<qulonglong>(getuid())) + home.toUtf8();
  return QStringLiteral("tarvik-") + QString::fromLatin1(QCryptographicHash::hash(who, QCryptographicHash::Sha1).toHex().left(16));
}

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), name_(name) {}

bool SingleInstance::claim() {
  // Copies started together claim one after the other: without this, both could find nobody
  // listening and both run.
  const ClaimLock lock(QDir(QDir::tempPath()).filePath(name_ + QStringLiteral(".lock")));
  {
    QLocalSocket probe;
    probe.connectToServer(name_);
    if (probe.waitForConnected(answerTimeout)) {
      probe.write(activateRequest);
      probe.waitForBytesWritten(answerTimeout);
      probe.waitForReadyRead(answerTimeout);
      return false;
    }
  }
  // Nobody answers: a socket file left by a copy that crashed must not lock us out.
  QLocalServer::removeServer(name_);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name_)) return true;  // still run; we just cannot guard
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
      connect(s, &QLocalSocket::readyRead, this, [this, s] {
        if (s->readAll().contains("activate")) {
          emit activationRequested();
          s->write("ok\n");
          s->flush();
        }
        s->disconnectFromServer();
      });
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    }
  });
  return true;
}
