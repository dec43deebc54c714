#include "window/start_up.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <clocale>
#include <cstdio>
#include <functional>
#include <thread>

#include "dialogs/gui/splash_window.h"
#include "platform/end_signals.h"
#include "platform/font_preload.h"
#include "platform/message_box.h"
#include "platform/qt_translations.h"
#include "platform/single_instance.h"
#include "resources/gui/program_icon.h"
#include "resources/gui/ui_text.h"
#include "resources/language.h"
#include "widgets/ctl3d_binding.h"
#include "window/face_widget.h"
#include "window/file_handoff.h"
#include "window/main_window.h"
#include "window/menus.h"
#include "window/settings_and_state.h"

Placement checkPlacement(const Placement& saved, int screenWidth, int screenHeight) {
  const bool set = saved.x != Placement::notSet && saved.y != Placement::notSet && saved.width != Placement::notSet &&
                   saved.height != Placement::notSet;
  if (set && saved.width < screenWidth && saved.height < screenHeight && saved.x + saved.width <= screenWidth &&
      saved.y + saved.height <= screenHeight)
    return saved;
  return {16, 16, screenWidth * 10 / 16, screenHeight * 10 / 16};
}

void prepareApplication() {
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("tarvik"));
  QApplication::setApplicationVersion(QStringLiteral(TARVIK_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("tarvik"));
  useMenuBarStyle();
  // Qt's own dialogs and message box buttons in the language of the calculator's texts.
  const std::string_view language = textLanguage();
  installQtTranslations(language.empty() ? QLocale(QLocale::Portuguese, QLocale::Brazil)
                                         : QLocale(QString::fromLatin1(language.data(), qsizetype(language.size()))));
}

namespace {

// The splash, shown and painted before the start-up goes on: its time on the screen counts from then.
std::unique_ptr<SplashWindow> showSplash() {
  auto splash = std::make_unique<SplashWindow>();
  splash->show();
  QElapsedTimer waited;
  waited.start();
  // Until the window system has mapped it (it answers within milliseconds). Each pass blocks
  // until an event comes, the timer's at the latest: given a time limit, processEvents does not
  // wait at all, and the loop spun thousands of times while the window manager mapped it.
  QTimer wake;
  wake.start(50);
  while (splash->windowHandle() && !splash->windowHandle()->isExposed() && waited.elapsed() < 500)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  // Its exposure paints it; painted again only when that has not happened.
  if (splash->drawnAt() < 0) splash->repaint();
  return splash;
}

// Runs work once the widget has been painted for the first time, after that paint.
class AfterFirstPaint : public QObject {
 public:
  AfterFirstPaint(QWidget& widget, std::function<void()> work) : QObject(&widget), work_(std::move(work)) {
    widget.installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && work_) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, watched, std::move(work_));
      work_ = nullptr;
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> work_;
};

void afterFirstPaint(QWidget& widget, std::function<void()> work) { new AfterFirstPaint(widget, std::move(work)); }

}  // namespace

StartedProgram startProgram(const QStringList& arguments, int& exitCode, bool minimised) {
  exitCode = 0;
  StartedProgram p;
  p.guard = std::make_unique<SingleInstance>(singleInstanceName());
  // A second copy hands its state file to the first, which opens it; one it could not open
  // either (too long a command line) only brings the first to the front.
  const QString commandLine = arguments.join(QLatin1Char(' '));
  if (!p.guard->claim(commandLine.size() > maxCommandLine ? QString() : commandLine)) return {};

  // The splash shows before the settings are read (but for its own line); a calculator started
  // minimised, or asked not to show it, has none. It goes with the start-up when that fails.
  std::unique_ptr<SplashWindow> splash = minimised || !splashWanted() ? nullptr : showSplash();

  auto window = std::make_unique<MainWindow>();
  const Placement saved = loadSettingsAndState(*window);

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
  // Every window of the program (help, viewers, dialogs) carries the calculator's picture.
  QApplication::setWindowIcon(window->windowIcon());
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
  w->setSaveSettingsAndState([w] { ::saveSettingsAndState(*w); });
  // Set before the window is shown, so that it appears on top at once.
  if (w->options().alwaysOnTop) w->setAlwaysOnTop(true);
  // Queued: the file's messages must not run inside the socket's handler.
  auto* handoff = new FileHandoff(*window);
  QObject::connect(p.guard.get(), &SingleInstance::openRequested, handoff, &FileHandoff::open, Qt::QueuedConnection);
  if (minimised)
    window->showMinimized();
  else
    window->show();
  // The session's bus answers in a millisecond or more: listened to once the face is on the
  // screen (a minimised window is not painted, so it listens at once).
  // The window system reads every size of an icon it is given: the larger ones (for the task
  // switcher and the dock) follow once the face is painted.
  auto allIconSizes = [w] {
    w->setWindowIcon(programIcon());
    QApplication::setWindowIcon(w->windowIcon());
  };
  if (minimised) {
    watchSession(*w);
    allIconSizes();
  } else {
    afterFirstPaint(*w->face(), [w] { watchSession(*w); });
    afterFirstPaint(*w->face(), allIconSizes);
  }
  p.window = std::move(window);
  if (splash) {
    p.splash = splash.release();
    p.splash->startUpComplete(w);
  }
  return p;
}

