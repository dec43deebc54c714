#include "window/start_up.h"

#include <QApplication>
#include <QScreen>
#include <clocale>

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

namespace {

// Reads the state file named on the command line; a bad file is reported, a missing one is not.
void openStateFileAtStart(MainWindow& window, const QString& path) {
  const StateFileResult r = readStateFile(window.calculator(), path.toStdString());
  if (r.ok || r.code == 0) return;
  const std::string message = loadFailureMessage(r.code, path.toStdString());
  if (!message.empty()) showFileError(QApplication::focusWidget(), QString::fromStdString(message));
}

}  // namespace

int runTarvik(int argc, char** argv) {
  QApplication app(argc, argv);
  // The engine reads and writes numbers with a point whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("tarvik"));
  QApplication::setApplicationDisplayName(QStringLiteral("Tarvik"));
  QGuiApplication::setDesktopFileName(QStringLiteral("tarvik"));

  SingleInstance guard(singleInstanceName());
  if (!guard.claim()) return 0;

  // The splash window and the settings with the autosave come here.

  QStringList args = QApplication::arguments();
  args.removeFirst();
  const QString commandLine = args.join(QLatin1Char(' '));
  if (commandLine.size() > maxCommandLine) return 0;

  MainWindow window;
  if (!commandLine.isEmpty()) openStateFileAtStart(window, commandLine);

  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) {
    showStartUpError();
    return 0;
  }
  const QRect area = screen->geometry();
  const Placement at = checkPlacement(Placement{}, area.width(), area.height());
  if (!window.create()) {
    showStartUpError();
    return 0;
  }
  window.resize(at.width, at.height);
  window.move(area.x() + at.x, area.y() + at.y);
  QObject::connect(&guard, &SingleInstance::activationRequested, &window, &MainWindow::activateFromOtherCopy);
  window.show();
  return app.exec();
}
