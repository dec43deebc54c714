#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <vector>

class KeyButton;

// The pressed look of keys typed on the PC keyboard: drawn at once and taken back by a timer
// when its time is over, so that the key itself acts at once and keys typed meanwhile are
// handled in their turn.
class PressedLooks : public QObject {
 public:
  PressedLooks(int milliseconds, QObject* parent);

  // Holds key down for the look's time from now (from now again when it already is).
  void press(KeyButton* key);
  // The mouse took the key over: its look is no longer ours to take back.
  void forget(KeyButton* key);

 private:
  void releaseDue();

  struct Held {
    QPointer<KeyButton> key;
    qint64 until;
  };
  std::vector<Held> held_;
  QElapsedTimer clock_;
  QTimer timer_;
  int milliseconds_;
};
