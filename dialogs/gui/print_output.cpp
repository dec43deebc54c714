#include "dialogs/gui/print_output.h"

#include <QFileInfo>
#include <QPrinter>

#include <sys/mman.h>
#include <unistd.h>
#include <cerrno>
#include <string>

#include "dialogs/gui/state_file_dialogs.h"

PrintOutput::PrintOutput(QPrinter& printer) : printer_(printer), target_(printer.outputFileName()) {
  if (target_.isEmpty()) return;
  // Memory the printer writes as a file: nothing reaches the disk but the finished document.
  memory_ = ::memfd_create("tarvik-printout", MFD_CLOEXEC);
  // Without it nothing is printed: the printer never writes the chosen file directly.
  printer_.setOutputFileName(memory_ >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(memory_)
                                          : QStringLiteral("/proc/self/fd/-1"));
}

PrintOutput::~PrintOutput() {
  if (target_.isEmpty()) return;
  printer_.setOutputFileName(target_);
  if (memory_ >= 0) ::close(memory_);
}

PrintOutput::Result PrintOutput::write(QWidget* owner) {
  if (target_.isEmpty()) return written;
  if (memory_ < 0) return notPrinted;
  std::string document;
  char buffer[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(memory_, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return notPrinted;
    if (n == 0) break;
    document.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  if (document.empty()) return notPrinted;
  return writeFileWithRetry(owner, target_, document) ? written : notWritten;
}
