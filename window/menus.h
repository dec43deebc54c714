#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <memory>

#include "window/menu_host.h"

class HelpViewer;
class QAction;
class QMainWindow;
class QMenu;
class QWidget;

// The menu bar "TARVIK" (resources/menu.h) and its commands: the options, the conversion
// calculator, the help window and context help; and the face's right-click menu with
// Copy and Paste under the Edit menu's rules.
class Menus : public QObject {
  Q_OBJECT
 public:
  // The menu bar of frame, the right-click menu of face; host carries out the items.
  Menus(QMainWindow& frame, QWidget* face, MenuHost& host);
  ~Menus() override;

  // The item of a command id (null when the menu has none), a popup by its place in the bar.
  QAction* action(int id) const { return actions_.value(id); }
  QMenu* popup(int position) const { return popups_.value(position); }
  QMenu* contextMenu() const { return contextMenu_; }

  // Without an audio output "&Clicks de Tecla" goes and the clicks are off. Done once, when the
  // Options menu first opens: asking for the audio outputs loads the sound libraries, which
  // the start must not wait for.
  void adjustMenu(bool soundDriverPresent);
  // A popup about to open, by its place in the menu bar: stops a running program, then sets
  // the items' gray and check marks.
  void preparePopup(int position);
  // "&Desfazer" and "&Refazer" gray exactly when the calculator has nothing to undo or redo (and
  // while a program runs).
  void updateUndoItems();
  // The help at a context number, at the index or at help on help (their commands).
  void showHelp(int context, int command);
  // F1 (the index) and Shift+F1 (help mode) typed into the calculator; nothing without a help file.
  void helpKey(bool shift);
  void closeHelp();
  HelpViewer* helpViewer() const { return viewer_.get(); }

  // Where the help file and the conversion calculator are looked for: the program's folder.
  void setProgramDirectory(const QString& dir) { programDir_ = dir; }
  QString helpFile() const;
  QString conversionCalculator() const;
  // "&Usa Calculadora de Conversão...": started with the frame's window id; a message when it
  // cannot start.
  void startConversionCalculator();

 protected:
  // F1 on a highlighted menu item.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* addItem(QMenu* menu, int id, int text);
  bool pasteAvailable() const;
  void stopRunningProgram();

  QMainWindow& frame_;
  MenuHost& host_;
  QString programDir_;
  QList<QMenu*> popups_;
  QHash<int, QAction*> actions_;
  QMenu* contextMenu_ = nullptr;
  QAction* contextPaste_ = nullptr;
  // A window of its own, outside the calculator's: a modal editor blocks the calculator's
  // windows, and the help it opens must still take input.
  std::unique_ptr<HelpViewer> viewer_;
  int lastMenuItem_ = 0;
  bool adjusted_ = false;
};

// Gives the application's style (whichever it is) the menu bar's extension button without
// reading its picture until that button is first drawn: the style reads it with a format
// detection that loads every image plugin, which each start paid for a button seldom shown.
// Called once, before the first widget.
void useMenuBarStyle();
