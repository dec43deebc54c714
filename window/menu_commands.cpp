// The commands of the menu bar as the window carries them out, and the narrow side of the
// window the menus see.
#include <QApplication>

#include "dialogs/gui/about_box.h"
#include "dialogs/gui/cash_flow_editor.h"
#include "dialogs/gui/register_editor.h"
#include "dialogs/gui/state_file_dialogs.h"
#include "finance/gui/schedule_window.h"
#include "platform/beside_calculator.h"
#include "platform/help_viewer.h"
#include "platform/machine_facts.h"
#include "resources/commands.h"
#include "window/face_widget.h"
#include "window/main_window.h"
#include "window/menus.h"
#include "window/viewer_windows.h"

// Every command of the menu table has its case here; the windows that other parts of the
// program provide are opened from their case.
bool MainWindow::menuCommand(int id) {
  switch (id) {
    case command::open: openStateFile(); return true;
    case command::saveAs: saveStateFileAs(); return true;
    case command::exit: close(); return true;
    case command::editRegisters: editStorageRegisters(); return true;
    case command::editCashFlows: editCashFlows(); return true;
    case command::undo:
    case command::redo: undoOrRedo(id == command::undo); return true;
    case command::schedule: openSchedule(); return true;
    case command::about: showAbout(); return true;
    case command::showStatistics:
    case command::showStack:
    case command::showFinancial:
    case command::showTape:
    case command::showProgram: return viewers_->toggle(id);
    case command::alwaysOnTop: setAlwaysOnTop(!options().alwaysOnTop); return true;
    case command::keyClicks: options().keyClicks = !options().keyClicks; return true;
    case command::conversionCalculator:
      if (menus_) menus_->startConversionCalculator();
      return true;
    case command::helpIndex:
    case command::helpOnHelp: showHelp(id, id); return true;
    case command::helpMode: setHelpMode(true); return true;
    default: return false;
  }
}

void MainWindow::showHelp(int context, int command) {
  if (menus_) menus_->showHelp(context, command);
}

bool MainWindow::windowOpen(int id) const { return viewers_->isOpen(id); }

void MainWindow::showAbout() {
  AboutBox box(readMachineFacts(), calc_.state().thousandsSep, this);
  box.exec();
}

void MainWindow::undoOrRedo(bool back) {
  if (!(back ? calc_.undo() : calc_.redo())) {
    QApplication::beep();
    return;
  }
  changed(ChangeKind::undone);
}

// The editors block only the calculator, so that a help window opened from one stays usable.
void MainWindow::editStorageRegisters() {
  const MachineState before = calc_.state();
  RegisterEditor editor(calc_.state(), this);
  editor.setWindowModality(Qt::WindowModal);
  if (editor.exec() == QDialog::Accepted) editorAccepted(before);
}

void MainWindow::editorAccepted(const MachineState& before) {
  calc_.recordChange(before, tape_mark::edited, {}, false);
  changed(ChangeKind::edited);
}

void MainWindow::editCashFlows() {
  const MachineState before = calc_.state();
  CashFlowEditor editor(calc_.state(), this);
  editor.showHelp = [this](int context) { showHelp(context, 0); };
  editor.setWindowModality(Qt::WindowModal);
  if (editor.exec() == QDialog::Accepted) editorAccepted(before);
}

void MainWindow::openStateFile() {
  if (::openStateFile(this, calc_)) changed(ChangeKind::opened);
}

void MainWindow::openStateFile(const QString& path) {
  if (openStateFilePath(this, calc_, path)) changed(ChangeKind::opened);
}

void MainWindow::saveStateFileAs() { ::saveStateFileAs(this, calc_); }

void MainWindow::setAlwaysOnTop(bool on) {
  options().alwaysOnTop = on;
  setStaysOnTop(*this, on);
  if (menus_ && menus_->helpViewer()) setStaysOnTop(*menus_->helpViewer(), on);
}

void MainWindow::openSchedule() {
  // busy while the rows are computed: the hourglass over the calculator says so.
  // The system shown first is the one chosen last, kept in the settings.
  AmortisationSystem system = systemOfWord(settings_.scheduleSystem).value_or(AmortisationSystem::price);
  openScheduleWindow(
      this, calc_.state(), face_ && face_->resources().twoColour(),
      [this](bool on) {
        busy_ = on;
        if (on)
          setCursor(Qt::WaitCursor);
        else
          unsetCursor();
      },
      system);
  settings_.scheduleSystem = systemWord(system);
}
