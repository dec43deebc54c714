#include "window/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include "dialogs/gui/x_clipboard.h"
#include "dialogs/number_text.h"
#include "engine/programs.h"
#include "finance/gui/schedule_copy.h"
#include "platform/app_paths.h"
#include "platform/key_click.h"
#include "platform/pause.h"
#include "platform/user_conventions.h"
#include "resources/gui/program_icon.h"
#include "resources/menu.h"
#include "window/accelerators.h"
#include "window/display_widget.h"
#include "window/face_widget.h"
#include "window/fitted_fonts.h"
#include "window/key_button.h"
#include "window/menus.h"
#include "window/pressed_look.h"
#include "window/viewer_windows.h"

namespace {

constexpr int escapeCharacter = 27;

// A key command posted to the main window (a program step queued while no program runs).
class KeyCommandEvent : public QEvent {
 public:
  static QEvent::Type type() {
    static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
    return t;
  }
  explicit KeyCommandEvent(int id) : QEvent(type()), id(id) {}
  int id;
};

}  // namespace

// The pictures and the click live in the static library, which needs its resources named once.
static void initResources() {
  static const bool done = [] {
    Q_INIT_RESOURCE(tarvik);
    return true;
  }();
  (void)done;
}

MainWindow::MainWindow() : calc_(*this) {
  initResources();
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(QStringLiteral("Tarvik"));
  setFocusPolicy(Qt::StrongFocus);
  programTimer_.setInterval(0);
  connect(&programTimer_, &QTimer::timeout, this, &MainWindow::runProgramSlice);
  viewers_ = new ViewerWindows(calc_, *this);
  observeChanges(viewers_, [v = viewers_](ChangeKind) { v->refresh(); });
  viewers_->stopProgram = [this] { stopProgram(); };
  viewers_->changed = [this] { changed(ChangeKind::programWindow); };
}

MainWindow::~MainWindow() {
  if (qApp) qApp->removeEventFilter(this);
}

bool MainWindow::create() {
  refreshSeparators();
  face_ = new FaceWidget(display_, this);
  face_->resources().faceRequested = QString::fromStdString(settings_.faces.faceRequested);
  face_->resources().symbolFace = QString::fromStdString(settings_.faces.symbolFace);
  face_->resources().rememberFitting(parseFittedFonts(QString::fromStdString(settings_.fittedFonts)));
  setCentralWidget(face_);
  // The calculator's focus rests on its display, so that a screen reader speaks what it shows.
  setFocusProxy(face_->displayWindow());
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const int depth = screen->depth();
    face_->setScreen(depth >= 15 ? 32767 : (1 << depth), screen->geometry().width());
    setMinimumSize(3 * static_cast<int>(screen->logicalDotsPerInchX()),
                   2 * static_cast<int>(screen->logicalDotsPerInchY()));
  }
  boundSizeToScreens();
  connect(qApp, &QGuiApplication::screenAdded, this, &MainWindow::boundSizeToScreens);
  connect(qApp, &QGuiApplication::screenRemoved, this, &MainWindow::boundSizeToScreens);
  setWindowIcon(programIconForFirstShow());
  click_ = new KeyClick(this);
  menus_ = new Menus(*this, face_, *this);
  observeChanges(menus_, [m = menus_](ChangeKind) { m->updateUndoItems(); });

  connect(face_, &FaceWidget::keyClicked, this, [this](KeyButton* k) { command(k->code(), k); });
  pressedLooks_ = new PressedLooks(keyboardPressMs, this);
  connect(face_, &FaceWidget::keyPressedLook, this, [this](KeyButton* k, bool down) {
    if (down) pressedLooks_->forget(k);
    keyPressedLook(k, down);
  });
  connect(face_, &FaceWidget::laidOut, this, [this] {
    calc_.showX();
    setFocus();
  });
  connect(face_, &FaceWidget::helpClicked, this, [this](int id) {
    if (!helpMode_) return;
    showHelp(id, 0);
    setHelpMode(false);
  });
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) freeDrawingObjects();
  });
  qApp->installEventFilter(this);
  return true;
}

