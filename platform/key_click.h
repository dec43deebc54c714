#pragma once

#include <QObject>

class QLibrary;

// The key-click sound: the "BUTTON" wave, played by the sound module, which is loaded at the
// first click (or the first question about audio outputs) so that start-up does not pay for it.
class KeyClick : public QObject {
  Q_OBJECT
 public:
  explicit KeyClick(QObject* parent = nullptr);
  ~KeyClick() override;

  // Starts the click; false when it cannot be played (no sound module, no audio output, no sound).
  bool playKeyClick();
  void stopKeySound();
  // Whether the system has an audio output at all (false without the sound module).
  static bool soundDriverPresent();

 private:
  void* sound_ = nullptr;
};