namespace {

const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
const QCommandLineOption versionOption(QStringList{QStringLiteral("v"), QStringLiteral("version")});

// The options every Qt program takes from its window system and style, with or without a value.
void addQtOptions(QCommandLineParser& parser) {
  for (const char* name :
       {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
        "session", "display", "geometry", "name", "title", "visual", "style", "stylesheet", "qmljsdebugger"}) {
    QCommandLineOption o(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    o.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(o);
  }
  for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
    QCommandLineOption o(QString::fromLatin1(name));
    o.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(o);
  }
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  // -style and -display are words, as Qt reads them, not bundles of one-letter options.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addOption(helpOption);
  parser.addOption(versionOption);
  addQtOptions(parser);
  CommandLine line;
  if (!parser.parse(arguments)) {
    line.action = CommandLine::UnknownOption;
    const QStringList unknown = parser.unknownOptionNames();
    line.unknownOption = unknown.isEmpty() ? parser.errorText() : unknown.constFirst();
    return line;
  }
  if (parser.isSet(helpOption))
    line.action = CommandLine::Help;
  else if (parser.isSet(versionOption))
    line.action = CommandLine::Version;
  line.stateFile = parser.positionalArguments().join(QLatin1Char(' '));
  return line;
}

namespace {
// The command line's texts in the string table.
constexpr int usageText = textId(11030), aboutProgramText = textId(11031), optionsText = textId(11036),
              helpOptionText = textId(11032), versionOptionText = textId(11033), unknownOptionText = textId(11034),
              tryHelpText = textId(11035);
}  // namespace

QString commandLineHelp(const QString& program) {
  return uiText(usageText, {program.toStdString()}) + QStringLiteral("\n\n") + uiText(aboutProgramText) +
         QStringLiteral("\n\n") + uiText(optionsText) + QStringLiteral("\n  -h, --help     ") + uiText(helpOptionText) +
         QStringLiteral("\n  -v, --version  ") + uiText(versionOptionText) + QLatin1Char('\n');
}

QString versionText() { return QStringLiteral("tarvik " TARVIK_VERSION "\n"); }

int runTarvik(int argc, char** argv) {
  setTextLanguage(languageOfEnvironment());
  // Answered before any window system is needed: --help works without a display.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const QString name = arguments.isEmpty() ? QStringLiteral("tarvik") : QFileInfo(arguments.constFirst()).fileName();
  const CommandLine line = parseCommandLine(arguments);
  switch (line.action) {
    case CommandLine::Help: std::fputs(commandLineHelp(name).toLocal8Bit().constData(), stdout); return 0;
    case CommandLine::Version: std::fputs(versionText().toLocal8Bit().constData(), stdout); return 0;
    case CommandLine::UnknownOption:
      std::fprintf(stderr, "%s: %s\n%s\n", name.toLocal8Bit().constData(),
                   uiText(unknownOptionText, {line.unknownOption.toStdString()}).toLocal8Bit().constData(),
                   uiText(tryHelpText, {name.toStdString()}).toLocal8Bit().constData());
      return 2;
    case CommandLine::Run: break;
  }

  // While the application connects to the window system, and then while it builds the window.
  const std::jthread fontConfig(loadFontConfiguration);
  QApplication app(argc, argv);
  const std::jthread fontDatabase(loadFontDatabase);
  prepareApplication();
  // A logout without session management, a closed terminal or Ctrl+C ends the calculator as its
  // menu does. One that comes during the start-up ends a message box waiting there; the
  // calculator then ends as soon as its window exists.
  EndSignals endSignals;
  QObject::connect(&endSignals, &EndSignals::endRequested, &app, [] { QCoreApplication::exit(0); });
  int exitCode = 0;
  StartedProgram program =
      startProgram(line.stateFile.isEmpty() ? QStringList() : QStringList{line.stateFile}, exitCode);
  if (!program.window) return exitCode;
  MainWindow* w = program.window.get();
  QObject::disconnect(&endSignals, nullptr, &app, nullptr);
  const auto end = [w] { w->close(); };
  QObject::connect(&endSignals, &EndSignals::endRequested, w, end, Qt::QueuedConnection);
  if (endSignals.received()) QMetaObject::invokeMethod(w, end, Qt::QueuedConnection);
  // Qt's X11 client exits when the display goes away: the work is saved on the way out, with no
  // box (there is no display to show it on).
  onAbruptExit([w] { saveSettingsAndState(*w, false); });
  const int code = app.exec();
  onAbruptExit({});
  if (program.ctl3dRegistered) programCtl3d().ctl3dRelease(qApp);
  return code;
}
