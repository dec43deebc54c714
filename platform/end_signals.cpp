#include "platform/end_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace {

constexpr int endSignals[] = {SIGTERM, SIGHUP, SIGINT};
int pipeRead = -1, pipeWrite = -1;
// Which signals the handler took over (one ignored at the start, as under nohup, stays ignored).
bool installed[NSIG] = {};

// Nothing but a write: the handler may interrupt any code, Qt's and the allocator's included.
void onSignal(int number) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] const ssize_t n = ::write(pipeWrite, &byte, 1);
  errno = saved;
}

void restoreDefaults() {
  for (int number : endSignals)
    if (installed[number]) {
      ::signal(number, SIG_DFL);
      installed[number] = false;
    }
}

std::function<void()>& abruptExitWork() {
  static std::function<void()> work;
  return work;
}

void runAbruptExitWork() {
  // Moved out first: the work must not run twice, whatever it calls.
  std::function<void()> work = std::move(abruptExitWork());
  abruptExitWork() = nullptr;
  if (work) work();
}

}  // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // no pipe: the signals keep their default
  pipeRead = fds[0];
  pipeWrite = fds[1];
  notifier_ = new QSocketNotifier(pipeRead, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::readPipe);
  for (int number : endSignals) {
    struct sigaction now {
    }, before{};
    now.sa_handler = onSignal;
    sigemptyset(&now.sa_mask);
    now.sa_flags = SA_RESTART;
    if (::sigaction(number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    installed[number] = ::sigaction(number, &now, nullptr) == 0;
  }
}

EndSignals::~EndSignals() {
  restoreDefaults();
  if (pipeRead >= 0) {
    ::close(pipeRead);
    ::close(pipeWrite);
    pipeRead = pipeWrite = -1;
  }
}

void EndSignals::readPipe() {
  unsigned char bytes[16];
  ssize_t n;
  int first = 0;
  while ((n = ::read(pipeRead, bytes, sizeof bytes)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0 && first == 0) first = bytes[0];
  if (first == 0 || received_ != 0) return;
  received_ = first;
  // A second signal while the calculator ends: the default action, at once.
  restoreDefaults();
  emit endRequested(first);
}

void onAbruptExit(std::function<void()> work) {
  static const bool registered = std::atexit(runAbruptExitWork) == 0;
  if (registered) abruptExitWork() = std::move(work);
}
