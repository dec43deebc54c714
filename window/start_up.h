#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/single_instance.h"
#include "storage/settings.h"
#include "window/main_window.h"

class SplashWindow;

// The saved placement when it fits the screen, else 16, 16 and ten sixteenths of the screen.
Placement checkPlacement(const Placement& saved, int screenWidth, int screenHeight);

// The longest command line (a state file's path) that is accepted; a longer one ends the program.
constexpr int maxCommandLine = 261;

// The application-wide settings every start makes: names, and numbers read and written with a
// point whatever the user's locale.
void prepareApplication();

// A started calculator: the single-instance guard and the shown main window.
struct StartedProgram {
  std::unique_ptr<SingleInstance> guard;
  std::unique_ptr<MainWindow> window;
  // Whether the three-dimensional control library was taken (released when the loop ends).
  bool ctl3dRegistered = false;
  // The splash while it waits out its time on the screen (it closes itself).
  QPointer<SplashWindow> splash;
};
// The start-up up to the shown window. No window means the program ends with exitCode (a
// second copy, a command line too long, a start-up error). A calculator started minimised
// shows no splash.
StartedProgram startProgram(const QStringList& arguments, int& exitCode, bool minimised = false);

// What the command line asks for: run the calculator (with the state file it names, if any),
// print the help or the version, or refuse an option it does not know.
struct CommandLine {
  enum Action { Run, Help, Version, UnknownOption };
  Action action = Run;
  // The arguments that are not options, joined by blanks: the path of the state file to open.
  QString stateFile;
  QString unknownOption;
};
// arguments[0] is the program. Qt's own window-system options (-style, -display, ...) are
// taken with their values and left to QApplication; "--" ends the options.
CommandLine parseCommandLine(const QStringList& arguments);
// The text of --help, for the program called program.
QString commandLineHelp(const QString& program);
// The text of --version: the program's name and its version.
QString versionText();

// The program: from the command line and the single-instance guard to the end of the event loop.
int runTarvik(int argc, char** argv);