// ---- the engine's window operations ----

void MainWindow::showText(const std::string& text) {
  if (!face_) return;
  face_->displayWindow()->message(DM_CLEAREXPONENT, 0, 0);
  face_->displayWindow()->setText(text);
}

void MainWindow::showExponent(int value, bool negative) {
  if (face_) face_->displayWindow()->message(DM_SETEXPONENT, value, negative ? 1 : 0);
}

void MainWindow::clearExponent() {
  if (face_) face_->displayWindow()->message(DM_CLEAREXPONENT, 0, 0);
}

void MainWindow::setAnnunciators(int bits) {
  if (face_)
    face_->displayWindow()->message(DM_SETANNUNCIATORS, bits, 0);
  else
    display_.setPending(bits);
}

int MainWindow::readModes() { return static_cast<int>(display_.message(DM_GETMODES, 0, 0)); }

void MainWindow::closeCalculator() { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }

void MainWindow::pause(int milliseconds, bool pump) {
  if (!pump) {
    pauseWithoutEvents(milliseconds, face_ ? face_->displayWindow() : nullptr);
    return;
  }
  // The pause's own event loop handles the user's input only: a program started again
  // meanwhile runs on once the pause is over, as it would from the main loop.
  ++pumpedPauses_;
  programTimer_.stop();
  holdDisplay(false);  // a key pressed meanwhile shows at once
  pauseWithEvents(milliseconds);
  --pumpedPauses_;
  updateProgramTimer();
}

void MainWindow::beep() { QApplication::beep(); }

void MainWindow::sendKeyCommand(KeyCode code) {
  if (calc_.state().entryState == ErrorShown) return;
  if (calc_.state().runState == run::running)
    command(code);
  else
    QCoreApplication::postEvent(this, new KeyCommandEvent(code));
}

void MainWindow::repaintDisplay() {
  if (face_) face_->displayWindow()->repaint();
}

void MainWindow::displayOwed() {
  // Drawn after each change at the latest, or at the next turn of the event loop, before the
  // display paints; a running program's display is drawn at its frames.
  if (flushPosted_) return;
  flushPosted_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        flushPosted_ = false;
        if (calc_.state().runState != run::running) calc_.flushDisplay();
      },
      Qt::QueuedConnection);
}

// ---- keys and commands ----

void MainWindow::playClick() {
  if (options().keyClicks) options().keyClicks = click_->playKeyClick();
}

void MainWindow::changed(ChangeKind kind) {
  calc_.flushDisplay();
  // Painted on this turn of the event loop, with the pressed key.
  if (face_) face_->displayWindow()->showChanges();
  updateProgramTimer();
  stateModified_ = true;
  observers_.notify(kind);
}

void MainWindow::pressKey(KeyButton*, KeyCode code) {
  const bool running = calc_.state().runState == run::running;
  if (!running) setFocus();
  if (helpMode_) {
    showHelp(code, 0);
    setHelpMode(false);
    return;
  }
  playClick();
  calc_.dispatchKey(code);
  // A running program's keys are one change, its run: shown once a frame and at its stop.
  if (!(inSlice_ && calc_.state().keySource == source::program)) changed(ChangeKind::key);
}

