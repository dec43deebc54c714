#include "platform/key_click.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

KeyClick::KeyClick(QObject* parent) : QObject(parent) {}
KeyClick::~KeyClick() = default;

bool KeyClick::soundDriverPresent() { return !QMediaDevices::audioOutputs().isEmpty(); }

bool KeyClick::playKeyClick() {
  if (!soundDriverPresent()) return false;
  if (!sound_) {
    sound_ = new QSoundEffect(this);
    sound_->setSource(QUrl(QStringLiteral("qrc:/res/BUTTON")));
  }
  if (sound_->status() == QSoundEffect::Error) return false;
  sound_->play();
  return true;
}

void KeyClick::stopKeySound() {
  if (sound_) sound_->stop();
}
