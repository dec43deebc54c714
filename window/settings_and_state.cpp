#include "window/settings_and_state.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

#include "dialogs/gui/state_file_dialogs.h"
#include "platform/app_paths.h"
#include "platform/message_box.h"
#include "platform/session_notices.h"
#include "storage/ini_file.h"
#include "storage/safe_file.h"
#include "storage/state_file.h"
#include "window/face_widget.h"
#include "window/fitted_fonts.h"
#include "window/main_window.h"

QString readStateFileAtStart(MainWindow& window, const QString& path) {
  std::string message;
  loadStateFile(window.calculator(), path.toStdString(), message);
  return QString::fromStdString(message);
}

bool splashWanted() {
  IniFile ini(settingsFilePath().toStdString());
  ini.load();
  return readSettings(ini).options.splash;
}

Placement loadSettingsAndState(MainWindow& window) {
  // What saves cut off by a crash or a kill left beside the two files.
  removeStaleTemporaries(QFile::encodeName(configFolder()).toStdString());
  IniFile ini(settingsFilePath().toStdString());
  ini.load();
  window.settings() = readSettings(ini);
  // The display does not exist yet: the calculator holds the loaded modes until it does. One that
  // cannot be read goes aside, so that the save at the end does not write over it.
  std::string message;
  loadAutosaveFile(window.calculator(), QFile::encodeName(autosaveFilePath()).toStdString(), message);
  if (!message.empty()) showFileError(QApplication::focusWidget(), QString::fromStdString(message));
  return window.settings().windowPlacement;
}

Placement currentPlacement(const MainWindow& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
  // With the primary screen's corner at (1920, 0), a window at (2000, 100) is kept as (80, 100);
  // the start-up adds the corner again.
  const QPoint at = window.pos() - origin;
  return {at.x(), at.y(), window.width(), window.height()};
}

void saveSettingsAndState(MainWindow& window, bool askRetry) {
  Settings& settings = window.settings();
  if (FaceWidget* face = window.face()) {
    FaceResources& r = face->resources();
    // A window that was never painted has not made its fonts: the face a request would get.
    const QString inUse = r.faceInUse.isEmpty() ? QFontInfo(QFont(r.faceRequested)).family() : r.faceInUse;
    settings.faces = {r.faceRequested.toStdString(), inUse.toStdString(), r.symbolFace.toStdString()};
    if (r.fitting()) settings.fittedFonts = fittedFontsText(*r.fitting()).toStdString();
  }
  IniFile ini(settingsFilePath().toStdString());
  ini.load();
  const Placement now = currentPlacement(window);
  writeSettings(ini, settings, window.isMinimized() ? nullptr : &now, programDirectory().toStdString());
  ini.save();

  const QString autosave = autosaveFilePath();
  auto write = [&] { return writeStateFile(window.calculator(), autosave.toStdString(), NewFileMode::ownerOnly); };
  if (askRetry)
    writeWithRetry(nullptr, autosave, write);
  else
    write();
  window.setStateModified(false);
}

SessionNotices* watchSession(MainWindow& window) {
  auto* notices = new SessionNotices(&window);
  QObject::connect(notices, &SessionNotices::sessionEnding, &window, [&window] { window.saveSettingsAndState(); });
  QObject::connect(notices, &SessionNotices::suspending, &window, [&window] {
    if (window.stateModified()) window.saveSettingsAndState();
  });
  return notices;
}
