#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "engine/calc_window.h"
#include "engine/calculator.h"
#include "engine/display_control.h"
#include "storage/settings.h"
#include "window/after_change.h"
#include "window/help_mode.h"
#include "window/menu_host.h"

class FaceWidget;
class KeyButton;
class KeyClick;
class PressedLooks;
class Menus;
class ViewerWindows;

// The calculator's frame "Tarvik": the face, and the one place where clicks, PC keys and the
// keys of a running program become calculator keys.
class MainWindow : public QMainWindow, public CalcWindow, public MenuHost {
  Q_OBJECT
 public:
  MainWindow();
  ~MainWindow() override;

  // Creates the face (its children, the icons); false when that fails.
  bool create();

  Calculator& calculator() { return calc_; }
  const Calculator& machine() const override { return calc_; }
  FaceWidget* face() const { return face_; }
  Menus* menus() const { return menus_; }
  // The register viewers and the paper tape's window.
  ViewerWindows& viewers() const { return *viewers_; }

  // One calculator key, from a key window (click, PC key or program step).
  void pressKey(KeyButton* key, KeyCode code);
  // A command: from a key window (keyWindow set), from the accelerator table (fromKeyboard), or
  // without a source (a program step).
  void command(int id, KeyButton* keyWindow = nullptr, bool fromKeyboard = false);
  // The one path after every change of the machine (a key, Backspace, a paste, an opened file,
  // an editor's OK, undo or redo, a program's run): the program timer follows, the state counts
  // as modified, and every observer (the viewers, the tape, the undo items) shows the change.
  void changed(ChangeKind kind);
  // A window that shows the machine registers here to follow every change; it is called until
  // owner goes.
  void observeChanges(QObject* owner, ChangeObservers::Observer observer) {
    observers_.add(owner, std::move(observer));
  }
  // The about box ("&About..."), modal.
  void showAbout();
  // Reads the user's separators and brings the display text in line with them.
  void refreshSeparators();
  // The modal editors of the storage registers and of the cash flows.
  void editStorageRegisters();
  void editCashFlows();
  // The commands "&Abrir" and "&Gravar como...": a state file chosen in a file dialog.
  void openStateFile();
  // What "&Abrir" does with the file once it is chosen (also for a file handed over).
  void openStateFile(const QString& path);
  void saveStateFileAs();
  // Brings the window to the front, restoring it when minimised (a second copy asked).
  void activateFromOtherCopy();
  // The amortisation schedule of the financial registers, modal.
  void openSchedule();
  // "&Desfazer" and "&Refazer": the state before the last change, or forward again; a beep when
  // there is none.
  void undoOrRedo(bool back);

  // What the settings file keeps: the placement read at start, the options, the face names.
  Settings& settings() { return settings_; }
  // The options the menus switch.
  Options& options() override { return settings_.options; }
  // Sets the always-on-top option and makes the window stay on top of others, or not, at once.
  void setAlwaysOnTop(bool on);

  // Context help mode (with its cursor): the next key, command or click shows help instead.
  void setHelpMode(bool on) override;
  bool helpMode() const { return helpMode_; }
  // The help at a context number (a key's code, a command's id), or at the index or help on help
  // for their commands.
  void showHelp(int context, int command);
  // Stops a running program (a menu opened, a key typed).
  void stopProgram() override;
  // The schedule is being computed: the hourglass shows over the calculator.
  bool busy() const { return busy_; }

  // Writes the settings and the autosave (when the window goes, when the desktop session ends),
  // as the start-up set it to.
  void setSaveSettingsAndState(std::function<void()> save) { saveSettingsAndState_ = std::move(save); }
  void saveSettingsAndState() {
    if (saveSettingsAndState_) saveSettingsAndState_();
  }

  // A change since the settings and the autosave were last written (they are written before a
  // suspend only then).
  bool stateModified() const { return stateModified_; }
  void setStateModified(bool on) { stateModified_ = on; }

  // CalcWindow
  void showText(const std::string& text) override;
  void showExponent(int value, bool negative) override;
  void clearExponent() override;
  void setAnnunciators(int bits) override;
  int readModes() override;
  void closeCalculator() override;
  void pause(int milliseconds, bool pump) override;
  void beep() override;
  void sendKeyCommand(KeyCode code) override;
  void repaintDisplay() override;
  void displayOwed() override;

  // The pressed look of a key from the keyboard lasts this long.
  static constexpr int keyboardPressMs = 50;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Nothing on the frame shows the focus: a key taking it back must not repaint the menu bar.
  void focusInEvent(QFocusEvent*) override {}
  void focusOutEvent(QFocusEvent*) override {}

 private:
  // MenuHost
  void menuItemChosen(int id) override { command(id); }
  bool windowOpen(int id) const override;

  // Carries out a command of the menu table; false for an id that is not one.
  bool menuCommand(int id);
  // A character that no accelerator took.
  void character(int c);
  void keyPressedLook(KeyButton* key, bool down);
  void previewProgramLine();
  void playClick();
  void copyX();
  void pasteX();
  // An editor's OK changed the state that was before: one change, marked on the tape.
  void editorAccepted(const MachineState& before);
  // Runs the zero-time timer exactly while a program runs and no pause handles events; the
  // display repaints at once whenever it does not run.
  void updateProgramTimer();
  // Runs the program for a few milliseconds; once a frame, and at its stop, the display and
  // the after-change path show where it stands.
  void runProgramSlice();
  void holdDisplay(bool on);
  void freeDrawingObjects();
  // The largest size: twice the virtual desktop, kept up to date as screens come and go.
  void boundSizeToScreens();

  Settings settings_;
  DisplayControl display_;
  Calculator calc_;
  FaceWidget* face_ = nullptr;
  KeyClick* click_ = nullptr;
  PressedLooks* pressedLooks_ = nullptr;
  Menus* menus_ = nullptr;
  ViewerWindows* viewers_ = nullptr;
  ChangeObservers observers_;
  bool stateModified_ = false;
  bool helpMode_ = false;
  bool busy_ = false;
  std::function<void()> saveSettingsAndState_;
  HelpModeCursor helpCursor_;
  QTimer programTimer_;
  QElapsedTimer lastFrame_;  // when a running program was last shown
  bool inSlice_ = false;     // the keys pressed now are a running program's
  int pumpedPauses_ = 0;
  bool flushPosted_ = false;  // a turn of the event loop will draw what the display is owed
  bool destroyed_ = false;
  QString toldConventionsProblem_;
};
