#include "window/start_up.h"

#include <QApplication>
#include <QScreen>
#include <clocale>

#include "dialogs/gui/ctl3d_binding.h"
#include "dialogs/state_file.h"
#include "platform/message_box.h"
#include "platform/single_instance.h"
#include "window/main_window.h"

Placement checkPlacement(const Placement& saved, int screenWidth, int screenHeight) {
  const bool set = saved.x != Placement::notSet && saved.y != Placement::notSet &&
                   saved.width != Placement::notSet && saved.height != Placement::notSet;
  if (set && saved.width < screenWidth && saved.height < screenHeight && saved.x + saved.width <= screenWidth &&
      saved.y + saved.height <= screenHeight)
    return saved;
  return {16, 16, screenWidth * 10 / 16, screenHeight * 10 / 16};
}

QString readStateFileAtStart(MainWindow& window, const QString& path) {
  std::string message;
  loadStateFile(window.calculator(), path.toStdString(), message);
  return QString::fromStdString(message);
}

void prepareApplication() {
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("tarvik"));
  QApplication::setApplicationDisplayName(QStringLiteral("Tarvik"));
  QGuiApplication::setDesktopFileName(QStringLiteral("tarvik"));
}

StartedProgram startProgram(const QStringList& arguments, int& exitCode) {
  exitCode = 0;
  StartedProgram p;
  p.guard = std::make_unique<SingleInstance>(singleInstanceName());
  if (!p.guard->claim()) return {};

  // The splash window and the settings with the autosave come here.

  const QString commandLine = arguments.join(QLatin1Char(' '));
  if (commandLine.size() > maxCommandLine) return {};

  auto window = std::make_unique<MainWindow>();
  if (!commandLine.isEmpty()) {
    const QString message = readStateFileAtStart(*window, commandLine);
    if (!message.isEmpty()) showFileError(QApplication::focusWidget(), message);
  }

  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || !window->create()) {
    showStartUpError();
    return {};
  }
  // The dialogs take the library's look when it is there; without it they paint their own.
  p.ctl3dRegistered = programCtl3d().ctl3dAcquire(qApp) != 0;
  const QRect area = screen->geometry();
  const Placement at = checkPlacement(Placement{}, area.width(), area.height());
  window->resize(at.width, at.height);
  window->move(area.x() + at.x, area.y() + at.y);
  QObject::connect(p.guard.get(), &SingleInstance::activationRequested, window.get(),
                   &MainWindow::activateFromOtherCopy);
  window->show();
  p.window = std::move(window);
  return p;
}

int runTarvik(int argc, char** argv) {
  QApplication app(argc, argv);
  prepareApplication();
  QStringList args = QApplication::arguments();
  args.removeFirst();
  int exitCode = 0;
  StartedProgram program = startProgram(args, exitCode);
  if (!program.window) return exitCode;
  const int code = app.exec();
  if (program.ctl3dRegistered) programCtl3d().ctl3dRelease(qApp);
  return code;
}