void MainWindow::command(int id, KeyButton* keyWindow, bool fromKeyboard) {
  MachineState& s = calc_.state();
  if (isMinimized() && s.runState != run::running) return;
  if (id == command::backspace) {
    playClick();
    calc_.backspaceKey();
    changed(ChangeKind::backspace);
    return;
  }
  if (id == command::minimise) {
    QMetaObject::invokeMethod(this, &QWidget::showMinimized, Qt::QueuedConnection);
    return;
  }
  if (keyWindow) {
    s.keySource = source::click;
    pressKey(keyWindow, id);
    return;
  }
  if (helpMode_) {
    showHelp(id, id);
    setHelpMode(false);
    return;
  }
  // A PC key for a menu item prepares the menu as opening it would: a running program stops.
  // Undo and redo are not possible while it runs: their keys only stop it.
  if (fromKeyboard && isMenuCommand(id) && s.runState == run::running) {
    stopProgram();
    if (id == command::undo || id == command::redo) return;
  }
  if (id == command::copy) {
    copyX();
    return;
  }
  if (id == command::paste) {
    pasteX();
    return;
  }
  if (menuCommand(id)) return;

  KeyButton* key = face_ ? face_->keyOf(id) : nullptr;  // null for any id that names no key
  if (!key) {
    QApplication::beep();
    return;
  }
  const bool running = s.runState == run::running;
  if (!running) key->setFocus();
  s.keySource = fromKeyboard ? source::keyboard : source::program;
  if (s.keySource != source::program) {
    // The pressed look is drawn at once and taken back by a timer when its time is over; the key
    // acts now, and keys typed meanwhile are handled in their turn. What the look's start and end
    // ask of the engine (the line SST previews, then X) comes before the key, as it always did.
    key->setDown(true);
    keyPressedLook(key, true);
    keyPressedLook(key, false);
    pressedLooks_->press(key);
  }
  pressKey(key, id);
}

void MainWindow::keyPressedLook(KeyButton* key, bool down) {
  if (key->code() != key::sst) return;
  if (down) {
    if (key->drawnPressed()) previewProgramLine();
  } else {
    calc_.showX();
  }
}

void MainWindow::previewProgramLine() {
  const MachineState& s = calc_.state();
  if (s.prefix == 0)
    showLine(calc_, s.programLine == 0 ? 1 : s.programLine);
  else if (s.prefix == key::g)
    showLine(calc_, s.programLine == 0 ? lastUsedLine(calc_) : s.programLine - 1);
}

void MainWindow::character(int c) {
  if (c == escapeCharacter && helpMode_) {
    setHelpMode(false);
    return;
  }
  if (calc_.state().runState == run::running) {
    stopProgram();
    return;
  }
  if (calc_.state().entryState == ErrorShown) {
    calc_.clearError();
    return;
  }
  QApplication::beep();
}

void MainWindow::setHelpMode(bool on) {
  helpMode_ = on;
  helpCursor_.set(on);
}

void MainWindow::stopProgram() {
  calc_.stopProgram();
  changed(ChangeKind::programStopped);
}

void MainWindow::copyX() { copyXToClipboard(calc_.state()); }

void MainWindow::pasteX() {
  const MachineState before = calc_.state();
  if (!::pasteX(calc_)) return;
  calc_.recordChange(before, tape_mark::pasted);
  changed(ChangeKind::paste);
}

// ---- a running program ----

namespace {
// A slice leaves the event loop a turn every few milliseconds, so that a key stops the program
// at once and the window paints; a frame is as often as a screen shows a new picture.
constexpr qint64 sliceNs = 4'000'000, frameNs = 16'000'000;
}  // namespace

void MainWindow::updateProgramTimer() {
  const bool running = calc_.state().runState == run::running && pumpedPauses_ == 0;
  if (running && !programTimer_.isActive()) {
    programTimer_.start();
  } else if (!running && programTimer_.isActive()) {
    programTimer_.stop();
  }
  if (!running) holdDisplay(false);
}

void MainWindow::holdDisplay(bool on) {
  if (face_) face_->displayWindow()->holdRepaints(on);
}

void MainWindow::runProgramSlice() {
  QElapsedTimer slice;
  slice.start();
  holdDisplay(true);
  inSlice_ = true;
  // runLoop returns at every go-to and test: the clock is read every few of them.
  for (int turn = 1; calc_.state().runState == run::running && pumpedPauses_ == 0; ++turn) {
    runLoop(calc_);
    if (turn % 4 == 0 && slice.nsecsElapsed() >= sliceNs) break;
  }
  inSlice_ = false;
  const bool running = calc_.state().runState == run::running;
  if (running && lastFrame_.isValid() && lastFrame_.nsecsElapsed() < frameNs) return;
  lastFrame_.start();
  holdDisplay(false);
  changed(ChangeKind::programRan);
  if (calc_.state().runState == run::running && pumpedPauses_ == 0) holdDisplay(true);
}

// ---- separators ----

