#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "resources/strings.h"

namespace {
// The first copy must answer within this; after it, a later copy runs.
constexpr int answerTimeout = 1000;
// A request is one line: the longest is an open request with a path of PATH_MAX bytes, each
// percent-encoded. Anything longer is not one of ours.
constexpr qint64 maxRequest = 3 * 4096 + 16;
const QByteArray activateRequest = "activate";
const QByteArray openRequest = "open";
const QByteArray okAnswer = "ok";
const QByteArray unknownAnswer = "unknown";

// The request for a file, or an empty one when the path cannot be sent.
QByteArray openRequestFor(const QString& path) {
  const QByteArray request = openRequest + ' ' + QFile::encodeName(path).toPercentEncoding();
  return request.size() < maxRequest ? request : QByteArray();
}

// The path of an open request's argument; empty when it is not an absolute path.
QString pathOfOpenRequest(const QByteArray& argument) {
  const QByteArray bytes = QByteArray::fromPercentEncoding(argument);
  if (!bytes.startsWith('/') || bytes.contains('\0')) return {};
  return QFile::decodeName(bytes);
}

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

// A connection to this user's copy listening at name: its descriptor, noListener when nobody
// listens there or another user does, or busyListener when the listener's queue is full (or the
// path does not fit a socket address) and Qt's socket is to wait for it. Most starts find nobody:
// a plain connect tells at once, where building a Qt socket costs more than the whole question.
constexpr int noListener = -1;
constexpr int busyListener = -2;
int connectToListener(const QString& name) {
  const QByteArray at = QFile::encodeName(name);
  sockaddr_un address{};
  if (at.size() >= qsizetype(sizeof address.sun_path)) return busyListener;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, at.constData(), std::size_t(at.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return busyListener;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    if (sameUser(fd)) return fd;
    ::close(fd);
    return noListener;
  }
  const int error = errno;
  ::close(fd);
  return error == EAGAIN || error == EINTR || error == EINPROGRESS ? busyListener : noListener;
}

// Sends the copy listening at name one request; its answer, or an empty one when none came in time.
QByteArray askFirstCopy(const QString& name, const QByteArray& request) {
  const QDeadlineTimer deadline(answerTimeout);
  const int fd = connectToListener(name);
  if (fd == noListener) return {};
  QLocalSocket probe;
  if (fd >= 0) {
    probe.setSocketDescriptor(fd, QLocalSocket::ConnectedState);
  } else {
    probe.connectToServer(name);
    if (!probe.waitForConnected(int(deadline.remainingTime())) || !sameUser(probe.socketDescriptor())) return {};
  }
  probe.write(request + '\n');
  probe.flush();
  // The answer may come with the close, which ends the wait as a failure with the line read.
  while (!probe.canReadLine() && !deadline.hasExpired())
    if (!probe.waitForReadyRead(int(deadline.remainingTime()))) break;
  return probe.canReadLine() ? probe.readLine(maxRequest).trimmed() : QByteArray();
}

// Asks the first copy to open the file (when there is one) and come to the front; true when it
// said it would. A copy that does not know the open request is asked to come to the front only.
bool firstCopyAnswers(const QString& name, const QString& fileToOpen) {
  const QByteArray open = fileToOpen.isEmpty() ? QByteArray() : openRequestFor(fileToOpen);
  const QByteArray answer = askFirstCopy(name, open.isEmpty() ? activateRequest : open);
  if (answer == unknownAnswer && !open.isEmpty()) return askFirstCopy(name, activateRequest) == okAnswer;
  return answer == okAnswer;
}

}  // namespace

QString privateRuntimeFolder(const QString& runtimeDir, const QString& cacheDir) {
  if (!runtimeDir.isEmpty() && QDir::isAbsolutePath(runtimeDir) && isPrivateFolder(runtimeDir)) return runtimeDir;
  // Not the temporary folder: there another user could make the folder first and switch the
  // guard off. Nobody else can make one in the user's own cache folder.
  if (cacheDir.isEmpty() || !QDir::isAbsolutePath(cacheDir)) return {};
  ::mkdir(QFile::encodeName(cacheDir).constData(), 0700);
  const QString own = QDir(cacheDir).filePath(QStringLiteral("tarvik"));
  // When it is there already (ours from an earlier run, or made by someone else), the check decides.
  ::mkdir(QFile::encodeName(own).constData(), 0700);
  return isPrivateFolder(own) ? own : QString();
}

QString singleInstanceName() { return singleInstanceName(QDir::homePath()); }

QString singleInstanceName(const QString& home) {
  const QString folder = privateRuntimeFolder(QFile::decodeName(qgetenv("XDG_RUNTIME_DIR")),
                                              QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
  if (folder.isEmpty()) return {};
  // One calculator per home folder (its settings and autosave live there).
  const QByteArray id = QCryptographicHash::hash(home.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QDir(folder).filePath(QStringLiteral("tarvik-") + QString::fromLatin1(id) + QStringLiteral(".socket"));
}

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), name_(name) {}

bool SingleInstance::claim(const QString& fileToOpen) {
  if (name_.isEmpty()) {
    // Nowhere safe to listen (another user holds the fallback folder): run unguarded.
    std::fprintf(stderr, "%s\n", loadText(textId(11043)).c_str());
    return true;
  }
  // Copies started together claim one after the other: without this, both could find nobody
  // listening and both run.
  // One lock for the folder, whatever the socket's name, so that no lock files pile up.
  const ClaimLock lock(QFileInfo(name_).dir().filePath(QStringLiteral("tarvik.lock")));
  if (firstCopyAnswers(name_, fileToOpen.isEmpty() ? QString() : QFileInfo(fileToOpen).absoluteFilePath()))
    return false;
  // Nobody answers (a copy that crashed or hangs left the socket): this copy takes it over.
  QLocalServer::removeServer(name_);
  server_ = new QLocalServer(this);
  server_->setMaxPendingConnections(8);
  // Bound in place: the folder is this user's alone and every caller's user is checked, so Qt's
  // private folder and rename for each listen (which also seeds its random generator) buy nothing.
  if (!server_->listen(name_)) return true;  // still run; we just cannot guard
  ::chmod(QFile::encodeName(name_).constData(), S_IRUSR | S_IWUSR);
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
    if (!s->canReadLine() && s->bytesAvailable() <= maxRequest) return;
    // A line longer than any request is refused whole: its first bytes must not pass for one
    // (an open request cut there names another file).
    QByteArray line = s->readLine(maxRequest + 1);
    const bool whole = line.endsWith('\n');
    line = line.trimmed();
    const qsizetype space = line.indexOf(' ');
    const QByteArray type = !whole ? QByteArray() : space < 0 ? line : line.left(space);
    const QString path = type == openRequest && space >= 0 ? pathOfOpenRequest(line.mid(space + 1)) : QString();
    const bool known = type == activateRequest || !path.isEmpty();
    // The answer first, so the other copy can end while this one comes to the front.
    s->write((known ? okAnswer : unknownAnswer) + '\n');
    s->flush();
    s->disconnectFromServer();
    if (!known) return;
    emit activationRequested();
    if (!path.isEmpty()) emit openRequested(path);
  });
}
