#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One calculator per user: the first copy listens on a local socket in the user's private
// runtime folder; a later copy asks it to come to the front and then exits. A copy that finds
// no answer within a second, or a listener of another user, runs and takes the socket over.
//
// The protocol: the client sends one line, a message type and its argument: "activate", or
// "open PATH" (an absolute path, percent-encoded so that any byte of a file name fits in one
// line); the first copy answers "ok" for a request it knows and "unknown" otherwise, then closes.
class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // name: the socket's path (singleInstanceName()); empty means no guard (the copy just runs).
  explicit SingleInstance(const QString& name, QObject* parent = nullptr);

  // True when this copy is to run (it now listens, or cannot guard); false when another copy
  // of this user answered and was asked to come to the front, and to open fileToOpen when that
  // is given (made absolute against this copy's working folder).
  bool claim(const QString& fileToOpen = QString());

 signals:
  void activationRequested();
  // Another copy was started with a state file: the first is to open it (after coming to the front).
  void openRequested(const QString& path);

 private:
  void serve(QLocalSocket* s);

  QString name_;
  QLocalServer* server_ = nullptr;
};

// The folder for the guard: runtimeDir ($XDG_RUNTIME_DIR) when it is a folder of this user that
// nobody else may enter (0700), else cacheDir/tarvik (the user's cache folder), created 0700 when
// missing and taken only when it passes the same check. Empty when neither can be trusted.
QString privateRuntimeFolder(const QString& runtimeDir, const QString& cacheDir);

// The guard's socket in the user's private runtime folder, one per home folder (empty: no
// folder can be trusted).
QString singleInstanceName(const QString& home);
QString singleInstanceName();
