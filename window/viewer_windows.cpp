/*
 * Opens, closes, refreshes and hides the windows beside the main window, each tracked by a
 * QPointer that turns null once its window is destroyed. A command id leads to its pointer, which
 * decides whether toggling closes or creates. Register refreshes are merged into one queued call,
 * and minimising records which windows to show again.
 */
#include "window/viewer_windows.h"

#include <QCoreApplication>

#include "dialogs/gui/program_window.h"
#include "dialogs/gui/register_viewer.h"
#include "dialogs/gui/tape_window.h"
#include "resources/commands.h"

ViewerWindows::ViewerWindows(Calculator& calc, QWidget& mainWindow)
    : QObject(&mainWindow), calc_(calc), main_(mainWindow) {}

QPointer<QWidget>* ViewerWindows::handle(int id) {
  switch (id) {
    case command::showStack: return &stack_;
    case command::showFinancial: return &financial_;
    case command::showStatistics: return &statistics_;
    case command::showTape: return &tape_;
    case command::showProgram: return &program_;
    default: return nullptr;
  }
}

bool ViewerWindows::toggle(int id) {
  QPointer<QWidget>* h = handle(id);
  if (!h) return false;
  if (*h) {
    // sendEvent delivers before it returns. The pointer is not reset here; it empties when the
    // window is destroyed.
    ViewerCommandEvent close(ViewerCommandEvent::close);
    QCoreApplication::sendEvent(h->data(), &close);
    return true;
  }
  QWidget* window = nullptr;
  if (id == command::showTape) {
    window = new TapeWindow(calc_, &main_);
  } else if (id == command::showProgram) {
    auto* program = new ProgramWindow(calc_, &main_);
    // The member is looked up at call time, so it may be assigned after the window opens.
    program->stopProgram = [this] {
      if (stopProgram) stopProgram();
    };
    program->changed = [this] {
      if (changed) changed();
    };
    window = program;
  } else {
    const ViewerKind kind = id == command::showStack       ? ViewerKind::Stack
                            : id == command::showFinancial ? ViewerKind::Financial
                                                           : ViewerKind::Statistics;
    window = new RegisterViewer(kind, calc_, &main_);
  }
  *h = window;
  window->show();
  return true;
}

void ViewerWindows::refresh() {
  // A closed window gives a null cast and is skipped.
  if (auto* tape = qobject_cast<TapeWindow*>(tape_.data())) tape->requestRefresh();
  if (auto* program = qobject_cast<ProgramWindow*>(program_.data())) program->requestRefresh();
  if (refreshPosted_) return;
  // Three calls before the event loop runs queue one refreshNow.
  refreshPosted_ = true;
  QMetaObject::invokeMethod(this, &ViewerWindows::refreshNow, Qt::QueuedConnection);
}

void ViewerWindows::refreshNow() {
  // Cleared first, so a refresh() made while a viewer handles the event queues another pass.
  refreshPosted_ = false;
  for (QWidget* v : {stack_.data(), statistics_.data(), financial_.data()})
    if (v) {
      ViewerCommandEvent refresh(ViewerCommandEvent::refresh);
      QCoreApplication::sendEvent(v, &refresh);
    }
}

void ViewerWindows::followMinimised(bool minimised) {
  if (minimised) {
    for (QWidget* v : {stack_.data(), statistics_.data(), financial_.data(), tape_.data(), program_.data()})
      if (v && v->isVisible()) {
        // Hidden windows fail the isVisible test, so a repeated minimise adds no duplicates.
        v->hide();
        hidden_.append(v);
      }
    return;
  }
  if (hidden_.isEmpty()) return;
  // Once the calculator is back on the screen, so the window system puts them beside it.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Minimised again before this ran: the list stays for the next return.
        if (main_.isMinimized()) return;
        for (const QPointer<QWidget>& v : std::as_const(hidden_))
          if (v) v->show();
        hidden_.clear();
      },
      Qt::QueuedConnection);
}