void MainWindow::refreshSeparators() {
  calc_.flushDisplay();
  MachineState& s = calc_.state();
  const NumberConventions now =
      readNumberConventions(settingsFilePath(), NumberConventions{s.thousandsSep, s.decimalSep, s.currencySym, {}});
  std::string text = face_ ? face_->displayWindow()->text().left(120).toStdString() : std::string();
  if (!changeSeparators(s, now.thousands, now.decimal, text)) return;
  if (face_) face_->displayWindow()->setText(text);
  s.currencySym = now.currency;
  // Told once, not again at every change notice while the file stays as it is.
  if (!now.problem.isEmpty() && now.problem != toldConventionsProblem_) qWarning("%s", qPrintable(now.problem));
  toldConventionsProblem_ = now.problem;
}

// ---- window events ----

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || destroyed_) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  // Only keys typed into the calculator itself; the viewers and dialogs keep their own.
  if (!w || w->window() != this) return false;
  if (QApplication::activeModalWidget()) return false;
  auto* k = static_cast<QKeyEvent*>(event);
  // Alt with a key belongs to the menus.
  if (k->modifiers() & Qt::AltModifier) return false;
  if (k->key() == Qt::Key_F1) {
    if (menus_) menus_->helpKey(k->modifiers() & Qt::ShiftModifier);
    return true;
  }
  int id = editShortcutCommand(k->key(), k->modifiers());
  if (id == 0) id = acceleratorCommand(k->key(), k->modifiers(), k->text());
  if (id != 0) {
    command(id, nullptr, true);
    return true;
  }
  const int c = typedCharacter(k->key(), k->modifiers(), k->text());
  // The user's own decimal separator (the main keyboard's "," or the numeric pad's key, which
  // types it) is the decimal point key too.
  if (c != 0 && c == static_cast<unsigned char>(calc_.state().decimalSep)) {
    command(key::point, nullptr, true);
    return true;
  }
  if (c != 0) {
    character(c);
    return true;
  }
  return false;
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == KeyCommandEvent::type()) {
    command(static_cast<KeyCommandEvent*>(event)->id);
    return true;
  }
  if (event->type() == QEvent::LocaleChange) refreshSeparators();
  return QMainWindow::event(event);
}

void MainWindow::boundSizeToScreens() {
  // The window and the face's back buffers grow with the window: never beyond what the screens
  // could show, twice over.
  QSize desktop;
  for (QScreen* screen : QGuiApplication::screens()) {
    desktop = desktop.expandedTo(screen->virtualSize());
    connect(screen, &QScreen::virtualGeometryChanged, this, &MainWindow::boundSizeToScreens, Qt::UniqueConnection);
  }
  if (desktop.isEmpty()) return;
  setMaximumSize((2 * desktop).expandedTo(minimumSize()));
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  // Without a window manager (or with one that ignores the maximum size) another program may
  // still make the window larger: it gets the bounded size back before anything paints into it.
  QWindow* native = windowHandle();
  if (native && (native->width() > maximumWidth() || native->height() > maximumHeight())) {
    native->resize(native->size().boundedTo(maximumSize()));
    resize(native->size());
  }
  QMainWindow::resizeEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    // The viewers belong to the calculator: they go out of sight with it and come back with it.
    viewers_->followMinimised(isMinimized());
  }
  QMainWindow::changeEvent(event);
}

void MainWindow::freeDrawingObjects() {
  if (face_) face_->resources().free();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (destroyed_) {
    event->accept();
    return;
  }
  setHelpMode(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  destroyed_ = true;
  if (menus_) menus_->closeHelp();
  programTimer_.stop();
  setEnabled(false);
  hide();
  saveSettingsAndState();
  // A schedule copy still pending is rendered now, for the desktop to keep after we go.
  handOverScheduleCopy();
  freeDrawingObjects();
  if (options().keyClicks && click_) click_->stopKeySound();
  QApplication::restoreOverrideCursor();
  event->accept();
  QCoreApplication::quit();
}

void MainWindow::activateFromOtherCopy() {
  // Restoring keeps the state it had before it was minimised (maximised stays maximised).
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}
