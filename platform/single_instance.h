#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One calculator per user: the first copy listens on a local socket; a later copy asks it to
// come to the front and then exits.
class SingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(const QString& name, QObject* parent = nullptr);

  // True when this is the only copy (it now listens); false when another copy answered and
  // was asked to come to the front.
  bool claim();

 signals:
  void activationRequested();

 private:
  QString name_;
  QLocalServer* server_ = nullptr;
};

// The socket name for this user (whose home folder is home).
QString singleInstanceName(const QString& home);
QString singleInstanceName();
