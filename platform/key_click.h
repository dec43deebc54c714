#pragma once

#include <QObject>

class QSoundEffect;

// The key-click sound: the "BUTTON" wave, loaded at the first click.
class KeyClick : public QObject {
  Q_OBJECT
 public:
  explicit KeyClick(QObject* parent = nullptr);
  ~KeyClick() override;

  // Starts the click; false when it cannot be played (no audio output, no sound).
  bool playKeyClick();
  void stopKeySound();
  // Whether the system has an audio output at all.
  static bool soundDriverPresent();

 private:
  QSoundEffect* sound_ = nullptr;
};
