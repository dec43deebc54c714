#include "window/start_up.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <QScreen>
#include <clocale>

#include "dialogs/gui/ctl3d_binding.h"
#include "dialogs/gui/splash_window.h"
#include "dialogs/state_file.h"
#include "platform/message_box.h"
#include "platform/single_instance.h"
#include "window/main_window.h"
#include "window/settings_and_state.h"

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

namespace {

// The splash, shown and painted before the start-up goes on: its time on the screen counts from then.
std::unique_ptr<SplashWindow> showSplash() {
  auto splash = std::make_unique<SplashWindow>();
  splash->show();
  QElapsedTimer waited;
  waited.start();
  // Until the window system has mapped it (it answers within milliseconds; waiting blocks, never spins).
  while (splash->windowHandle() && !splash->windowHandle()->isExposed() && waited.elapsed() < 500)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 50);
  splash->repaint();
  return splash;
}

}  // namespace

StartedProgram startProgram(const QStringList& arguments, int& exitCode, bool minimised) {
  exitCode = 0;
  StartedProgram p;
  p.guard = std::make_unique<SingleInstance>(singleInstanceName());
  if (!p.guard->claim()) return {};

  // The splash shows before the settings are read; a calculator started minimised has none.
  // It goes with the start-up when that fails.
  std::unique_ptr<SplashWindow> splash = minimised ? nullptr : showSplash();

  auto window = std::make_unique<MainWindow>();
  const Placement saved = loadSettingsAndState(*window);

  const QString commandLine = arguments.join(QLatin1Char(' '));
  if (commandLine.size() > maxCommandLine) return {};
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
  const Placement at = checkPlacement(saved, area.width(), area.height());
  window->resize(at.width, at.height);
  window->move(area.x() + at.x, area.y() + at.y);
  // The option as the settings left it, before the window is first shown.
  window->setAlwaysOnTop(window->options().alwaysOnTop);
  QObject::connect(p.guard.get(), &SingleInstance::activationRequested, window.get(),
                   &MainWindow::activateFromOtherCopy);
  MainWindow* w = window.get();
  w->saveSettingsAndState = [w] { ::saveSettingsAndState(*w); };
  // Set before the window is shown, so that it appears on top at once.
  if (w->options().alwaysOnTop) w->setAlwaysOnTop(true);
  if (minimised)
    window->showMinimized();
  else
    window->show();
  watchSession(*w);
  p.window = std::move(window);
  if (splash) {
    p.splash = splash.release();
    p.splash->startUpComplete();
  }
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
