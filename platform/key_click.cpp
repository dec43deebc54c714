/*
 * Passes each request on to a C function looked up by name in one shared library, which the first
 * lookup loads. The first click that gets that far creates the player, and sound_ keeps it for
 * later clicks and for stopping.
 */
#include "platform/key_click.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "platform/sound/sound_module.h"

namespace {

// The module lies beside the executable in the build tree, and in the private module folder of
// the installation (lib/<architecture>/tarvik).
QLibrary* soundModule() {
  // Runs once per process, and a failure is kept too: when neither path loads, later calls get
  // null without another search.
  static QLibrary* module = [] {
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& path : {dir + QStringLiteral("/libtarvik_sound"),
                                dir + QStringLiteral("/../" TARVIK_MODULE_DIR "/libtarvik_sound")}) {
      auto* lib = new QLibrary(QDir::cleanPath(path));
      if (lib->load()) return lib;
      delete lib;
    }
    return static_cast<QLibrary*>(nullptr);
  }();
  return module;
}

template <typename Fn>
Fn entry(const char* name) {
  QLibrary* module = soundModule();
  // A missing module and a missing function both give null, so callers test only the pointer.
  return module ? reinterpret_cast<Fn>(module->resolve(name)) : nullptr;
}

}  // namespace

KeyClick::KeyClick(QObject* parent) : QObject(parent) {}
KeyClick::~KeyClick() = default;

bool KeyClick::soundDriverPresent() {
  const auto present = entry<AudioOutputPresentFn>("tarvikAudioOutputPresent");
  return present && present();
}

bool KeyClick::playKeyClick() {
  if (!soundDriverPresent()) return false;
  if (!sound_) {
    const auto create = entry<SoundCreateFn>("tarvikSoundCreate");
    if (!create) return false;
    // Parented to this object, which deletes the player with itself.
    sound_ = create("qrc:/res/BUTTON", this);
  }
  const auto play = entry<SoundPlayFn>("tarvikSoundPlay");
  return play && play(sound_);
}

void KeyClick::stopKeySound() {
  if (!sound_) return;
  if (const auto stop = entry<SoundStopFn>("tarvikSoundStop")) stop(sound_);
}
