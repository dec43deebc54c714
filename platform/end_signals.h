#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT (a logout without session management, a closed terminal, Ctrl+C)
// turned into a Qt signal, so that the calculator ends as it ends from its menu: settings and
// autosave written. The handler only writes the signal's number to a pipe; the event loop reads
// it. After the first, the signals take their default action again: a second one ends the
// program at once, should the orderly end hang (a message box nobody can see).
class EndSignals : public QObject {
  Q_OBJECT
 public:
  // Installs the handlers; one object for the program.
  explicit EndSignals(QObject* parent = nullptr);
  ~EndSignals() override;
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // The signal that came (0 when none has yet): one that came before anybody listened is not lost.
  int received() const { return received_; }

 signals:
  void endRequested(int signalNumber);

 private:
  void readPipe();

  QSocketNotifier* notifier_ = nullptr;
  int received_ = 0;
};

// Runs work once if the process exits without returning from the event loop: Qt's X11 client
// calls exit() when the display connection is lost. Given an empty function, forgets the work
// (the orderly end has saved already).
void onAbruptExit(std::function<void()> work);
