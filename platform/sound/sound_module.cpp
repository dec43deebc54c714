// The key-click player, built as a module of its own: Qt Multimedia and the audio libraries behind
// it are loaded at the first click instead of at every start of the calculator.
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "platform/sound/sound_module.h"

extern "C" {

Q_DECL_EXPORT bool tarvikAudioOutputPresent() { return !QMediaDevices::audioOutputs().isEmpty(); }

Q_DECL_EXPORT void* tarvikSoundCreate(const char* url, QObject* parent) {
  auto* sound = new QSoundEffect(parent);
  sound->setSource(QUrl(QString::fromUtf8(url)));
  return sound;
}

Q_DECL_EXPORT bool tarvikSoundPlay(void* sound) {
  auto* effect = static_cast<QSoundEffect*>(sound);
  if (effect->status() == QSoundEffect::Error) return false;
  effect->play();
  return true;
}

Q_DECL_EXPORT void tarvikSoundStop(void* sound) { static_cast<QSoundEffect*>(sound)->stop(); }
}
